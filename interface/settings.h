// The settings that the commands set and the other subsystems read.
#pragma once

#include <cstdint>

extern int32_t max_depth;       // plies
extern int32_t move_time;       // milliseconds the next search may use
extern int32_t show_thinking;   // thinking lines carry their line of moves
extern int32_t xboard_mode;     // no prompt
extern int32_t knightmate;      // knightmate rules in attacks, generation and evaluation
extern int32_t book_enabled;    // "-book" on the command line
extern int32_t book_allowed;    // cleared for good by the knightmate variant
extern int32_t computer_plays[2];  // [0] white, [1] black

constexpr int32_t start_move_time = 33554432;
constexpr int32_t start_max_depth = 4;
