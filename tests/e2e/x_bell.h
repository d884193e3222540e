#pragma once

#include <QString>

#include <memory>

// The bells an X server rings, as its keyboard extension tells a client that asks for them.
class XBellEar {
public:
    explicit XBellEar(const QString& display);
    ~XBellEar();
    bool ready() const;
    // How many bells the server has rung since the ear was made.
    int heard();

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
    int heard_ = 0;
};
