// The order in which moves are tried, beside their generation: best-first
// picking of the scored list, and the one comparison every sort uses.
#pragma once

#include "board/attacks.h"
#include "board/position.h"

// Score ascending as unsigned 16 bits, then the move word ascending. Within
// one list the move words are distinct, so the order is total and every
// sort gives the same sequence; lists are taken from the top.
// Bit 15 of a move word is 0, so one 32-bit key compares both halves.
constexpr uint32_t order_key(const move_entry& e) { return static_cast<uint32_t>(e.score) << 16 | e.move; }
constexpr int compare_moves(const move_entry& a, const move_entry& b)
{
    return (order_key(a) > order_key(b)) - (order_key(a) < order_key(b));
}

void sort_moves(int first, int last);  // entries [first, last) of move_stack
// Moves the highest entry of [first, last) to last - 1: the entry that a
// sorted list would offer next.
void lift_best_move(int first, int last);

// Makes `move` when it leaves its mover's K unattacked and says whether it
// did; on true the attack sets describe the position after the move.
inline bool make_if_legal(unsigned move)
{
    make_move(move);
    compute_attack_sets();
    if (!mover_in_check())
        return true;
    unmake_move();
    return false;
}

// The same for a move into a node that generates but does not evaluate:
// the legality straight from the piece sets, then only what generation and
// the check test read (compute_reach_sets).
inline bool make_if_legal_to_generate(unsigned move)
{
    make_move(move);
    if (!mover_left_in_check()) {
        compute_reach_sets();
        return true;
    }
    unmake_move();
    return false;
}

// Whether any generated move of the side to move is legal; the attack
// tables must describe the current position. The stack top is left as found.
bool has_legal_move();

// Whether `move` is one of the legal moves of the side to move, for a move
// word that comes from elsewhere than this position's generation. Computes
// the attack sets; the stack top is left as found.
bool is_legal_move(unsigned move);

// Makes the next legal move of the list [mark, move_sp) in the order of
// compare_moves, highest first, and pops it; false when none is left. Most
// nodes are cut off after a move or two, so the first moves are picked one
// by one and the rest of the list is sorted only when more are needed.
// On true the attack tables describe the position after the move, in full
// or, with `to_generate`, as far as compute_reach_sets makes them.
constexpr int lifted_moves = 2;  // tried before a node sorts its list
template <bool to_generate = false>
inline bool make_next_move(int mark, int& picked, unsigned& move)
{
    while (move_sp > mark) {
        if (picked < lifted_moves)
            lift_best_move(mark, move_sp);
        else if (picked == lifted_moves)
            sort_moves(mark, move_sp);
        ++picked;
        move = move_stack[--move_sp].move;
        if (to_generate ? make_if_legal_to_generate(move) : make_if_legal(move))
            return true;
    }
    return false;
}
