#pragma once

#include "display_target.h"

#include <optional>

// Reads the command line before any window system is touched. Help and the version are
// printed with status 0; any other argument is named on one line with status 2; with no
// display to open and no platform forced the game says so with status 1. Nothing is
// returned when the game may start.
std::optional<int> commandLineEnds(int argc, char* argv[], const DisplayTarget& target);
