#pragma once

#include "core/module1.h"

#include <optional>
#include <ostream>

// The game's own letter, so a failed check reads as the game's notation.
inline std::ostream& operator<<(std::ostream& out, PetState state)
{
    return out << "PetState::" << char(state);
}

inline std::ostream& operator<<(std::ostream& out, FoodKind food)
{
    return out << "FoodKind::" << char(food);
}

inline std::ostream& operator<<(std::ostream& out, std::optional<PetState> state)
{
    return state ? out << *state : out << "no PetState";
}
