// Reading a move of the side to move in algebraic, long algebraic or
// coordinate notation.
#pragma once

#include <string_view>

// Returns the move word, or 0 when no single legal move fits the text;
// `consumed` gets the number of characters scanned.
unsigned parse_move(std::string_view text, int& consumed);

// A move in UCI's form: e2e4, e7e8q, castling as the K's move e1g1, and in
// knightmate e7e8m for the king-stepping piece. 0 unless it is legal here.
unsigned parse_move_uci(std::string_view text);
