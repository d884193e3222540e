/*
 * Stands in for a server that hangs: clients can connect to its Unix socket but get no reply.
 * Construction doesn't throw, so callers should ask listening() before relying on it.
 */
#pragma once

#include <QByteArray>

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// A listening socket that takes connections and never answers them.
class SilentServer {
public:
    explicit SilentServer(const QByteArray& path) : socket_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // Refusing an equal length keeps one zero byte of the cleared address as the path's
        // terminator.
        if (socket_ < 0 || size_t(path.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        listening_ = ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && ::listen(socket_, 8) == 0;
    }
    ~SilentServer()
    {
        if (socket_ >= 0)
            ::close(socket_);
    }
    // A copy would close the same descriptor twice.
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool listening() const { return listening_; }
    // Whether a client has connected within the time, in milliseconds.
    bool connectedWithin(int timeout) const
    {
        // A listening socket turns readable once a connection waits; it is never accepted here, so
        // it keeps waiting.
        pollfd waiting {socket_, POLLIN, 0};
        return ::poll(&waiting, 1, timeout) == 1;
    }

private:
    int socket_;
    bool listening_ = false;
};
