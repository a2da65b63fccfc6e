// Writing moves in coordinate and algebraic form, and the move list.
#pragma once

#include <string_view>

#include "board/position.h"

// Set under a GUI: in knightmate a promotion to the king-stepping piece is
// then written e7e8=M, as the GUI writes that piece.
extern int32_t gui_letters;

void print_square(int square);
void print_move_coord(unsigned move);
// Standard algebraic notation with the check mark, into `text` with its
// terminating zero; the longest, "Qa1xb2+" or "exd8=Q+", has seven characters.
constexpr int san_size = 8;
void write_move_san(unsigned move, char (&text)[san_size]);
void print_move_san(unsigned move);

void list_moves(std::string_view line);
