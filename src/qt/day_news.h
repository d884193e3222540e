#pragma once

#include "announcer.h"

#include "core/game.h"

#include <QObject>

class QtDriver;

// What a player can follow of the pet's day at one moment, read from the game's model.
struct DayView {
    std::optional<PetState> petState;
    std::optional<FoodKind> food;  // FoodKind while the pet eats, else none
    bool moon = false;           // the moon shows where the sun was
    bool robotHere = false;      // on the stage, or hidden in playing with the pet
    bool robotComing = false;    // here and walking towards the pet
    bool playTime = false;       // the twenty seconds of play time are running
    bool falling = false;        // the clock, the padlock and the target fall
    int spareLives = 0;          // spare-life pictures showing

    bool operator==(const DayView&) const = default;
};

DayView dayView(const Game& game);

// The phrase, in the player's language, that tells what changed from one view to the
// next: its sentences in the order the player needs them, empty when nothing worth
// telling changed.
QString dayNews(const DayView& before, const DayView& now);

// Tells a screen reader the pet's day: after every event of the game that the driver
// reports, the news since the last one, through an announcer of the window (see Announcer
// for the clock and the reader).
class DayNews : public QObject {
    Q_OBJECT
public:
    DayNews(const Game& game, QtDriver& driver, QWidget* window, FrameClock* clock = nullptr,
            AssistiveTechnology reader = {});

private:
    void sync();

    const Game& game_;
    DayView seen_;
    Announcer announcer_;
};
