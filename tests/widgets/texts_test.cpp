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
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Both windows of a started game, built while the translation for the locale is installed,
// the food menu opened with the feed button.
class Windows {
public:
    explicit Windows(const QLocale& locale)
        : translation_(installTranslation(locale)), platform_(pictures_.programFolder()), game_(platform_),
          driver_(game_.scheduler)
    {
        game_.form1.Form_Load();
        main_ = std::make_unique<MainWindow>(game_, driver_);
        main_->show();
        QTest::mouseClick(main_->findChild<QPushButton*>(QStringLiteral("B_food")), Qt::LeftButton);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<FoodMenuWindow*>(top))
                menu_ = found;
        }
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
        if (menu_)
            all[QStringLiteral("Form2.Label1")] = menu_->findChild<QLabel*>(QStringLiteral("Label1"));
        return all;
    }
    QString hint(const char* gauge) const { return main_->findChild<QSlider*>(QString::fromLatin1(gauge))->toolTip(); }
    QStringList spokenNames() const
    {
        QStringList names;
        for (const Scene* scene : {&game_.scene, &game_.menuScene}) {
            for (const SpokenImage& image : scene->spokenImages)
                names << image.name;
        }
        return names;
    }

private:
    std::unique_ptr<QTranslator> translation_;
    PictureFolder pictures_;
    FakePlatform platform_;
    Game game_;
    QtDriver driver_;
    std::unique_ptr<MainWindow> main_;
    FoodMenuWindow* menu_ = nullptr;
};

QString textOf(const QWidget* w)
{
    if (const auto* button = qobject_cast<const QPushButton*>(w))
        return button->text();
    return qobject_cast<const QLabel*>(w)->text();
}

struct Language {
    std::map<QString, QString> captions;
    QString vigourHint;
    QString satietyHint;
    QStringList spokenNames;
};

const Language Russian{
    {{QStringLiteral("B_death"), QStringLiteral("Умереть")}, {QStringLiteral("B_Sleep"), QStringLiteral("Спать")},
     {QStringLiteral("B_Go"), QStringLiteral("Ходить")}, {QStringLiteral("B_play"), QStringLiteral("Играть")},
     {QStringLiteral("B_robot"), QStringLiteral("Робот")}, {QStringLiteral("B_food"), QStringLiteral("Кормить")},
     {QStringLiteral("Command1"), QStringLiteral("Выход")}, {QStringLiteral("B_med"), QStringLiteral("Лечить")},
     {QStringLiteral("Label2"), QStringLiteral("Бодрость")}, {QStringLiteral("Label1"), QStringLiteral("Сытость")},
     {QStringLiteral("Form2.Label1"), QStringLiteral("Меню")}},
    QStringLiteral("bodrost"),
    QStringLiteral("sitost"),
    {QStringLiteral("Питомец"), QStringLiteral("Запасная жизнь 1"), QStringLiteral("Запасная жизнь 2"),
     QStringLiteral("Запасная жизнь 3"), QStringLiteral("Солнце"), QStringLiteral("Робот"), QStringLiteral("Еда"),
     QStringLiteral("Часы"), QStringLiteral("Замок"), QStringLiteral("Мишень"), QStringLiteral("Каша"),
     QStringLiteral("Мороженое"), QStringLiteral("Напиток")},
};

const Language English{
    {{QStringLiteral("B_death"), QStringLiteral("Die")}, {QStringLiteral("B_Sleep"), QStringLiteral("Sleep")},
     {QStringLiteral("B_Go"), QStringLiteral("Walk")}, {QStringLiteral("B_play"), QStringLiteral("Play")},
     {QStringLiteral("B_robot"), QStringLiteral("Robot")}, {QStringLiteral("B_food"), QStringLiteral("Feed")},
     {QStringLiteral("Command1"), QStringLiteral("Exit")}, {QStringLiteral("B_med"), QStringLiteral("Heal")},
     {QStringLiteral("Label2"), QStringLiteral("Vigour")}, {QStringLiteral("Label1"), QStringLiteral("Satiety")},
     {QStringLiteral("Form2.Label1"), QStringLiteral("Menu")}},
    QStringLiteral("vigour"),
    QStringLiteral("satiety"),
    {QStringLiteral("Pet"), QStringLiteral("Spare life 1"), QStringLiteral("Spare life 2"), QStringLiteral("Spare life 3"),
     QStringLiteral("Sun"), QStringLiteral("Robot"), QStringLiteral("Food"), QStringLiteral("Clock"),
     QStringLiteral("Padlock"), QStringLiteral("Target"), QStringLiteral("Porridge"), QStringLiteral("Ice cream"),
     QStringLiteral("Drink")},
};

TEST(Texts, AnEnglishDesktopPlaysInEnglishAndEveryOtherDesktopInTheRussianSourceTexts)
{
    const struct { const char* locale; const Language& language; } cases[] = {
        {"en_US", English}, {"en_GB", English}, {"ru_RU", Russian}, {"C", Russian}, {"POSIX", Russian}, {"de_DE", Russian},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const Windows windows{QLocale(QString::fromLatin1(c.locale))};
        std::map<QString, QString> shown;
        for (const auto& [name, w] : windows.captions())
            shown[name] = textOf(w);
        EXPECT_EQ(shown, c.language.captions);
        EXPECT_EQ(windows.hint("Slider1"), c.language.vigourHint);
        EXPECT_EQ(windows.hint("Slider2"), c.language.satietyHint);
        EXPECT_EQ(windows.spokenNames(), c.language.spokenNames);
    }
}

