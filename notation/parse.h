// Reading a move of the side to move in algebraic, long algebraic or
// coordinate notation.
#pragma once

#include <string_view>

// Returns the move word, or 0 when no single legal move fits the text;
// `consumed` gets the number of characters scanned.
unsigned parse_move(std::string_view text, int& consumed);
