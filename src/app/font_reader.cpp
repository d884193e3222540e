#include "font_reader.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

// The font library parses its configuration recursively; a megabyte leaves it room many times over.
constexpr size_t StackBytes = 1024 * 1024;

void* readFonts(void*)
{
    QFontDatabase::families();
    return nullptr;
}

} // namespace

FontReader::FontReader()
{
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) == 0) {
        started_ = ::pthread_attr_setstacksize(&attributes, StackBytes) == 0
                   && ::pthread_create(&thread_, &attributes, &readFonts, nullptr) == 0;
        ::pthread_attr_destroy(&attributes);
    }
    if (!started_)
        readFonts(nullptr);
}

FontReader::~FontReader()
{
    if (started_)
        ::pthread_join(thread_, nullptr);
}
