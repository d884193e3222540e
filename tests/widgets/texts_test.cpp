/*
 * Builds both game windows under different locales and interface fonts, and checks that the right
 * texts appear and that their captions are drawn whole. Texts are gathered into maps keyed by
 * element name and compared with a table in two languages. Clipping is judged from pixels, by
 * comparing a widget drawn with and without its text, so those checks do not lean on the fitting
 * code they test. The locale and font must be in place before the windows are built, and tests
 * that change the application font put the former one back at their end.
 */
#include "picture_folder.h"
#include "qt/caption_fit.h"
#include "qt/food_menu_window.h"
#include "qt/main_window.h"
#include "qt/qt_driver.h"
#include "qt/translation.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>
#include <memory>

namespace {

// Works for buttons and labels only: anything that is not a button is taken for a label unchecked.
QString textOf(const QWidget* w)
{
    if (const auto* button = qobject_cast<const QPushButton*>(w))
        return button->text();
    return qobject_cast<const QLabel*>(w)->text();
}

// Both windows of a started game, built while the translation for the locale is installed,
// the food menu opened with the feed button.
class Windows {
public:
    explicit Windows(const QLocale& locale)
        : translation_(installTranslation(locale)), platform_(pictures_.programFolder()), game_(platform_),
          driver_(game_.scheduler)
    {
        // The form is loaded before the main window is built, so the window starts from a game
        // already set up.
        game_.form1.Form_Load();
        main_ = std::make_unique<MainWindow>(game_, driver_);
        main_->show();
        QTest::mouseClick(main_->findChild<QPushButton*>(QStringLiteral("B_food")), Qt::LeftButton);
        // The menu is a window of its own, so it is looked for among the application's top-level
        // widgets.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<FoodMenuWindow*>(top))
                menu_ = found;
        }
        // A constructor cannot use the ASSERT macros, which return, so a missing menu is only
        // recorded here and captions() checks the pointer again.
        EXPECT_NE(menu_, nullptr) << "the feed button opened no menu";
    }

    // Every caption a player reads, by the element's name (the menu's heading as Form2.Label1).
    std::map<QString, QWidget*> captions() const
    {
        std::map<QString, QWidget*> all;
        for (QWidget* w : main_->findChildren<QWidget*>()) {
            if (qobject_cast<QPushButton*>(w) || qobject_cast<QLabel*>(w))
                all[w->objectName()] = w;
        }
        // The menu's heading has the same object name as a heading in the main window, so without
        // the prefix one would replace the other in the map.
        if (menu_)
            all[QStringLiteral("Form2.Label1")] = menu_->findChild<QLabel*>(QStringLiteral("Label1"));
        return all;
    }
    // Every text a player reads or hears: the captions, the gauges' hints ("Slider1 hint")
    // and the pictures' spoken names ("Image1 spoken", the menu's "Form2.Image1 spoken").
    std::map<QString, QString> texts() const
    {
        std::map<QString, QString> all;
        for (const auto& [name, w] : captions())
            all[name] = textOf(w);
        for (QSlider* gauge : main_->findChildren<QSlider*>())
            all[gauge->objectName() + QStringLiteral(" hint")] = gauge->toolTip();
        // Spoken names are read from the scenes' own lists, as the pictures are not widgets with a
        // text to ask for.
        for (const SpokenImage& image : game_.scene.spokenImages)
            all[image.element + QStringLiteral(" spoken")] = image.name;
        for (const SpokenImage& image : game_.menuScene.spokenImages)
            all[QStringLiteral("Form2.") + image.element + QStringLiteral(" spoken")] = image.name;
        return all;
    }

private:
    // The order of these members matters. The translation is installed before the game and the
    // windows take their texts, and since destruction runs backwards, the main window goes before
    // the driver and game it refers to, and the translator goes last.
    std::unique_ptr<QTranslator> translation_;
    PictureFolder pictures_;
    FakePlatform platform_;
    Game game_;
    QtDriver driver_;
    std::unique_ptr<MainWindow> main_;
    // Only points at the menu, which this class does not own; null if the button opened none.
    FoodMenuWindow* menu_ = nullptr;
};

