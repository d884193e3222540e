/*
 * Works out the picture folder and carries file names between bytes and text without loss. Bytes
 * that are not UTF-8 travel as lone low surrogates, which decoding valid UTF-8 cannot yield;
 * fileNameBytes() and escapedForMessage() both recognise them through isEscapedByte(), so the
 * encoding and that test must change together.
 */
#include "asset_dir.h"

namespace {

constexpr char16_t EscapedByteBase = 0xdc00;

bool isEscapedByte(const QString& text, qsizetype i)
{
    const char16_t unit = text.at(i).unicode();
    // A low surrogate after a high one is half of a real character: U+1F480 is stored as D83D
    // DC80, and its second unit must not be taken for byte 0x80.
    const bool afterHighSurrogate = i > 0 && text.at(i - 1).isHighSurrogate();
    return unit >= EscapedByteBase + 0x80 && unit <= EscapedByteBase + 0xff && !afterHighSurrogate;
}

// The length of the valid UTF-8 sequence starting at i (shortest form, no surrogates,
// at most U+10FFFF), or 0 when the byte there starts none.
int utf8SequenceAt(const QByteArray& bytes, qsizetype i)
{
    // Past the end this gives 0, which is below every continuation byte, so a sequence cut short
    // is refused without reading outside the array.
    const auto byte = [&](qsizetype at) { return at < bytes.size() ? quint8(bytes.at(at)) : 0; };
    const quint8 lead = byte(i);
    if (lead < 0x80)
        return 1;
    int length = 0;
    quint8 low = 0x80;
    quint8 high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // After 0xe0 a second byte under 0xa0 would be an overlong form; after 0xed one above 0x9f
        // would encode a surrogate.
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        // In the same way 0xf0 needs 0x90 or more, and 0xf4 above 0x8f would pass U+10FFFF.
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (int k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xbf)
            return 0;
    }
    return length;
}

} // namespace

QString assetDirFor(const QString& programFolder)
{
    qsizetype length = programFolder.size();
    // Stops at one character, so that "/" keeps its slash.
    while (length > 1 && programFolder.at(length - 1) == u'/')
        --length;
    while (length > 0 && programFolder.at(length - 1) != u'/')
        --length;
    return programFolder.left(length) + QStringLiteral("share/games/pilemo/");
}

QString fileNameText(const QByteArray& bytes)
{
    QString text;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = utf8SequenceAt(bytes, i);
        if (length == 0) {
            // One byte at a time: 0xff becomes U+DCFF, and reading resumes at the very next byte.
            text += QChar(char16_t(EscapedByteBase + quint8(bytes.at(i))));
            ++i;
        } else {
            text += QString::fromUtf8(bytes.mid(i, length));
            i += length;
        }
    }
    return text;
}

QByteArray fileNameBytes(const QString& text)
{
    QByteArray bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isEscapedByte(text, i)) {
            // Ordinary text is encoded in whole runs, which keeps surrogate pairs together; the
            // escaped byte then goes in raw.
            bytes += text.mid(runStart, i - runStart).toUtf8();
            bytes += char(text.at(i).unicode() - EscapedByteBase);
            runStart = i + 1;
        }
    }
    return bytes + text.mid(runStart).toUtf8();
}

QString escapedForMessage(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit == u'\n') {
            shown += QStringLiteral("\\n");
        } else if (unit == u'\t') {
            shown += QStringLiteral("\\t");
        } else if (unit == u'\r') {
            shown += QStringLiteral("\\r");
        } else if (unit == u'\\') {
            // Doubled, so a name holding a real backslash and an "n" reads differently from one
            // holding a line break.
            shown += QStringLiteral("\\\\");
        } else if (isEscapedByte(text, i)) {
            shown += QStringLiteral("\\x%1").arg(unit - EscapedByteBase, 2, 16, QChar(u'0'));
        } else if (unit < 0x20 || (unit >= 0x7f && unit < 0xa0)) {
            shown += QStringLiteral("\\x%1").arg(unit, 2, 16, QChar(u'0'));
        } else {
            shown += text.at(i);
        }
    }
    return shown;
}
