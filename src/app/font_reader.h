#pragma once

#include <pthread.h>

// Reads the desktop's fonts on a thread of its own while the pictures are checked and the
// window maps, rather than when the first caption is drawn, and is waited for when it
// goes, on every way out. Its stack has a size of its own, not the one RLIMIT_STACK would
// give, so a small stack limit cannot overflow it. When no thread can be made, the fonts
// are read at once on the calling thread.
class FontReader {
public:
    FontReader();
    ~FontReader();
    FontReader(const FontReader&) = delete;
    FontReader& operator=(const FontReader&) = delete;

private:
    pthread_t thread_ {};
    bool started_ = false;
};