// Every text of both windows, where it stands, in Russian and in English.
const struct { const char* where; const char* russian; const char* english; } Texts[] = {
    {"B_death", "Умереть", "Die"},
    {"B_Sleep", "Спать", "Sleep"},
    {"B_Go", "Ходить", "Walk"},
    {"B_play", "Играть", "Play"},
    {"B_robot", "Робот", "Robot"},
    {"B_food", "Кормить", "Feed"},
    {"Command1", "Выход", "Exit"},
    {"B_med", "Лечить", "Heal"},
    {"Label2", "Бодрость", "Vigour"},
    {"Label1", "Сытость", "Satiety"},
    {"Slider1 hint", "bodrost", "vigour"},
    {"Slider2 hint", "sitost", "satiety"},
    {"Image1 spoken", "Питомец", "Pet"},
    {"Image4 spoken", "Запасная жизнь 1", "Spare life 1"},
    {"Image5 spoken", "Запасная жизнь 2", "Spare life 2"},
    {"Image6 spoken", "Запасная жизнь 3", "Spare life 3"},
    {"Im_sun spoken", "Солнце", "Sun"},
    {"Im_robot spoken", "Робот", "Robot"},
    {"Im_food spoken", "Еда", "Food"},
    {"I4 spoken", "Часы", "Clock"},
    {"I5 spoken", "Замок", "Padlock"},
    {"I6 spoken", "Мишень", "Target"},
    {"Form2.Label1", "Меню", "Menu"},
    {"Form2.Image1 spoken", "Каша", "Porridge"},
    {"Form2.Image2 spoken", "Мороженое", "Ice cream"},
    {"Form2.Image3 spoken", "Напиток", "Drink"},
};

