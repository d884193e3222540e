/*
 * Loads the game's pictures into pixel form and searches screenshots for them by exact colour. The
 * loaders decide through alpha which pixels count: showsAt skips those with alpha 0 and compares
 * the rest by RGB alone. findOnRow slides showsAt along one row, and findAnyOnRow repeats that for
 * each candidate. A picture that fails to load through built, builtRobot or stored stays null,
 * which showsAt reports as not shown.
 */
#include "game_screen.h"
#include "x_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace {

const QColor Teal(0, 128, 128);
const QRgb Silver = qRgb(192, 192, 192);

} // namespace

QImage built(const QString& file)
{
    return QImage(PictureDir + file).convertToFormat(QImage::Format_RGB32);
}

QImage builtRobot(const QString& file)
{
    QImage picture = QImage(PictureDir + file).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The mask drops the alpha byte, so only the colour decides; the 0 written below has
            // alpha 0, which makes showsAt pass over the pixel.
            if ((picture.pixel(x, y) & 0xffffff) == (Silver & 0xffffff))
                picture.setPixel(x, y, 0);
        }
    }
    return picture;
}

QImage builtIcon(const QString& file)
{
    QImageReader reader(PictureDir + file);
    for (int i = 0; i < reader.imageCount(); ++i) {
        // Stopping here leaves the reader on the 32x32 image, which read() below then decodes.
        if (reader.jumpToImage(i) && reader.size() == QSize(32, 32))
            break;
    }
    QImage onTeal(32, 32, QImage::Format_RGB32);
    onTeal.fill(Teal);
    QPainter painter(&onTeal);
    painter.drawImage(0, 0, reader.read());
    return onTeal;
}

QImage stored(const QString& file)
{
    return QImage(ArtDir + QStringLiteral("stored/") + file).convertToFormat(QImage::Format_ARGB32);
}

bool showsAt(const QImage& shot, const QImage& picture, QPoint place)
{
    if (shot.isNull() || picture.isNull())
        return false;
    int opaque = 0;
    int compared = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb expected = picture.pixel(x, y);
            if (qAlpha(expected) == 0)
                continue;
            ++opaque;
            const QPoint at = place + QPoint(x, y);
            if (!shot.rect().contains(at))
                continue;
            if ((shot.pixel(at) & 0xffffff) != (expected & 0xffffff))
                return false;
            ++compared;
        }
    }
    // A fully opaque 32x32 picture has 1024 pixels, so at least 256 must lie inside, or 8 full
    // columns at a side edge. The first test rejects a picture with no opaque pixel, where 0 >= 0
    // would pass.
    return compared > 0 && compared * 4 >= opaque;
}

std::optional<int> findOnRow(const QImage& shot, const QImage& picture, int top)
{
    for (int x = 1 - picture.width(); x < shot.width(); ++x) {
        if (showsAt(shot, picture, QPoint(x, top)))
            return x;
    }
    return std::nullopt;
}

std::optional<Sighting> findAnyOnRow(const QImage& shot, const QList<QImage>& pictures, int top)
{
    // List order wins over position: an earlier picture is reported even if a later one stands
    // further left.
    for (int i = 0; i < pictures.size(); ++i) {
        if (const auto left = findOnRow(shot, pictures[i], top))
            return Sighting{i, *left};
    }
    return std::nullopt;
}

QList<QImage> walkingPictures()
{
    return {built(QStringLiteral("L1.bmp")), built(QStringLiteral("L2.bmp")), built(QStringLiteral("R1.bmp")),
            built(QStringLiteral("R2.bmp"))};
}

bool looksEnabled(const QImage& shot, const Button& button)
{
    // An enabled caption is near black; a greyed-out one is a light grey.
    if (!shot.rect().contains(button.rect()))
        return false;
    int dark = 0;
    // The inset keeps the button's border out of the count, leaving 51x19 of its 57x25 pixels.
    const QRect inside = button.rect().adjusted(3, 3, -3, -3);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The largest channel must be below 80, so a strong pure colour doesn't count as dark.
            if (std::max({c.red(), c.green(), c.blue()}) < 80)
                ++dark;
        }
    }
    return dark >= 10;
}

QString keep(const QImage& shot, const QString& name)
{
    // Named by the test process too, since tests run side by side.
    const QString path = QDir::temp().filePath(QStringLiteral("pilemo-e2e-%1-%2.png").arg(QCoreApplication::applicationPid()).arg(name));
    shot.save(path);
    return path;
}

unsigned long waitForMainWindow(const XSession& x, TestProcess& game, std::chrono::milliseconds timeout)
{
    return x.waitForWindow(game, QStringLiteral("^Pilemo$"), timeout, [&x](unsigned long id) { return x.windowSize(id) == MainWindowSize; });
}
