/*
 * Checks the pictures in two forms: as files read from the picture folder, and as pixels compiled
 * into the program. pictureFiles() drives the file tests and StoredPictures most of the built-in
 * ones, so a new picture in the stored folder needs an entry there. The last tests go back to the
 * XPM sources, comparing their pixels with the built-in ones and their colours with the shared
 * palette. The tests pass nothing to one another, so each can run alone.
 */
#include "core/picture_files.h"
#include "core/picture_store.h"
#include "scene/window_elements.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// File and folder names are appended to these two paths with no separator, so both must end in a
// slash.
const QString PictureDir = QString::fromUtf8(PILEMO_PICTURE_DIR);
const QString ArtDir = QString::fromUtf8(PILEMO_ART_DIR);
const QRgb Teal = qRgb(0, 128, 128);
const QRgb Silver = qRgb(192, 192, 192);

// The name's prefix alone decides which background colour a bitmap must have.
bool isRobot(const QString& file)
{
    return file.startsWith(u"_F");
}

// Escaping makes the suffix's dot match only a dot, and the dollar sign ties it to the end of the
// name.
QStringList filesEndingWith(const QString& suffix)
{
    return pictureFiles().filter(QRegularExpression(QRegularExpression::escape(suffix) + u'$'));
}

// Names that start with "frends" belong to pictures twice as wide as the rest.
QSize expectedSize(const QString& file)
{
    return file.startsWith(u"frends") ? QSize(64, 32) : QSize(32, 32);
}

TEST(PictureSet, EveryPictureTheGameReadsIsBuiltAndDecodesAtItsSize)
{
    const PictureStore store;
    for (const QString& file : pictureFiles()) {
        SCOPED_TRACE(qPrintable(file));
        // A null image measures 0 by 0, so the size checks also catch a picture that came back
        // empty.
        const QImage image = store.load(PictureDir + file).image;
        const QSize expected = expectedSize(file);
        EXPECT_EQ(image.width(), expected.width());
        EXPECT_EQ(image.height(), expected.height());
    }
}

TEST(PictureSet, BitmapsAreOpaqueOnTheirBackgroundColour)
{
    for (const QString& file : filesEndingWith(QStringLiteral(".bmp"))) {
        SCOPED_TRACE(qPrintable(file));
        // Read with QImage directly, not through the store, so the checks see the file's own
        // format.
        const QImage image(PictureDir + file);
        // Stops the test here, since the corner pixels below cannot be read from a null image.
        ASSERT_FALSE(image.isNull());
        EXPECT_FALSE(image.hasAlphaChannel());
        const QRgb background = isRobot(file) ? Silver : Teal;
        // The mask drops the alpha byte, leaving only red, green and blue to compare.
        for (QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                              QPoint(image.width() - 1, image.height() - 1)})
            EXPECT_EQ(image.pixel(corner) & 0xffffff, background & 0xffffff);
    }
}

TEST(PictureSet, OnlyRobotBitmapsUseSilverAndTheGameMakesItTransparent)
{
    const PictureStore store;
    for (const QString& file : filesEndingWith(QStringLiteral(".bmp"))) {
        SCOPED_TRACE(qPrintable(file));
        // The silver key is applied to every bitmap, not just the robots: a bitmap that stays
        // without clear pixels is thereby shown to hold no silver.
        const QImage image = store.loadKeyed(PictureDir + file, Silver).image;
        int clear = 0;
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            // The condition picks which counter grows. Anything with an alpha above 0 counts as
            // opaque here.
            for (int x = 0; x < image.width(); ++x)
                (qAlpha(image.pixel(x, y)) == 0 ? clear : opaque)++;
        }
        if (isRobot(file)) {
            EXPECT_GT(clear, 0);
            EXPECT_GT(opaque, 100) << "the robot itself stays";
        } else {
            EXPECT_EQ(clear, 0);
        }
    }
}

TEST(PictureSet, IconsAreTransparentAroundTheFigure)
{
    const PictureStore store;
    for (const QString& file : filesEndingWith(QStringLiteral(".ico"))) {
        SCOPED_TRACE(qPrintable(file));
        const QImage image = store.load(PictureDir + file).image;
        EXPECT_TRUE(image.hasAlphaChannel());
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        // This far corner assumes an icon of 32 by 32 pixels.
        EXPECT_EQ(qAlpha(image.pixel(31, 31)), 0);
        // Each comparison adds 1 or 0, and only full alpha counts, so half-transparent pixels do
        // not help an icon reach the limit.
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) == 255;
        }
        EXPECT_GT(opaque, 100) << "the figure itself is opaque";
    }
}

enum class Background { Teal, Transparent };

struct StoredPicture {
    const char* file;
    Background background;
};

// Every picture of art/stored, built into the program by its file name.
const StoredPicture StoredPictures[] = {
    {"egg.xpm", Background::Teal},
    {"life_smiling.xpm", Background::Teal},
    {"life_standing.xpm", Background::Teal},
    {"life_step.xpm", Background::Teal},
    {"menu_pot.xpm", Background::Teal},
    {"menu_ice_cream.xpm", Background::Teal},
    {"menu_drink.xpm", Background::Teal},
    {"clock.xpm", Background::Transparent},
    {"padlock.xpm", Background::Transparent},
    {"target.xpm", Background::Transparent},
    {"fir_tree.xpm", Background::Transparent},
    {"window_icon.xpm", Background::Transparent},
};

