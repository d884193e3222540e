#pragma once

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <pthread.h>

// Bounds the wait for the display: from its making until answered(), a thread of its own
// watches, and when the time runs out first it names the display on one line and ends the
// game with status 1, since a display server that takes the connection and never answers
// would otherwise hold the game before any window, silently, for ever. Where no thread can
// be made the wait goes unwatched.
class DisplayWatch {
public:
    explicit DisplayWatch(std::chrono::seconds limit);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;
    // The display answered: the watch ends by itself.
    void answered();

private:
    static void* watch(void* self);

    const std::chrono::seconds limit_;
    const QByteArray display_;
    std::mutex mutex_;
    std::condition_variable answer_;
    bool answered_ = false;
    pthread_t thread_ {};
    bool started_ = false;
};
