/*
 * Checks that buttons drawn from a stored rendering look exactly like buttons painted by their
 * style, and that objects falling behind them do not make the style draw again. One test counts
 * style calls across repaints. Another grabs the window twice at each moment, with and without an
 * event filter that paints the buttons plainly, and compares the pixels. The last draws a single
 * button at a huge scale, where no stored rendering is possible.
 */
#include "main_window_fixture.h"

#include "qt/cached_button.h"

#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// Paints a button as a plain push button does, whatever class it is.
struct PlainButtons : QObject {
    // initStyleOption is protected in QPushButton. Naming it through a derived class yields a
    // member pointer that can be called on any QPushButton, so no Exposed object is needed and no
    // cast is made.
    struct Exposed : QPushButton {
        static void describe(const QPushButton* button, QStyleOptionButton* option)
        {
            (button->*(&Exposed::initStyleOption))(option);
        }
    };

    // Returning true for a paint event keeps the button's own paintEvent from running, so what
    // shows is the style's drawing alone. Other events and other objects pass through.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || event->type() != QEvent::Paint)
            return false;
        QStylePainter painter(button);
        QStyleOptionButton option;
        Exposed::describe(button, &option);
        painter.drawControl(QStyle::CE_PushButton, option);
        return true;
    }
};

// Counts how often it draws a push button, and a button's paint events.
struct CountingStyle : QProxyStyle {
    CountingStyle() : QProxyStyle(QStringLiteral("fusion")) {}
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // Adds 1 for a whole push button and 0 for other elements, such as the bevel and label a
        // style may draw as its parts. The counter is mutable because drawControl is const.
        drawn += element == CE_PushButton;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // Lets the style object serve as an event filter too. It counts paint events without
    // swallowing them, so the button still paints itself.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        painted += event->type() == QEvent::Paint;
        return QProxyStyle::eventFilter(watched, event);
    }
    mutable int drawn = 0;
    int painted = 0;
};

class ButtonCache : public MainWindowTest {
protected:
    QList<QPushButton*> buttons() const { return window.findChildren<QPushButton*>(); }

    // The window as drawn now, and as drawn with every button painted by its style.
    void expectSameAsPlain(const char* moment)
    {
        SCOPED_TRACE(moment);
        // Both grabs happen without running the event loop in between, so the state is the same
        // and a difference can come only from how the buttons are painted.
        const QImage cached = window.grab().toImage();
        PlainButtons plain;
        for (QPushButton* button : buttons())
            button->installEventFilter(&plain);
        const QImage reference = window.grab().toImage();
        for (QPushButton* button : buttons())
            button->removeEventFilter(&plain);
        // Guards the loops below, which read both images by the first one's size.
        ASSERT_EQ(cached.size(), reference.size());
        for (int y = 0; y < cached.height(); ++y) {
            for (int x = 0; x < cached.width(); ++x)
                ASSERT_EQ(cached.pixel(x, y), reference.pixel(x, y)) << "at " << x << "," << y;
        }
    }

    bool anObjectIsBehindAButton() const
    {
        for (QPushButton* button : buttons()) {
            for (const Element* object : {&form.I4, &form.I5, &form.I6}) {
                if (button->geometry().intersects(pixelRect(*object)))
                    return true;
            }
        }
        return false;
    }

    void fallUntilBehindAButton()
    {
        // The test comes before the tick, so nothing moves if an object is already behind a
        // button. The limit of 2000 ends the loop if none ever gets there.
        for (int ticks = 0; ticks < 2000 && !anObjectIsBehindAButton(); ++ticks)
            driver.dispatch([this] { form.Timer3_Timer(); });
        ASSERT_TRUE(anObjectIsBehindAButton());
    }

    void fall(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            driver.dispatch([this] { form.Timer3_Timer(); });
    }
};

