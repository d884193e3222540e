#pragma once

#include "at_spi.h"
#include "x_session.h"

class SoundSession;

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QProcessEnvironment>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

// The target seen on the pet.
struct Hit {
    qint64 lastClear;  // when, on the test's clock, it was last seen clear of the pet
    int petLeft;      // the pet's left edge in its window when the hit was seen
    bool heardEarly;  // whether the game was heard before a look that found the target still clear
};

// The game pressed and watched over AT-SPI, on whichever display the test gives it.
class PlayedGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock.start();
        ASSERT_TRUE(atSpi.ready()) << "the session bus did not start";
    }

    void TearDown() override
    {
        if (HasFailure())
            ADD_FAILURE() << "when the case failed, " << game.fate();
    }

    void start(QProcessEnvironment env);
    std::optional<AtSpiSession::Node> node(const AtSpiSession::Node& app, const char* role, const char* name);
    // Presses Play as the pet walks through the place that brings it under the target's
    // first fall, then watches until the target lies on the pet, listening before each
    // look; nothing when the game ends, a query fails or the hit does not come.
    std::optional<Hit> playUntilTheTargetHitsThePet(const std::function<bool()>& heard);
    // Plays until the target hits the pet and gives the sound streams the game started for
    // it within a second, each as its properties: none when the hit or the bell did not come,
    // or the bell rang before the hit, each a failure of the case.
    QList<QMap<QString, QString>> bellsOfTheHit(const SoundSession& sound);
    std::optional<int> petLeft();
    // Whether the target has fallen past the window and come round again above the pet.
    bool targetCameRound();

    QElapsedTimer clock;
    AtSpiSession atSpi;
    TestProcess game;
    std::optional<AtSpiSession::Node> pet;
    std::optional<AtSpiSession::Node> target;
    int origin = 0;
};
