/*
 * Plays one session on a fake clock and compares the pixels the window displays with a fresh Qt
 * drawing at a set of named moments. The script's actions run in time order: playTo brings the
 * clock to the next action, calling check after each advance, and the action is followed by one
 * more check. What check remembers from the call before (tops, gauge value, whether play was on)
 * tells it that something has just happened. The closing list fails the test for a moment that
 * never came.
 */
#include "full_expose.h"
#include "main_window_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// The main window played from a script of keys and clicks at fixed game times.
class ScriptedPlay : public PacedMainWindowTest {
protected:
    // Moves the clock wake by wake up to a game time, checking the moments after each.
    void playTo(qint64 ms, const std::function<void()>& afterEachWake)
    {
        while (clock.now() < Start + ms) {
            // Stops at the next wake but not beyond the target, and goes straight to the target
            // when no wake is pending. With a target of 5000 and a wake due at 5040 it stops at
            // 5000.
            clock.advanceTo(std::min(clock.nextWake().value_or(Start + ms), Start + ms));
            afterEachWake();
        }
    }

    // What the window shows equals the window drawn afresh by Qt, and again after a full
    // expose.
    void expectShownAsDrawnAfresh(const std::string& moment)
    {
        SCOPED_TRACE(moment);
        // Drawn once, before the expose, so both comparisons are made against the same picture.
        const QImage afresh = drawnAfresh();
        // A fatal assertion inside expectSame leaves only that function, so the expose below is
        // still tried after a mismatch here.
        expectSame(shown(), afresh, "as shown");
        fullExpose(window);
        expectSame(shown(), afresh, "after a full expose");
    }

    static void expectSame(const QImage& shown, const QImage& afresh, const char* when)
    {
        // Must come before the loops: they take their bounds from one image and read the other at
        // the same coordinates.
        ASSERT_EQ(shown.size(), afresh.size()) << when;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                ASSERT_EQ(shown.pixel(x, y), afresh.pixel(x, y)) << when << ", the first difference at " << x << "," << y;
        }
    }

    // Matches subclasses of W too, and counts only overlaps where both the widget and the object
    // are visible.
    template <typename W>
    bool anObjectIsBehindA() const
    {
        for (const W* widget : window.findChildren<W*>()) {
            for (const Element* object : objects) {
                if (object->visible && widget->isVisible() && widget->geometry().intersects(pixelRect(*object)))
                    return true;
            }
        }
        return false;
    }

    // The index of an object here is also its index in the test's tops.
    const std::vector<const Element*> objects{&form.I4, &form.I5, &form.I6};
};

TEST_F(ScriptedPlay, EveryFrameOfAPlayTimeShowsWhatTheWindowDrawsAfresh)
{
    // Sent to the window: the game's keys reach it from whatever widget has the focus.
    const auto key = [this](Qt::Key which) { QTest::keyClick(&window, which); };
    const auto play = [this] { window.findChild<QPushButton*>(QStringLiteral("B_play"))->click(); };
    // The script: game times in milliseconds, and what the player does then.
    const std::map<qint64, std::function<void()>> script = {
        {5000, [&] { key(Qt::Key_Right); }}, {7000, play},
        {11000, [&] { key(Qt::Key_Left); }}, {16000, [&] { key(Qt::Key_Right); }},
        {21000, [&] { key(Qt::Key_Left); }}};
    // Has to equal the time of the play entry above. The later limits are counted from it: 17000
    // for ten seconds into play, 27000 for a hit and 28000 for walking afterwards.
    const qint64 playStart = 7000;

    std::map<std::string, bool> seen;
    std::vector<float> tops(objects.size());
    int gaugeValue = window.findChild<QSlider*>(QStringLiteral("Slider1"))->value();
    bool playing = false;
    // Each moment is checked the first time it comes.
    const auto moment = [&](const std::string& name, bool reached) {
        // Looking up an unknown name enters it as false, so a moment needs no registration.
        if (reached && !seen[name]) {
            seen[name] = true;
            expectShownAsDrawnAfresh(name);
        }
    };
    const auto check = [&] {
        const qint64 now = clock.now() - Start;
        moment("the egg", now >= 1000);
        moment("walking before play", now >= 6000);
        moment("the first frame of play", playing);
        moment("ten seconds into play", playing && now >= playStart + 10000);
        moment("an object behind a button", playing && anObjectIsBehindA<QPushButton>());
        moment("an object behind a gauge", playing && anObjectIsBehindA<QSlider>());
        moment("an object behind a heading", playing && anObjectIsBehindA<QLabel>());
        bool wrapped = false;
        bool atTheTop = false;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // The exchange stores the new top and hands back the earlier one. Going from 300 to
            // -20 is a wrap; moving down from 20 to 24 is not.
            wrapped = wrapped || objects[i]->top < std::exchange(tops[i], objects[i]->top);
            // True while the object straddles the upper edge: 32 pixels high at -10 its bottom row
            // is 21, but at -32 it is -1 and nothing shows yet.
            atTheTop = atTheTop || (pixelRect(*objects[i]).top() < 0 && pixelRect(*objects[i]).bottom() >= 0);
        }
        moment("an object wrapping from the bottom to the top", playing && wrapped);
        moment("an object coming in at the top", playing && atTheTop);
        const int value = window.findChild<QSlider*>(QStringLiteral("Slider1"))->value();
        // The exchange is evaluated before the call, so the remembered value is renewed even after
        // this moment has been seen.
        moment("a gauge moving", std::exchange(gaugeValue, value) != value);
        // Stands after the play moments, so the check that finds the timer stopped still counts as
        // play for them.
        if (playing && !form.Timer3.enabled()) {
            playing = false;
            moment("the end of play", true);
            moment("a hit that ends play", now < playStart + 20000);
        }
        // Set last, so the first frame of play is checked on the call after the one that found the
        // timer running.
        playing = playing || form.Timer3.enabled();
        moment("walking after play", seen["the end of play"] && now >= playStart + 21000);
    };
    for (const auto& [at, action] : script) {
        playTo(at, check);
        action();
        QCoreApplication::processEvents();
        check();
    }
    // Runs to 30000, past the 28000 from which walking after play is looked for.
    playTo(playStart + 23000, check);
    const std::vector<std::string> expected = {
        "the egg", "walking before play", "the first frame of play", "ten seconds into play",
        "an object behind a button", "an object behind a gauge", "an object behind a heading",
        "an object wrapping from the bottom to the top", "an object coming in at the top",
        "a gauge moving", "the end of play", "a hit that ends play", "walking after play"};
    for (const std::string& name : expected)
        EXPECT_TRUE(seen[name]) << "the script never showed " << name;
}

} // namespace