TEST(PictureSet, EveryStoredPictureIsListedWithItsBackground)
{
    QStringList listed;
    for (const StoredPicture& picture : StoredPictures)
        listed << QString::fromUtf8(picture.file);
    // Both lists must be in name order, as they are compared as one joined text. That catches a
    // file without an entry as well as an entry without a file, and a failure prints both lists.
    listed.sort();
    const QStringList found =
        QDir(ArtDir + QStringLiteral("stored")).entryList({QStringLiteral("*.xpm")}, QDir::Files, QDir::Name);
    EXPECT_EQ(found.join(u' ').toStdString(), listed.join(u' ').toStdString());
}

TEST(PictureSet, BuiltInPicturesAreThirtyTwoSquareOnTheirBackground)
{
    for (const StoredPicture& picture : StoredPictures) {
        SCOPED_TRACE(picture.file);
        const QImage image = builtIn(QString::fromUtf8(picture.file)).image;
        // A name that is not built in gives a null image and stops the test here, before the fixed
        // corners at 31 are read.
        ASSERT_EQ(image.size(), QSize(32, 32));
        int clear = 0;
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // An alpha between 0 and 255 goes into neither counter, so a single such pixel
                // leaves the final sum at 1023 instead of 1024.
                const int alpha = qAlpha(image.pixel(x, y));
                clear += alpha == 0;
                opaque += alpha == 255;
            }
        }
        const QPoint corners[] = {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)};
        if (picture.background == Background::Teal) {
            // No mask here: Teal carries full alpha, so each corner must be opaque as well as
            // teal.
            for (QPoint corner : corners)
                EXPECT_EQ(image.pixel(corner), Teal);
            EXPECT_EQ(opaque, 32 * 32);
        } else {
            for (QPoint corner : corners)
                EXPECT_EQ(qAlpha(image.pixel(corner)), 0);
            EXPECT_GT(opaque, 100) << "the figure itself is opaque";
        }
        EXPECT_EQ(clear + opaque, 32 * 32) << "no half-transparent pixels";
    }
}

// The compiled-in pixels are the XPM sources' pixels exactly, each under the name the
// windows ask for; a name that was never built in gives no picture.
TEST(PictureSet, BuiltInPicturesHoldTheirSourcesPixels)
{
    // These two are built from sources in other folders, the robot under another file name, so
    // they are paired by hand. The stored pictures keep their names and are added by the loop.
    std::vector<std::pair<QString, QString>> named{{QStringLiteral("sun.xpm"), QStringLiteral("icons/sun.xpm")},
                                                   {QStringLiteral("robot.xpm"), QStringLiteral("bitmaps/_FR1.xpm")}};
    for (const StoredPicture& picture : StoredPictures)
        named.emplace_back(QString::fromUtf8(picture.file), QStringLiteral("stored/") + QString::fromUtf8(picture.file));
    for (const auto& [name, source] : named) {
        SCOPED_TRACE(name.toStdString());
        // Both sides are brought to one format before they are compared, since a built-in image is
        // either RGB32 or premultiplied.
        const QImage decoded = QImage(ArtDir + source).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(decoded.isNull());
        const Picture built = builtIn(name);
        EXPECT_EQ(built.name, QStringLiteral(":/pictures/") + name);
        EXPECT_EQ(built.image.convertToFormat(QImage::Format_ARGB32), decoded);
    }
    EXPECT_TRUE(builtIn(QStringLiteral("b1.bmp")).image.isNull());
}

// Every colour an XPM source uses, "None" left out.
QSet<QString> coloursOf(const QString& path)
{
    QFile file(path);
    // An ASSERT cannot be used in a function that returns a value. A file that does not open
    // yields an empty set, which the caller reports too.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    // Takes the colour after the "c" key: a line "X c #008080", gives #008080, while a size line
    // such as "32 32 4 1", has no such key and is passed over. Colour words are caught as well;
    // the palette holds only hex codes, so a source that uses one fails the test.
    static const QRegularExpression colourLine(QStringLiteral("^\"[^\"]+\\sc\\s+(#[0-9A-Fa-f]{6}|\\w+)\\s*\",?\\s*$"));
    QSet<QString> colours;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const auto match = colourLine.match(QString::fromUtf8(line.trimmed()));
        if (match.hasMatch() && match.captured(1).compare(u"None", Qt::CaseInsensitive) != 0)
            colours << match.captured(1).toUpper();
    }
    return colours;
}

TEST(PictureSet, EverySourceDrawsWithTheSharedPalette)
{
    QFile paletteFile(ArtDir + QStringLiteral("palette.txt"));
    ASSERT_TRUE(paletteFile.open(QIODevice::ReadOnly));
    // A palette line counts only if it starts with a hex code followed by white space; the rest of
    // the line is ignored.
    static const QRegularExpression entry(QStringLiteral("^(#[0-9A-Fa-f]{6})\\s"));
    QSet<QString> palette;
    for (const QByteArray& line : paletteFile.readAll().split('\n')) {
        const auto match = entry.match(QString::fromUtf8(line));
        if (match.hasMatch())
            palette << match.captured(1).toUpper();
    }
    // Guards against a palette file whose lines were not recognised.
    ASSERT_GT(palette.size(), 10);
    int sources = 0;
    for (const QString& folder : {QStringLiteral("bitmaps"), QStringLiteral("icons"), QStringLiteral("stored")}) {
        const QDir dir(ArtDir + folder);
        for (const QString& name : dir.entryList({QStringLiteral("*.xpm")})) {
            ++sources;
            const QSet<QString> colours = coloursOf(dir.filePath(name));
            EXPECT_FALSE(colours.isEmpty()) << qPrintable(name);
            for (const QString& colour : colours)
                EXPECT_TRUE(palette.contains(colour)) << qPrintable(name) << " uses " << qPrintable(colour);
        }
    }
    // A folder that cannot be read lists no files and would slip through the loop, so the number
    // of sources must reach at least that of the game's pictures.
    EXPECT_GE(sources, int(pictureFiles().size()));
}

} // namespace
