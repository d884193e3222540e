// Build-time converter: turns XPM sources into the picture files the game reads.
// Usage: convert_pictures <output folder> <bmp|ico|png> <source.xpm>...
// Each source becomes <output folder>/<source base name>.<bmp|ico|png>.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cstdio>

namespace {

bool convert(const QString& source, const QDir& output, const QString& kind)
{
    const QImage image(source);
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
    if (args.size() < 3 || !QStringList{"bmp", "ico", "png"}.contains(args[1])) {
        std::fprintf(stderr, "usage: convert_pictures <output folder> <bmp|ico|png> <source.xpm>...\n");
        return 2;
    }
    const QDir output(args[0]);
    bool ok = output.mkpath(QStringLiteral("."));
    for (const QString& source : args.mid(2))
        ok = convert(source, output, args[1]) && ok;
    return ok ? 0 : 1;
}
