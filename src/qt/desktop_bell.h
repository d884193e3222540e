#pragma once

#include <QString>

#include <memory>

struct BellLine;

// The bell where Qt has none of its own (Wayland): the desktop's sound for a window's
// bell, played on the session's sound server. Reaching the server may take a while, so a
// thread of its own makes the sound context at the first ring and starts every sound;
// the game's thread only tells it to ring. Rings that come while a bell is being started
// or still sounds make no bell of their own, and with no sound server, theme or sound
// device the bell is silent.
class DesktopBell {
public:
    // What the bell means, for a desktop that describes its sounds.
    explicit DesktopBell(const QString& description);
    // Ends the bell's thread, or leaves it to end by itself when a sound server holds it.
    ~DesktopBell();
    DesktopBell(const DesktopBell&) = delete;
    DesktopBell& operator=(const DesktopBell&) = delete;

    void ring();

private:
    std::shared_ptr<BellLine> line_;  // shared with the bell's thread, which may outlive the bell
};
