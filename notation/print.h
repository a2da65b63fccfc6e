// Writing moves in coordinate and algebraic form, and the move list.
#pragma once

#include <string_view>

#include "board/position.h"

void print_square(int square);
void print_move_coord(unsigned move);
void print_move_san(unsigned move);

void list_moves(std::string_view line);