TEST(Texts, EveryLanguageWithoutATranslationPlaysInEnglishAndRussianCAndPosixInTheRussianSourceTexts)
{
    // Language codes stand with and without a country, as the choice must not depend on the
    // country being given.
    const struct { const char* locale; bool english; } cases[] = {
        {"en_US", true}, {"en_GB", true}, {"de", true}, {"de_DE", true}, {"fr_FR", true}, {"uk_UA", true},
        {"pt_BR", true}, {"ru_RU", false}, {"ru", false}, {"C", false}, {"POSIX", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        std::map<QString, QString> expected;
        for (const auto& text : Texts)
            expected[QString::fromLatin1(text.where)] = QString::fromUtf8(c.english ? text.english : text.russian);
        // Whole maps are compared, so a text that is missing from the windows or from the table
        // fails just as a wrong one does. The windows last for this statement only, which removes
        // one locale's translation before the next is installed.
        EXPECT_EQ(Windows(QLocale(QString::fromLatin1(c.locale))).texts(), expected);
    }
}

void setTextOf(QWidget* w, const QString& text)
{
    if (auto* button = qobject_cast<QPushButton*>(w))
        button->setText(text);
    else
        qobject_cast<QLabel*>(w)->setText(text);
}

// The box round the pixels that differ between two pictures of one size.
QRect differing(const QImage& one, const QImage& other)
{
    // Starts null and grows by each differing pixel: differences at (3, 4) and (7, 5) give a box 5
    // wide and 2 high. Equal pictures leave it null. Both pictures must have the same size, as the
    // loops run over the first one's.
    QRect box;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            if (one.pixel(x, y) != other.pixel(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The box round the pixels the widget's caption paints: the widget drawn with its text
// against the widget drawn without it.
QRect drawnCaption(QWidget* w)
{
    const QImage with = w->grab().toImage();
    const QString text = textOf(w);
    // Only the text changes between the two grabs, so the border and background cancel out and the
    // caption's own pixels remain. The text is put back before returning, which leaves the widget
    // as it was found.
    setTextOf(w, QString());
    const QImage without = w->grab().toImage();
    setTextOf(w, text);
    return differing(with, without);
}

// The size of the ink the text leaves when drawn with nothing to clip it.
QSize freeInk(const QFont& font, const QString& text)
{
    // Three times the measured size, with the text centred, leaves a margin for ink that reaches
    // past the box the font metrics give.
    const QSize room = QFontMetrics(font).boundingRect(text).size() * 3;
    QImage blank(room, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    QImage drawn = blank;
    QPainter painter(&drawn);
    painter.setFont(font);
    painter.drawText(QRect(QPoint(), room), Qt::AlignCenter | Qt::TextDontClip, text);
    painter.end();
    return differing(drawn, blank).size();
}

// Whether the whole caption shows: its pixels inside the widget, as wide and as tall as the
// text's ink drawn unclipped (a pixel less for a different antialiasing offset).
bool captionShowsWhole(QWidget* w)
{
    // Clipped text loses ink at the edge, so its box comes out smaller than that of the free ink.
    // If the free ink is 60 pixels wide, a drawn width of 59 still passes and 58 does not.
    const QRect drawn = drawnCaption(w);
    const QSize whole = freeInk(w->font(), textOf(w));
    return QRect(QPoint(), w->size()).contains(drawn) && drawn.width() >= whole.width() - 1
           && drawn.height() >= whole.height() - 1;
}

TEST(Texts, TheDieButtonAtAnElevenPointFontIsTheClippedCaptionTheseChecksCatch)
{
    // Tests the checker itself, in both directions: with the die button's text and size, it has to
    // report clipping at 11 points and none at 7.
    QPushButton button(QStringLiteral("Умереть"));
    button.setGeometry(8, 400, 57, 25);
    button.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    EXPECT_FALSE(captionShowsWhole(&button));
    button.setFont(QFont(QStringLiteral("DejaVu Sans"), 7));
    EXPECT_TRUE(captionShowsWhole(&button)) << "a caption that fits is taken for a clipped one";
}

// The rows of captions that share one size: the eight buttons, and the gauges' two headings.
const std::vector<std::vector<QString>> Rows = {
    {"B_death", "B_Sleep", "B_Go", "B_play", "B_robot", "B_food", "Command1", "B_med"},
    {"Label1", "Label2"},
};

TEST(Texts, EachRowOfCaptionsShowsWholeInOneSizeTheLargestThatFitsInBothLanguagesAtEveryInterfaceFontSize)
{
    // The application font is shared by the whole process, so it is kept here and put back after
    // the loops.
    const QFont desktop = QApplication::font();
    std::set<std::string> shrunk;
    for (const char* locale : {"C", "en_US"}) {
        for (const int points : {8, 11, 14, 18}) {
            SCOPED_TRACE(std::string(locale) + " at " + std::to_string(points) + " pt");
            const QFont interface(QStringLiteral("DejaVu Sans"), points);
            // Set before the windows are built, as they take their font from the application.
            QApplication::setFont(interface);
            const Windows windows{QLocale(QString::fromLatin1(locale))};
            const auto captions = windows.captions();
            for (const auto& [name, w] : captions) {
                SCOPED_TRACE(name.toStdString());
                const QString text = textOf(w);
                // The menu's heading has a font of its own and does not follow the interface font,
                // so it is held to that one.
                const QFont designed = name.startsWith(u"Form2") ? QFont(QStringLiteral("Times New Roman"), 18, QFont::Bold) : interface;
                const QFont shown = w->font();
                EXPECT_TRUE(captionShowsWhole(w)) << text.toStdString() << " at " << shown.pointSizeF() << " pt";
                // Compares the families really used for drawing, so the check also holds where a
                // font is missing and the system substitutes another.
                EXPECT_EQ(QFontInfo(shown).family(), QFontInfo(designed).family());
                EXPECT_EQ(shown.bold(), designed.bold());
                EXPECT_LE(shown.pointSizeF(), designed.pointSizeF());
                if (points == 8) {
                    EXPECT_EQ(shown.pointSizeF(), designed.pointSizeF()) << "a caption that fits keeps its font";
                }
            }
            for (const auto& row : Rows) {
                const QFont shown = captions.at(row.front())->font();
                bool oneLarger = false;
                // Sizes go down in half points, so the size just above the chosen one tells
                // whether the row shrank too far: if 11.5 was chosen, some caption of the row must
                // fail to fit at 12. One such caption is enough, since the row shares one size.
                QFont larger = shown;
                larger.setPointSizeF(shown.pointSizeF() + 0.5);
                for (const QString& name : row) {
                    QWidget* w = captions.at(name);
                    EXPECT_EQ(w->font(), shown) << name.toStdString() << " is not in its row's size";
                    oneLarger = oneLarger || !captionFits(larger, textOf(w), captionBox(*w));
                }
                // A row still at the full interface size has nothing to justify, so only shrunk
                // rows are noted and checked.
                if (shown.pointSizeF() < points) {
                    shrunk.insert(row.front().toStdString() + " " + locale + " " + std::to_string(points));
                    EXPECT_TRUE(oneLarger) << row.front().toStdString() << "'s row shrunk further than needed";
                }
            }
        }
    }
    QApplication::setFont(desktop);
    // At 18 pt both rows must shrink in both languages, or the sizes above say little.
    for (const char* locale : {"C", "en_US"}) {
        for (const char* first : {"B_death", "Label1"})
            EXPECT_EQ(shrunk.count(std::string(first) + " " + locale + " 18"), 1u) << first << " in " << locale;
    }
}

TEST(Texts, AnInterfaceFontGivenInPixelsShrinksEachRowAWholePixelAtATime)
{
    const QFont desktop = QApplication::font();
    QFont pixels(QStringLiteral("DejaVu Sans"));
    // A font set in pixels reports a point size of -1, so this test reads and compares pixel sizes
    // throughout.
    pixels.setPixelSize(19);
    QApplication::setFont(pixels);
    const Windows windows{QLocale::c()};
    const auto captions = windows.captions();
    bool anyShrunk = false;
    for (const auto& row : Rows) {
        const QFont shown = captions.at(row.front())->font();
        EXPECT_LE(shown.pixelSize(), 19);
        QFont larger = shown;
        // The step is a whole pixel here: a row shown at 14 must hold a caption that does not fit
        // at 15.
        larger.setPixelSize(shown.pixelSize() + 1);
        bool oneLarger = false;
        for (const QString& name : row) {
            QWidget* w = captions.at(name);
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(w->font(), shown);
            EXPECT_TRUE(captionShowsWhole(w));
            oneLarger = oneLarger || !captionFits(larger, textOf(w), captionBox(*w));
        }
        if (shown.pixelSize() < 19) {
            anyShrunk = true;
            EXPECT_TRUE(oneLarger) << "shrunk further than needed";
        }
    }
    QApplication::setFont(desktop);
    // If no row had shrunk, the check above would have been skipped and the test would prove
    // nothing.
    EXPECT_TRUE(anyShrunk) << "at 19 pixels some caption should have needed a smaller size";
}

TEST(Texts, ANewDesktopFontWhileTheGameRunsRefitsEveryRowOfTheMainWindow)
{
    const QFont desktop = QApplication::font();
    const QFont nine(QStringLiteral("DejaVu Sans"), 9);
    const QFont eighteen(QStringLiteral("DejaVu Sans"), 18);
    QApplication::setFont(nine);
    const Windows windows{QLocale::c()};
    const auto mainCaptions = [&windows] {
        auto all = windows.captions();
        // The menu's heading keeps its own font, so a new interface font says nothing about it.
        all.erase(QStringLiteral("Form2.Label1"));
        return all;
    };
    // The windows already exist at this point, so the captions can only fit if the main window
    // reacts to the change. Handling the pending events lets it do so before the checks.
    QApplication::setFont(eighteen);
    QCoreApplication::processEvents();
    bool anyShrunk = false;
    for (const auto& [name, w] : mainCaptions()) {
        EXPECT_TRUE(captionShowsWhole(w)) << name.toStdString();
        anyShrunk = anyShrunk || w->font().pointSizeF() < 18;
    }
    EXPECT_TRUE(anyShrunk);
    for (const auto& row : Rows) {
        for (const QString& name : row)
            EXPECT_EQ(mainCaptions().at(name)->font(), mainCaptions().at(row.front())->font()) << name.toStdString() << " left its row's size";
    }
    // Going back down shows that fitting starts again from the interface font: fitting from the
    // last shrunk size could never bring a caption back to its full 9 points.
    QApplication::setFont(nine);
    QCoreApplication::processEvents();
    for (const auto& [name, w] : mainCaptions())
        EXPECT_EQ(w->font().pointSizeF(), 9) << name.toStdString() << " kept a size made for the larger font";
    QApplication::setFont(desktop);
}

} // namespace

// A desktop font so large that half points would take a hundred thousand steps still fits
// its caption in a few, to a size that shows it whole.
TEST(Texts, AHugeInterfaceFontIsShrunkInBoundedSteps)
{
    QPushButton button(QStringLiteral("Кормить"));
    button.resize(57, 25);
    QFont huge(QStringLiteral("DejaVu Sans"));
    huge.setPointSizeF(50000);
    button.setFont(huge);
    // Called directly on a lone button, with no window or row to share a size with.
    fitCaption(button);
    const QFont shown = button.font();
    EXPECT_LT(shown.pointSizeF(), 50000);
    EXPECT_GE(shown.pointSizeF(), 1);
    // The size may fail to fit only at the bottom of the range, where another half point would go
    // below 1: at 1.4 points the next step would be 0.9, so stopping there is accepted.
    EXPECT_TRUE(captionFits(shown, button.text(), captionBox(button)) || shown.pointSizeF() - 0.5 < 1);
}
