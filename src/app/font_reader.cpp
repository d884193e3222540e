#include "font_reader.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace {

// The font library parses its configuration recursively, and a megabyte leaves it room many times over.
constexpr size_t StackBytes = 1024 * 1024;

} // namespace

FontReader::FontReader() : running_(start()) {}

FontReader::~FontReader()
{
    end();
}

void FontReader::tell(Next next)
{
    {
        const std::lock_guard lock(mutex_);
        // The first word stands, so end() cannot call off a listing already asked for; it waits
        // for it.
        if (next_ != Next::Wait)
            return;
        next_ = next;
    }
    told_.notify_one();
}

void FontReader::end()
{
    tell(Next::End);
    if (running_)
        ::pthread_join(thread_, nullptr);
    // The listing's end and the destructor both come here, and a thread may be joined only once.
    running_ = false;
}

bool FontReader::start()
{
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0)
        return false;
    const bool started = ::pthread_attr_setstacksize(&attributes, StackBytes) == 0
                         && ::pthread_create(&thread_, &attributes, &FontReader::read, this) == 0;
    ::pthread_attr_destroy(&attributes);
    return started;
}

void* FontReader::read(void* self)
{
    auto& reader = *static_cast<FontReader*>(self);
    // Qt starts the library the same way, and a second start returns at once.
    FcInit();
    std::unique_lock lock(reader.mutex_);
    reader.told_.wait(lock, [&reader] { return reader.next_ != Next::Wait; });
    const bool list = reader.next_ == Next::List;
    lock.unlock();
    if (list)
        QFontDatabase::families();
    return nullptr;
}
