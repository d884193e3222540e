#pragma once

#include <QString>
#include <QtGlobal>

// The program-wide variables, shared by the main window and the food menu.
struct Module1 {
    QString PetState;   // one letter: what the pet is doing
    QString FoodKind;   // "K", "C" or "B": the food last chosen
    QString AssetDir;   // folder prefix, ending in '/', of every picture file
    int Satiety = 0;    // fullness; never below 0, no upper limit
    qint16 Vigour = 0;  // alertness; 0 to 100 after every vitals tick
};
