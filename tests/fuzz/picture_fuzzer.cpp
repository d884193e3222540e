// Feeds every input to the picture store as the file it reads, named as a bitmap or an
// icon (PILEMO_FUZZ_SUFFIX), so the name decides the format exactly as in the game.
// A refusal is the expected outcome; only a crash or a sanitizer report is a finding.

#include "core/picture_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QString inputPath()
{
    static const QTemporaryDir dir;
    return dir.path() + QStringLiteral("/input" PILEMO_FUZZ_SUFFIX);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString path = inputPath();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    try {
        const Picture picture = PictureStore().load(path);
        // Touch every pixel, so an image made of memory nobody wrote shows to the sanitizers.
        volatile quint64 sum = 0;
        for (int y = 0; y < picture.image.height(); ++y) {
            const uchar* line = picture.image.constScanLine(y);
            for (qsizetype x = 0; x < picture.image.bytesPerLine(); ++x)
                sum = sum + line[x];
        }
    } catch (const PictureError&) {
    }
    return 0;
}
