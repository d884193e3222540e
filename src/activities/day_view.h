#pragma once

#include "game.h"

// What a player can follow of the pet's day at one moment, read from the game's model.
struct DayView {
    std::optional<PetState> petState = {};
    std::optional<FoodKind> food = {};  // FoodKind while the pet eats, else none
    bool moon = false;                  // as Form1 answers moonUp(), playTime() and falling()
    bool playTime = false;
    bool falling = false;
    bool robotHere = false;             // on the stage, or hidden in playing with the pet
    bool robotComing = false;           // here and walking towards the pet
    int spareLives = 0;                 // spare-life pictures showing

    bool operator==(const DayView&) const = default;
};

DayView dayView(const Game& game);

// The phrase, in the player's language, that tells what changed from one view to the
// next: its sentences in the order the player needs them, empty when nothing worth
// telling changed.
QString dayNews(const DayView& before, const DayView& now);
