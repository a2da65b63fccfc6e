// Writing the position as FEN text.
#pragma once

// The longest: 64 pieces and 7 slashes, then " w KQkq e3 255 9999" and the zero.
constexpr int fen_size = 96;

// The position on the board as "fen" reads it back: placement, side to
// move, castling rights, the en-passant square when one is set, then the
// half-move clock and the move number as the position keeps them (a set-up
// starts both afresh).
void write_fen(char (&text)[fen_size]);
