// The rules in force, set in one place: what knightmate changes on the
// board is which of the K and the N jumps and which steps.
#pragma once

#include <array>
#include <cstdint>

// How a piece moves: the squares it reaches from each square, and the
// directions and steps that generation walks in their order.
struct piece_moves {
    const uint64_t* reach;
    const uint8_t* dirs;
    const int8_t* steps;
};

struct rules_record {
    piece_moves royal;   // the K: steps, or jumps in knightmate
    piece_moves knight;  // the N: jumps, or steps in knightmate
    // By piece code, what a piece that does not slide attacks from each
    // square (pawns, K, N); the empty square and the sliders reach nothing here.
    std::array<const uint64_t*, 13> leaper_reach;
};
extern rules_record rules;

// 0 normal chess, 1 knightmate: sets `knightmate` and `rules`.
void set_variant(int32_t variant);
