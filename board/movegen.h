// Pseudo-legal move generation with ordering scores, and the legality test.
#pragma once

#include <array>
#include <cstdint>

// Ordering scores: 512 per pawn of value; captures sit above every quiet move.
constexpr uint16_t capture_base_score = 5632;
constexpr uint16_t quiet_score = 5120;
constexpr uint16_t quiescence_min_score = capture_base_score;

constexpr std::array<int32_t, 13> piece_value = {0,    0,    4608, 2560, 1536, 1536, 512,
                                                 0,    4608, 2560, 1536, 1536, 512};

extern std::array<uint16_t, 4096> history;  // by from * 64 + to

void generate_moves(uint16_t minimum);
// The same moves, every one with score 0: for counting the move tree,
// which needs no order.
void generate_unscored_moves();
int leaves_king_attacked(unsigned move);

// The legal moves of the side to move, generated above move_sp from the
// attack counts that this computes itself, in the order of generation: their
// number, with the moves in [the old move_sp, move_sp). The caller sets
// move_sp back when done.
int generate_legal_moves();
// Whether the side to move has a legal move; move_sp is left as found.
bool has_legal_move();
// Whether `move` is one of the legal moves of the side to move, for a move
// word that comes from elsewhere than this position's generation (the book,
// a line of moves); move_sp is left as found.
bool is_legal_move(unsigned move);
