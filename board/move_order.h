// The order in which moves are tried, beside their generation: best-first
// picking of the scored list, the one comparison every sort uses, and the
// stages of a full-width node's picker.
#pragma once

#include <cstdint>
#include <cstring>

#include "board/attacks.h"
#include "board/movegen.h"
#include "board/position.h"

// Score ascending as unsigned 16 bits, then the move word ascending. Within
// one list the move words are distinct, so the order is total and every
// sort gives the same sequence; lists are taken from the top.
// Bit 15 of a move word is 0, so one 32-bit key compares both halves.
// The entry is that key, read as one word: the halves need no shifting
// together (clang's vector code gathered them lane by lane).
inline uint32_t order_key(const move_entry& e)
{
    uint32_t key;
    std::memcpy(&key, &e, sizeof key);
    return key;
}
inline int compare_moves(const move_entry& a, const move_entry& b)
{
    return (order_key(a) > order_key(b)) - (order_key(a) < order_key(b));
}

void sort_moves(int first, int last);  // entries [first, last) of move_stack
constexpr int rank_sort_limit = 96;   // longer lists are sorted by comparisons
// The same for a list of a few entries, by insertion.
inline void sort_short_list(int first, int last)
{
    move_entry* const entries = move_stack.data();
    for (int i = first + 1; i < last; ++i) {
        const move_entry entry = entries[i];
        int j = i;
        for (; j > first && order_key(entries[j - 1]) > order_key(entry); --j)
            entries[j] = entries[j - 1];
        entries[j] = entry;
    }
}
// Moves the highest entry of [first, last) to last - 1: the entry that a
// sorted list would offer next.
void lift_best_move(int first, int last);

// Makes `move` when it leaves its mover's K unattacked and says whether it
// did; on true the attack blocks describe the position after the move.
// `made` runs as soon as the move is on the board, before the attack
// update: the search fetches the new position's table slot there, so that
// the update's work hides the memory's delay.
constexpr auto nothing_more = [] {};
template <typename after_make = decltype(nothing_more)>
TOVELIN_HOT_INLINE inline bool make_if_legal(unsigned move, after_make made = nothing_more)
{
    make_move(move);
    made();
    update_attack_counts();
    if (!mover_in_check())
        return true;
    unmake_move();
    return false;
}

// The same for a tree that reads no counts: the legality straight from the
// piece sets, then only what generation and the check test read
// (compute_enemy_reach).
inline bool make_if_legal_to_generate(unsigned move)
{
    make_move(move);
    if (!mover_in_check_from_sets()) {
        compute_enemy_reach();
        return true;
    }
    unmake_move();
    return false;
}

// Makes the next legal move of the list [mark, move_sp) in the order of
// compare_moves, highest first, and pops it; false when none is left. Most
// nodes are cut off after a move or two, so the first moves are picked one
// by one and the rest of the list is sorted only when more are needed; a
// list of a few moves is sorted at once, which costs less than a pick.
constexpr int lifted_moves = 2;  // tried before a node sorts its list
constexpr int short_list = 8;
template <typename after_make = decltype(nothing_more)>
TOVELIN_HOT_INLINE inline bool make_next_move(int mark, int& picked, unsigned& move, after_make made = nothing_more)
{
    while (move_sp > mark) {
        if (picked <= lifted_moves) {  // not sorted yet
            if (move_sp - mark <= short_list) {
                sort_short_list(mark, move_sp);
                picked = lifted_moves;
            } else if (picked < lifted_moves) {
                lift_best_move(mark, move_sp);
            } else {
                sort_moves(mark, move_sp);
            }
        }
        ++picked;
        move = move_stack[--move_sp].move;
        if (make_if_legal(move, made))
            return true;
    }
    return false;
}

// The order of a full-width node's moves, stage by stage:
// - the table's move first: generation adds history[move] to every score,
//   so the hint's counter lends it bits above every other score for its
//   one generation;
// - when the children only quiesce and no move is hinted, a capture that
//   outscores every move but the captures (quiet_score plus the search's
//   history limit at most) is made before the rest of the list exists, and
//   the rest is generated, just as it would have been, only when that
//   capture does not cut; quiescence leaves the history as it finds it;
// - then the list by make_next_move(picker.mark, picker.picked, move).
constexpr uint16_t hint_bits = 49152;
struct move_picker {
    int mark;                // the list's base on move_stack
    int picked;              // moves taken from the list so far
    unsigned first_capture;  // the capture to make before the list, or 0
};

inline void generate_hinted(unsigned hint)
{
    history[hint] |= hint_bits;
    generate_moves(0);
    history[hint] &= static_cast<uint16_t>(~hint_bits);
}

inline move_picker start_picking(unsigned hint, bool children_quiesce)
{
    move_picker picker{move_sp, 0, 0};
    if (children_quiesce && !hint) {
        generate_moves(quiescence_min_score);
        if (move_sp > picker.mark) {
            lift_best_move(picker.mark, move_sp);
            if (move_stack[move_sp - 1].score >= quiescence_min_score)
                picker.first_capture = move_stack[move_sp - 1].move;
        }
        move_sp = picker.mark;
        if (picker.first_capture) {
            picker.picked = 1;
            return picker;
        }
    }
    generate_hinted(hint);
    return picker;
}

// After the first capture, tried or found illegal: the rest of the list,
// every move but that one.
void make_rest_of_list(const move_picker& picker);
