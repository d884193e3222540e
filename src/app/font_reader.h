#pragma once

#include <condition_variable>
#include <mutex>

#include <pthread.h>

// Reads the desktop's fonts on a thread of its own while Qt opens the display and the
// window is built, rather than when the first caption is drawn. Made before the
// application, it reads the font library's configuration and caches at once (the
// costliest part, which needs no Qt); a FontListing made with the application then has Qt
// list the fonts on the same thread. Qt removes the desktop's start-up id from the
// environment as it opens the display, and a removal frees nothing that the library's
// reads of the environment could meet. The reader is waited for when it goes, on every
// way out. It reads on a stack of its own, whatever the default. When no thread can be
// made, Qt reads the fonts when it first needs them.
class FontReader {
public:
    FontReader();
    ~FontReader();
    FontReader(const FontReader&) = delete;
    FontReader& operator=(const FontReader&) = delete;

private:
    friend class FontListing;
    enum class Next { Wait, List, End };
    static void* read(void* self);
    bool start();
    void tell(Next next);
    void end();

    std::mutex mutex_;
    std::condition_variable told_;
    Next next_ = Next::Wait;
    pthread_t thread_ {};
    bool running_ = false;
};

// Has the reader list the fonts through Qt, once the application is made, and waits for
// the listing when it goes, before the application does.
class FontListing {
public:
    explicit FontListing(FontReader& reader) : reader_(reader) { reader_.tell(FontReader::Next::List); }
    ~FontListing() { reader_.end(); }
    FontListing(const FontListing&) = delete;
    FontListing& operator=(const FontListing&) = delete;

private:
    FontReader& reader_;
};
