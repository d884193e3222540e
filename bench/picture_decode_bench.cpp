// How long the picture store takes over one file, from the open to the decoded image:
// the largest files it accepts beside one of the game's own pictures, and the crafted
// icons it refuses. Every load is a fresh store, so nothing is kept between them.

#include "core/bitmap_check.h"
#include "core/icon_directory.h"
#include "core/picture_store.h"
#include "crafted_pictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

namespace {

const QString PictureDir = QStringLiteral(PILEMO_PICTURE_DIR);

// Bytes that PNG cannot squeeze, so its decoder does all the work it can be given.
QImage noise(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    quint32 state = 1;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, state);
        }
    }
    return image;
}

QByteArray indexedBitmap(QSize size)
{
    QImage image(size, QImage::Format_Indexed8);
    image.setColorCount(256);
    for (int i = 0; i < 256; ++i)
        image.setColor(i, qRgb(i, 255 - i, i / 2));
    image.fill(7);
    return encodedPicture(image, "BMP");
}

// The bytes stretched to the size limit, past what any header gives.
QByteArray padded(QByteArray bytes, qsizetype before = 0)
{
    return bytes.append(PictureStore::MaxFileBytes - before - bytes.size(), '\0');
}

// 64 entries, all pointing at one noisy 256x256 PNG with a private chunk that takes it
// to the most an icon image may hold, and the file stretched to the size limit after it.
QByteArray iconOfNoisyPngs()
{
    const QByteArray png = encodedPicture(noise(QSize(256, 256)), "PNG");
    const QByteArray stuffed = pngWithPrivateChunk(png, MaxIconImageBytes - png.size() - 12);
    QList<ListedPng> images{{0, padded(stuffed, 6 + 64 * 16)}};
    for (int i = 1; i < 64; ++i)
        images << ListedPng{0, {}};
    return iconOfPngs(images);
}

// Writes the file once, then loads it as often as the benchmark asks.
void load(benchmark::State& state, const QString& name, const QByteArray& bytes)
{
    static const QTemporaryDir dir;
    const QString path = dir.path() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("cannot write the picture");
        return;
    }
    file.close();
    state.counters["bytes"] = double(bytes.size());
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(PictureStore().load(path));
        } catch (const PictureError&) {
            state.counters["refused"] = 1;
        }
    }
}

QByteArray builtPicture(const QString& name)
{
    QFile file(PictureDir + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void registerAll()
{
    const auto add = [](const char* label, const QString& name, const QByteArray& bytes) {
        benchmark::RegisterBenchmark(label, [name, bytes](benchmark::State& state) { load(state, name, bytes); })
            ->Unit(benchmark::kMillisecond);
    };
    add("Baseline/built_L1.bmp", QStringLiteral("L1.bmp"), builtPicture(QStringLiteral("L1.bmp")));
    add("Baseline/built_sun.ico", QStringLiteral("sun.ico"), builtPicture(QStringLiteral("sun.ico")));
    const QSize most(1024, 1024);
    add("Accepted/bmp_24bit_1024x1024_in_16MB", QStringLiteral("a.bmp"),
        padded(encodedPicture(noise(most).convertToFormat(QImage::Format_RGB32), "BMP")));
    add("Accepted/bmp_32bit_1024x1024_in_16MB", QStringLiteral("a.bmp"), padded(encodedPicture(noise(most), "BMP")));
    add("Accepted/bmp_8bit_1024x1024_in_16MB", QStringLiteral("a.bmp"), padded(indexedBitmap(most)));
    add("Accepted/bmp_rle8_1024x1024_of_64KB_in_16MB", QStringLiteral("a.bmp"),
        padded(rleBitmap(most, MaxCompressedBytes)));
    add("Accepted/bmp_1bit_4096x256", QStringLiteral("a.bmp"), monochromeBitmap(QSize(4096, 256)));
    add("Accepted/ico_64_entries_noisy_png_256_of_1MB_in_16MB", QStringLiteral("a.ico"), iconOfNoisyPngs());
    // As many 256x256 bitmaps as the size limit lets an icon hold.
    add("Accepted/ico_61_entries_bitmap_256", QStringLiteral("a.ico"),
        iconFile(QList<IconImage>(61, {256, qRgb(1, 2, 3), qRgb(4, 5, 6)})));
    for (int entries : {1, 10, 100}) {
        add(qPrintable(QStringLiteral("Refused/ico_%1_entries_png_4096").arg(entries)), QStringLiteral("a.ico"),
            iconPointingAtOneHugePng(entries));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
