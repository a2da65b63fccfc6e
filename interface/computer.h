// The computer's turn: book or search, the announcement, the end of a game.
#pragma once

#include <cstdint>

constexpr int resign_threshold = -1200;  // twelve pawns down
constexpr int resign_after = 3;          // searched moves in a row below it
constexpr int mate_announcement = 30000; // the score of a move that mates at once

// Consecutive searched computer moves scored below the threshold; it lasts
// across games.
extern int32_t resign_count;

void computer_move_loop();
