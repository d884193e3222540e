#include "running_game.h"

#include <iostream>

using namespace std::chrono_literals;

std::ostream& operator<<(std::ostream& out, Span span)
{
    return out << "[" << span.from << " ms, " << span.to << " ms]";
}

bool canBeApart(Span first, Span second, qint64 period, qint64 tolerance)
{
    // The widest possible gap must reach the period and the narrowest must not exceed it, each
    // within the tolerance. For [100, 140] and [1180, 1260] with 1000 and 150, the widest is 1160,
    // at least 850, and the narrowest 1040, at most 1150, so it holds.
    return second.to - first.from >= period - tolerance && second.from - first.to <= period + tolerance;
}

void RunningGame::SetUp()
{
    clock.start();
    ASSERT_TRUE(x.ready()) << "Xvfb did not start";
}

void RunningGame::TearDown()
{
    if (HasFailure())
        std::cerr << "The game, as the test ends: " << game.fate() << '\n';
}

void RunningGame::start(const QString& program, const QString& workingDirectory)
{
    game.setProcessEnvironment(x.environment());
    game.setWorkingDirectory(workingDirectory);
    game.start(program, {});
    ASSERT_TRUE(game.waitForStarted(5000)) << qPrintable(game.errorString());
}

unsigned long RunningGame::startBuiltGame()
{
    start(BuildDir + QStringLiteral("bin/pilemo"));
    // A generous bound: on a busy machine a game can take many seconds to show its window.
    return game.state() == QProcess::Running ? waitForMainWindow(30s) : 0;
}

unsigned long RunningGame::waitForMainWindow(std::chrono::milliseconds timeout)
{
    return ::waitForMainWindow(x, game, timeout);
}

Frame RunningGame::grab(unsigned long window) const
{
    // A capture can fail on a busy machine; what the window showed is then unknown, so
    // try again rather than judge an empty picture, while the game still runs.
    for (int attempt = 0; attempt < 5 && game.state() == QProcess::Running; ++attempt) {
        const qint64 from = clock.elapsed();
        QImage shot = x.screenshot(window);
        if (!shot.isNull())
            return {shot, {from, clock.elapsed()}};
    }
    ADD_FAILURE() << "no screenshot of window " << window << " could be taken" << (game.state() == QProcess::Running ? "" : ": the game has ended");
    return {};
}

Span RunningGame::click(unsigned long window, QPoint at) const
{
    const qint64 from = clock.elapsed();
    x.click(window, at);
    return {from, clock.elapsed()};
}

bool RunningGame::waitForWalkingPet(unsigned long window, std::chrono::milliseconds timeout)
{
    const QList<QImage> walking = walkingPictures();
    std::optional<int> firstPlace;
    return game.waitWhileRunning([&] {
        const auto seen = findAnyOnRow(x.screenshot(window), walking);
        if (!seen)
            return false;
        if (!firstPlace)
            firstPlace = seen->left;
        return seen->left != *firstPlace;
    }, timeout);
}

Sequence RunningGame::watchSequence(unsigned long window, qint64 since, const QList<QImage>& pictures,
                                    std::chrono::milliseconds timeout) const
{
    Sequence seen;
    std::optional<int> place;
    qint64 lastNotShown = since;
    const qint64 deadline = clock.elapsed() + timeout.count();
    // Screenshots back to back, so each change is pinned down as closely as they allow.
    while (seen.shown.size() < pictures.size() && clock.elapsed() < deadline) {
        const Frame frame = grab(window);
        if (frame.shot.isNull())
            break;
        seen.lastShot = frame.shot;
        const qsizetype awaited = seen.shown.size();
        if (!place)
            place = findOnRow(frame.shot, pictures[awaited]);
        const QPoint at(place.value_or(0), PetRow);
        // The change lies between the start of the last shot without this picture and the end of
        // this one: shots [500, 530] and [540, 575] give [500, 575].
        if (place && showsAt(frame.shot, pictures[awaited], at))
            seen.shown << Span{lastNotShown, frame.taken.to};
        // Anything but the picture before the awaited one breaks the sequence.
        else if (place && !showsAt(frame.shot, pictures[awaited - 1], at))
            break;
        lastNotShown = frame.taken.from;
    }
    return seen;
}

void HatchedGame::SetUp()
{
    RunningGame::SetUp();
    // The base's failed ASSERT returns only from the base, so without this the game would be
    // started with no X server ready.
    if (HasFatalFailure())
        return;
    window = startBuiltGame();
    ASSERT_NE(window, 0u) << "the main window did not open";
    ASSERT_TRUE(waitForWalkingPet(window, 10s)) << "the pet did not hatch and walk";
}
