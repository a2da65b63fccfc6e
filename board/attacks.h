// Attack counts, K squares and pawn files of both sides, kept for each
// position of the line and brought up to date after every move.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "board/geometry.h"
#include "board/position.h"

// One side's attack counts as bit planes (bit i of every square's count in
// count_bits[i]) and its royal K (0 when the side has none): what the
// search reads.
struct attack_block {
    uint64_t count_bits[5];
    int32_t king_square;
};
// The squares the side attacks at all.
inline uint64_t attacked_squares(const attack_block& side)
{
    const uint64_t* const planes = side.count_bits;
    return planes[0] | planes[1] | planes[2] | planes[3] | planes[4];
}

// Both sides' blocks for each position of the line: those of the position
// after undo_sp moves stand in attack_stack[undo_sp], so that a move's
// blocks are worked out from the ones before it and taking the move back
// costs nothing. `counted` says the counts were made for the position now
// at that level; making a move clears it on the level it opens, and so does
// writing the board directly.
struct alignas(128) attack_pair {
    attack_block side[2];  // White's, Black's
    bool counted;
};
extern std::array<attack_pair, undo_stack_size + 1> attack_stack;
inline attack_pair& current_attacks() { return attack_stack[static_cast<size_t>(undo_sp)]; }

// The blocks of the side to move and of the other, in the position they
// were last prepared for; every preparation points them at its own.
extern attack_block* own_block;
extern attack_block* enemy_block;
inline attack_block& white_block() { return ply & 1 ? *enemy_block : *own_block; }
inline attack_block& black_block() { return ply & 1 ? *own_block : *enemy_block; }
// Points them at the current position's blocks, as prepared before: for a
// node that reads its own blocks again after searching a move.
void select_current_attacks();

// What the set-up, the printer and the evaluation tables read besides: the
// counts square by square and the pawns on each file ([file + 1]; entries
// 0 and 9 stay 0), written by compute_all_attacks alone.
struct attack_table {
    uint8_t attacks[64];
    uint8_t pawns_on_file[10];
};
extern attack_table white_table, black_table;

// The ways to prepare the blocks for the position on the board, each named
// by what it leaves valid:
// - the blocks and the tables, after starting the piece sets afresh from
//   the board (which may have been written directly): for set-up, printing
//   and the evaluation tables;
void compute_all_attacks();
// - the blocks, from the piece sets;
void compute_attack_counts();
// - the blocks after a move just made, from those before it where they were
//   counted and the move changed only its two squares, else afresh: what
//   the search does after every move;
void update_attack_counts();
// - the enemy's reach: both K squares and the squares attacked by the side
//   that has just moved, what generation and the check test read, as counts
//   of one on each. The rest keeps a stale value until the next counts.
void compute_enemy_reach();
// For the self-checks: whether the blocks hold what compute_attack_counts
// writes for the current position, all of it or (counts false) what
// compute_enemy_reach keeps. Afterwards they hold all of it.
bool attack_sets_current(bool counts);

inline bool is_attacked(const attack_block& side, int square) { return attacked_squares(side) >> square & 1; }
// From the blocks, as every preparation leaves them for the current position.
inline bool side_to_move_in_check() { return is_attacked(*enemy_block, own_block->king_square); }
// After a move: its mover's K is attacked, so the move was illegal.
inline bool mover_in_check() { return is_attacked(*own_block, enemy_block->king_square); }
// The same answer straight from the piece sets, without the blocks: for a
// position whose blocks nothing else reads.
bool mover_in_check_from_sets();
// The side to move's pieces that stand alone between its K and an enemy
// rook, bishop or queen. When the side is not in check, a move that is not
// special and moves neither the K nor one of these keeps the K safe.
uint64_t pinned_pieces();