// Where the widget's style draws the caption, found as the style itself finds it.
QRect drawnBox(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->contentsRect();
    QStyleOptionButton option;
    option.initFrom(w);
    option.text = textOf(w);
    return w->style()->subElementRect(QStyle::SE_PushButtonContents, &option, w);
}

Qt::Alignment alignmentOf(const QWidget* w)
{
    const auto* label = qobject_cast<const QLabel*>(w);
    return label ? label->alignment() : Qt::AlignCenter;
}

// Whether the text, drawn in the box as a style draws a caption, shows whole: drawn clipped
// to the box it must leave the same ink as drawn free of it.
bool drawnWhole(const QFont& font, const QString& text, const QRect& box, Qt::Alignment alignment)
{
    const QRect canvas = box.adjusted(-box.width(), -box.height(), box.width(), box.height());
    const auto draw = [&](int clipping) {
        QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(-canvas.topLeft());
        painter.setFont(font);
        painter.drawText(box, int(alignment) | clipping, text);
        return image;
    };
    return draw(0) == draw(Qt::TextDontClip);
}

// Whether the whole text shows: its line no wider than the box, its ink all drawn.
bool wholeTextShows(const QFont& font, const QString& text, const QRect& box, Qt::Alignment alignment)
{
    return QFontMetricsF(font).horizontalAdvance(text) <= box.width() && drawnWhole(font, text, box, alignment);
}

TEST(Texts, TheDieButtonAtAnElevenPointFontIsTheClippedCaptionTheseChecksCatch)
{
    const QFont eleven(QStringLiteral("DejaVu Sans"), 11);
    QPushButton button(QStringLiteral("Умереть"));
    button.setGeometry(8, 400, 57, 25);
    EXPECT_FALSE(wholeTextShows(eleven, button.text(), drawnBox(&button), Qt::AlignCenter));
    EXPECT_FALSE(drawnWhole(eleven, button.text(), drawnBox(&button), Qt::AlignCenter));
}

TEST(Texts, EveryCaptionShowsWholeInBothLanguagesAtEveryInterfaceFontSize)
{
    const QFont desktop = QApplication::font();
    bool anyShrunk = false;
    for (const char* locale : {"C", "en_US"}) {
        for (const int points : {8, 9, 11, 14}) {
            SCOPED_TRACE(std::string(locale) + " at " + std::to_string(points) + " pt");
            const QFont interface(QStringLiteral("DejaVu Sans"), points);
            QApplication::setFont(interface);
            const Windows windows{QLocale(QString::fromLatin1(locale))};
            for (const auto& [name, w] : windows.captions()) {
                SCOPED_TRACE(name.toStdString());
                const QString text = textOf(w);
                const QFont designed = name.startsWith(u"Form2") ? QFont(QStringLiteral("Times New Roman"), 18, QFont::Bold) : interface;
                const QFont shown = w->font();
                EXPECT_TRUE(wholeTextShows(shown, text, drawnBox(w), alignmentOf(w))) << text.toStdString() << " at " << shown.pointSizeF() << " pt";
                EXPECT_EQ(QFontInfo(shown).family(), QFontInfo(designed).family());
                EXPECT_EQ(shown.bold(), designed.bold());
                EXPECT_LE(shown.pointSizeF(), designed.pointSizeF());
                if (shown.pointSizeF() < designed.pointSizeF()) {
                    anyShrunk = true;
                    QFont larger = shown;
                    larger.setPointSizeF(shown.pointSizeF() + 0.5);
                    EXPECT_FALSE(captionFits(larger, text, captionBox(*w))) << "shrunk further than needed";
                }
                if (points <= 9) {
                    EXPECT_EQ(shown.pointSizeF(), designed.pointSizeF()) << "a caption that fits keeps its font";
                }
            }
        }
    }
    QApplication::setFont(desktop);
    EXPECT_TRUE(anyShrunk) << "at 14 pt some caption should have needed a smaller size";
}

TEST(Texts, ANewDesktopFontWhileTheGameRunsRefitsEveryCaptionOfTheMainWindow)
{
    const QFont desktop = QApplication::font();
    const QFont nine(QStringLiteral("DejaVu Sans"), 9);
    const QFont fourteen(QStringLiteral("DejaVu Sans"), 14);
    QApplication::setFont(nine);
    const Windows windows{QLocale::c()};
    const auto mainCaptions = [&windows] {
        auto all = windows.captions();
        all.erase(QStringLiteral("Form2.Label1"));
        return all;
    };
    QApplication::setFont(fourteen);
    QCoreApplication::processEvents();
    bool anyShrunk = false;
    for (const auto& [name, w] : mainCaptions()) {
        EXPECT_TRUE(wholeTextShows(w->font(), textOf(w), drawnBox(w), alignmentOf(w))) << name.toStdString();
        anyShrunk = anyShrunk || w->font().pointSizeF() < 14;
    }
    EXPECT_TRUE(anyShrunk);
    QApplication::setFont(nine);
    QCoreApplication::processEvents();
    for (const auto& [name, w] : mainCaptions())
        EXPECT_EQ(w->font().pointSizeF(), 9) << name.toStdString() << " kept a size made for the larger font";
    QApplication::setFont(desktop);
}

} // namespace
