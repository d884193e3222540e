#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What the pet is doing, by the game's own letter for it.
enum class PetState : char {
    B = 'B',  // hatching from the egg
    G = 'G',  // walking
    E = 'E',  // eating
    S = 'S',  // sleeping
    D = 'D',  // dead
    P = 'P',  // dodging the falling objects in play time
    M = 'M',  // taking medicine
    F = 'F',  // playing with the robot
    W = 'W',  // hungry, asking to be fed
};

// The food last chosen from the menu, by the game's own letter for it.
enum class FoodKind : char {
    K = 'K',  // porridge
    C = 'C',  // ice cream
    B = 'B',  // the drink
};

// The program-wide variables, shared by the main window and the food menu.
struct Module1 {
    std::optional<::PetState> PetState;  // none until the game loads
    std::optional<::FoodKind> FoodKind;  // none until the first choice
    QString AssetDir;   // folder prefix, ending in '/', of every picture file
    int Satiety = 0;    // fullness; never below 0, no upper limit
    qint16 Vigour = 0;  // alertness; 0 to 100 after every vitals tick
};
