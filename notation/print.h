// Writing moves in coordinate and algebraic form, the order of move-stack
// entries, and the move list.
#pragma once

#include <string_view>

#include "board/position.h"

void print_square(int square);
void print_move_coord(unsigned move);
void print_move_san(unsigned move);

// Score ascending as unsigned 16 bits, then the move word ascending.
int compare_moves(const move_entry& a, const move_entry& b);
void sort_moves(int first, int last);  // entries [first, last) of move_stack
// Moves the highest entry of [first, last) to last - 1: the entry that a
// sorted list would offer next.
void lift_best_move(int first, int last);

void list_moves(std::string_view line);
