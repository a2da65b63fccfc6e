// What the commands decide about the game and the protocol.
#pragma once

#include <cstdint>

extern int32_t xboard_mode;        // no prompt
extern int32_t book_enabled;       // "-book" on the command line
extern int32_t book_allowed;       // cleared for good by the knightmate variant
extern int32_t computer_plays[2];  // [0] white, [1] black
