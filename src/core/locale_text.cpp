/*
 * Converts text between QString and the locale's character set through iconv, with UTF-8 as the
 * middle form. A UTF-8 locale skips the converter. When a conversion fails, both directions fall
 * back on the unconverted bytes instead of reporting an error.
 */
#include "locale_text.h"

#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <memory>
#include <optional>

namespace {

bool localeIsUtf8()
{
    const char* codeset = ::nl_langinfo(CODESET);
    return std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0;
}

// The bytes converted whole, or nothing when the converter cannot be had or stops.
std::optional<QByteArray> converted(const QByteArray& bytes, const QByteArray& to, const char* from)
{
    const iconv_t converter = ::iconv_open(to.constData(), from);
    if (converter == iconv_t(-1))
        return std::nullopt;
    const std::unique_ptr<void, int (*)(iconv_t)> closer(converter, &::iconv_close);
    // No character grows past four bytes in either direction.
    QByteArray out(bytes.size() * 4 + 4, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* next = out.data();
    size_t outLeft = size_t(out.size());
    // The second call, without input, writes the closing shift sequence a stateful character set
    // may need; the length must be taken after it or those bytes are lost.
    if (::iconv(converter, &in, &inLeft, &next, &outLeft) == size_t(-1)
        || ::iconv(converter, nullptr, nullptr, &next, &outLeft) == size_t(-1))
        return std::nullopt;
    out.truncate(next - out.constData());
    return out;
}

} // namespace

QString fromLocaleEncoding(const char* text)
{
    if (localeIsUtf8())
        return QString::fromUtf8(text);
    const std::optional<QByteArray> utf8 = converted(QByteArray(text), "UTF-8", ::nl_langinfo(CODESET));
    // After a failed conversion the raw bytes are read as UTF-8, so invalid ones become
    // replacement characters.
    return QString::fromUtf8(utf8 ? *utf8 : QByteArray(text));
}

QByteArray toLocaleEncoding(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    if (localeIsUtf8())
        return utf8;
    return converted(utf8, QByteArray(::nl_langinfo(CODESET)) + "//TRANSLIT", "UTF-8").value_or(utf8);
}
