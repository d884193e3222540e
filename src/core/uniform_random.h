#pragma once

#include <random>

// The game's one source of chance: uniform numbers in [0, 1) from a fixed start state,
// so every run, on every standard library, draws the same sequence.
class UniformRandom {
public:
    // The top 24 bits of the next Mersenne Twister output over 2^24: exact in single
    // precision, never 1.
    float next() { return float(engine_() >> 8) * 0x1p-24f; }

private:
    std::mt19937 engine_;  // default seed: its output sequence is fixed by the C++ standard
};
