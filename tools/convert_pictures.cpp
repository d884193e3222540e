// Build-time converter: turns XPM sources into the picture files the game reads.
// Usage: convert_pictures <output folder> <bmp|ico|png|png:SIZE> <source.xpm>...
// Each source becomes <output folder>/<source base name>.<bmp|ico|png>; png:SIZE
// scales a square picture up to SIZE x SIZE pixels, nearest-neighbour, so it stays crisp.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cstdio>

namespace {

bool convert(const QString& source, const QDir& output, const QString& kind, int size)
{
    QImage image(source);
    if (!image.isNull() && size > 0)
        image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (image.isNull()) {
        std::fprintf(stderr, "convert_pictures: cannot read %s\n", qPrintable(source));
        return false;
    }
    const QString target = output.filePath(QFileInfo(source).completeBaseName() + u'.' + kind);
    // Bitmaps are opaque; icons keep their transparency.
    const QImage converted = image.convertToFormat(kind == u"bmp" ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (!converted.save(target, kind.toLatin1().toUpper().constData())) {
        std::fprintf(stderr, "convert_pictures: cannot write %s\n", qPrintable(target));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString kind = args.value(1).section(u':', 0, 0);
    const QString size = args.value(1).section(u':', 1);
    const int pixels = size.toInt();
    if (args.size() < 3 || !QStringList{"bmp", "ico", "png"}.contains(kind)
        || (!size.isEmpty() && (kind != u"png" || pixels <= 0))) {
        std::fprintf(stderr, "usage: convert_pictures <output folder> <bmp|ico|png|png:SIZE> <source.xpm>...\n");
        return 2;
    }
    const QDir output(args[0]);
    bool ok = output.mkpath(QStringLiteral("."));
    for (const QString& source : args.mid(2))
        ok = convert(source, output, kind, pixels) && ok;
    return ok ? 0 : 1;
}
