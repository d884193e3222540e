// Build-time converter: turns XPM sources into the picture files the game reads, and
// into the built-in pictures as ready pixels.
// Usage: convert_pictures <output folder> <bmp|ico|png|png:SIZE|cpp> <source.xpm>...
// Each source becomes <output folder>/<source base name>.<bmp|ico|png>; png:SIZE
// scales a square picture up to SIZE x SIZE pixels, nearest-neighbour, so it stays crisp.
// cpp writes every source, named SOURCE=NAME or by its file name, into one table of
// pixels, <output folder>/built_in_pictures.cpp (see scene/built_in_pixels.h).

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cstdio>

namespace {

QImage read(const QString& source, int size)
{
    QImage image(source);
    if (!image.isNull() && size > 0)
        image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (image.isNull())
        std::fprintf(stderr, "convert_pictures: cannot read %s\n", qPrintable(source));
    return image;
}

bool convert(const QString& source, const QDir& output, const QString& kind, int size)
{
    const QImage image = read(source, size);
    if (image.isNull())
        return false;
    const QString target = output.filePath(QFileInfo(source).completeBaseName() + u'.' + kind);
    // Bitmaps are opaque; icons keep their transparency.
    const QImage converted = image.convertToFormat(kind == u"bmp" ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (!converted.save(target, kind.toLatin1().toUpper().constData())) {
        std::fprintf(stderr, "convert_pictures: cannot write %s\n", qPrintable(target));
        return false;
    }
    return true;
}

// The pixels in the format the stage draws fastest: RGB32 when opaque, else premultiplied.
QImage drawable(const QImage& image)
{
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

QByteArray pixelTable(const QImage& image, int index)
{
    QByteArray text = "const quint32 pixels" + QByteArray::number(index) + "[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            text += (x % 8 ? " " : "\n    ") + QByteArray("0x") + QByteArray::number(line[x], 16).rightJustified(8, '0') + ',';
    }
    return text + "\n};\n\n";
}

bool writeBuiltIn(const QStringList& sources, const QDir& output)
{
    QByteArray tables;
    QByteArray entries;
    for (int i = 0; i < sources.size(); ++i) {
        const QString source = sources[i].section(u'=', 0, 0);
        const QString name = sources[i].contains(u'=') ? sources[i].section(u'=', 1) : QFileInfo(source).fileName();
        const QImage image = read(source, 0);
        if (image.isNull())
            return false;
        const QImage pixels = drawable(image);
        tables += pixelTable(pixels, i);
        entries += "    {\"" + name.toUtf8() + "\", " + QByteArray::number(pixels.width()) + ", "
            + QByteArray::number(pixels.height()) + ", " + (pixels.hasAlphaChannel() ? "false" : "true")
            + ", pixels" + QByteArray::number(i) + "},\n";
    }
    const QString target = output.filePath(QStringLiteral("built_in_pictures.cpp"));
    QFile file(target);
    const QByteArray text = "// Written by convert_pictures from the XPM sources; do not edit.\n"
                            "#include \"scene/built_in_pixels.h\"\n\nnamespace {\n\n"
        + tables + "} // namespace\n\nconst BuiltInPixels BuiltInPictures[] = {\n" + entries
        + "};\nconst int BuiltInPictureCount = " + QByteArray::number(sources.size()) + ";\n";
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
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
    if (args.size() < 3 || !QStringList{"bmp", "ico", "png", "cpp"}.contains(kind)
        || (!size.isEmpty() && (kind != u"png" || pixels <= 0))) {
        std::fprintf(stderr, "usage: convert_pictures <output folder> <bmp|ico|png|png:SIZE|cpp> <source.xpm>...\n");
        return 2;
    }
    const QDir output(args[0]);
    bool ok = output.mkpath(QStringLiteral("."));
    if (kind == u"cpp")
        return ok && writeBuiltIn(args.mid(2), output) ? 0 : 1;
    for (const QString& source : args.mid(2))
        ok = convert(source, output, kind, pixels) && ok;
    return ok ? 0 : 1;
}
