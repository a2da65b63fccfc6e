// Attack counts, K squares and pawn files of both sides, rebuilt from the
// piece sets after every move.
#pragma once

#include <array>
#include <cstdint>

#include "board/geometry.h"

struct attack_block {
    uint8_t attacks[64];       // how many of this side's pieces attack each square
    int32_t king_square;       // the royal K; 0 when the side has none
    uint8_t pawns_on_file[10]; // [file + 1]; entries 0 and 9 stay 0
    // The same counts as bit planes (bit i of every square's count in
    // count_bits[i]) and the squares with any attacker: what the search reads.
    uint64_t attacked;
    uint64_t count_bits[5];
};

extern attack_block white_block, black_block;
extern attack_block* own_block;    // side to move when the tables were computed
extern attack_block* enemy_block;

// Three ways to prepare the blocks for the position on the board, each
// named by what it leaves valid:
// - all of both blocks, after starting the piece sets afresh from the board
//   (which may have been written directly): for set-up, printing and the
//   evaluation tables;
void compute_all_attacks();
// - the counts: everything but the `attacks` and `pawns_on_file` bytes,
//   which keep whatever they held; what the search's evaluation reads;
void compute_attack_counts();
// - the enemy's reach: the block pointers, both K squares and the attacked
//   squares of the side that has just moved, what generation and the check
//   test read. Everything else keeps a stale value until the next counts.
void compute_enemy_reach();
// For the self-checks: whether the blocks hold what compute_attack_counts
// writes for the current position, all of it or (counts false) what
// compute_enemy_reach keeps. Afterwards they hold all of it.
bool attack_sets_current(bool counts);

inline bool is_attacked(const attack_block& side, int square) { return side.attacked >> square & 1; }
// From the blocks, as any of the three leaves them for the current position.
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