TEST_F(ButtonCache, ObjectsPassingBehindAButtonDoNotRunItsStyle)
{
    QTest::mouseClick(widget<QPushButton>("B_play"), Qt::LeftButton);
    fallUntilBehindAButton();
    QPushButton* behind = nullptr;
    for (QPushButton* button : buttons()) {
        for (const Element* object : {&form.I4, &form.I5, &form.I6})
            behind = button->geometry().intersects(pixelRect(*object)) ? button : behind;
    }
    ASSERT_NE(behind, nullptr);
    CountingStyle style;
    // The new style must make the button drop its stored rendering; the count of 1 after the
    // repaint confirms it and is the baseline for the passes below.
    behind->setStyle(&style);
    behind->installEventFilter(&style);
    behind->repaint();
    ASSERT_EQ(style.drawn, 1);
    for (int i = 0; i < 6; ++i) {
        // Taken before the fall, since the repaint comes later through the event loop. Waiting for
        // each one keeps six passes from merging into fewer paints.
        const int painted = style.painted;
        fall(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return style.painted > painted; })) << "the object's pass repaints the button";
    }
    EXPECT_EQ(style.drawn, 1);
    // setStyle does not take ownership, and the button outlives this local style, so it must let
    // go of it before the test ends.
    behind->setStyle(nullptr);
}

// A dozen moments of play, the falling objects behind the buttons, the buttons
// disabled, enabled, focused from the keyboard, under the pointer and held down.
TEST_F(ButtonCache, TheWindowLooksTheSameAsWithPlainButtonsThroughPlay)
{
    expectSameAsPlain("before play");
    QTest::mouseClick(widget<QPushButton>("B_play"), Qt::LeftButton);
    ASSERT_EQ(game.shared.PetState, PetState::P);
    for (const char* moment : {"falling, buttons disabled", "a step later", "further down"}) {
        fallUntilBehindAButton();
        expectSameAsPlain(moment);
        fall(5);
    }
    driver.dispatch([this] { form.Timer4_Timer(); });
    ASSERT_TRUE(widget<QPushButton>("B_food")->isEnabled());
    // Lifts all three objects to one height, so that they pass behind the buttons again now that
    // these are enabled.
    for (Element* object : {&form.I4, &form.I5, &form.I6})
        object->top = 5200;
    fallUntilBehindAButton();
    expectSameAsPlain("enabled again");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    fall(3);
    expectSameAsPlain("focus moved from the keyboard");
    auto* food = widget<QPushButton>("B_food");
    QTest::mouseMove(food, food->rect().center());
    fall(3);
    expectSameAsPlain("the pointer over a button");
    QTest::mousePress(food, Qt::LeftButton, Qt::NoModifier, food->rect().center());
    ASSERT_TRUE(food->isDown());
    expectSameAsPlain("a button held down");
    fall(3);
    expectSameAsPlain("held down while objects fall");
    // Leaves the button before the release, so that letting go is no click and opens no menu over
    // the comparison.
    QTest::mouseMove(food, QPoint(-40, -40));
    QTest::mouseRelease(food, Qt::LeftButton, Qt::NoModifier, QPoint(-40, -40));
    expectSameAsPlain("let go beside it");
    // From here caption, font and size change in turn. Each must replace the stored rendering, or
    // the old face would show in the comparison.
    food->setText(QStringLiteral("Еда"));
    expectSameAsPlain("a new caption");
    QFont smaller = food->font();
    smaller.setPointSizeF(smaller.pointSizeF() * 0.8);
    food->setFont(smaller);
    expectSameAsPlain("a smaller font");
    food->resize(70, 25);
    expectSameAsPlain("a wider button");
}

// A button drawn through a painter that magnifies it four million times would need a
// rendering wider than any image can be: the style draws it straight onto the painter,
// which shows a piece of the button's face.
TEST(CachedButtonDrawing, ARenderingTooLargeToMakeIsDrawnByTheStyleInstead)
{
    CachedButton button(QStringLiteral("Кормить"));
    button.resize(57, 25);
    QImage target(64, 64, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    // At this scale a button 57 wide would need 228,000,000 pixels across, while the target shows
    // a tiny part of one unit.
    painter.scale(4'000'000, 4'000'000);
    // Applied after the scale, so it counts in the button's own units: point (5, 12) comes to the
    // target's corner, and 12 is half of the height 25.
    painter.translate(-5, -12);  // the middle of the button's left end, inside its frame
    // DrawChildren without DrawWindowBackground leaves the background out, so a pixel that is not
    // transparent comes from the button's own drawing.
    static_cast<QWidget&>(button).render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    bool drawn = false;
    for (int y = 0; y < target.height() && !drawn; ++y) {
        for (int x = 0; x < target.width() && !drawn; ++x)
            drawn = qAlpha(target.pixel(x, y)) != 0;
    }
    EXPECT_TRUE(drawn) << "nothing of the button was drawn";
}

} // namespace
