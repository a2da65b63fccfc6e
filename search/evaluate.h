// The static evaluation.
#pragma once

#include <cstdint>

// From White's point of view; the key gives the small noise term. For the
// tests alone, which start from the board's sum afresh.
int evaluate(uint32_t key);
// The same, given the sum of the pieces' square values: what the capture
// search calls with the kept sum.
int evaluate_from(int score, uint32_t key);
