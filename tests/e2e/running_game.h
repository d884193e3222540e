#pragma once

#include "game_screen.h"
#include "x_session.h"

#include <QElapsedTimer>

#include <ostream>

#include <gtest/gtest.h>

// A stretch of the test's clock, in milliseconds, within which something happened.
struct Span {
    qint64 from;
    qint64 to;
};

std::ostream& operator<<(std::ostream& out, Span span);

// Whether two events that happened within the spans can lie the period apart, give or
// take the tolerance the game's timers have on a busy machine.
bool canBeApart(Span first, Span second, qint64 period, qint64 tolerance = 150);

// A screenshot and the span in which it was taken.
struct Frame {
    QImage shot;
    Span taken;
};

// What watching a sequence of pictures saw: when each of them first showed, in turn,
// and the last screenshot taken.
struct Sequence {
    QList<Span> shown;
    QImage lastShot;
};

// The game started from the build in a private X server, seen and driven the way a
// player would: screenshots, mouse clicks and keys.
class RunningGame : public ::testing::Test {
protected:
    explicit RunningGame(QSize screen = QSize(1024, 768)) : x(24, screen) {}
    void SetUp() override;
    // A failed test also tells how the game stands: a game that ended explains most failed waits.
    void TearDown() override;

    void start(const QString& program, const QString& workingDirectory = BuildDir);
    // Starts the built game and returns its main window, or 0 if none opened.
    unsigned long startBuiltGame();
    // The game's main window (its size tells it from a message box of the same name), or
    // 0 if none opened within the timeout or the game ended first.
    unsigned long waitForMainWindow(std::chrono::milliseconds timeout);
    // Waits for the game to end and returns its exit status, or -1 if it did not end.
    int exitStatus(std::chrono::milliseconds timeout) { return game.endsWithin(timeout); }

    Frame grab(unsigned long window) const;
    Span click(unsigned long window, QPoint at) const;
    Span click(unsigned long window, const Button& button) const { return click(window, button.middle()); }
    // Whether the pet is seen walking: a walking picture at two different places. False
    // also once the game has ended.
    bool waitForWalkingPet(unsigned long window, std::chrono::milliseconds timeout);
    // Watches the pet's row from the moment given until the pictures have shown one
    // after the other, each first seen where the first one showed. Stops early when
    // the place shows neither the picture awaited nor the one before it.
    Sequence watchSequence(unsigned long window, qint64 since, const QList<QImage>& pictures,
                           std::chrono::milliseconds timeout) const;

    XSession x;
    TestProcess game;
    QElapsedTimer clock;  // the test's own clock, started with the test
};

// A game whose pet has hatched and is walking when the test begins.
class HatchedGame : public RunningGame {
protected:
    void SetUp() override;

    unsigned long window = 0;
};
