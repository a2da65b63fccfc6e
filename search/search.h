// Choosing a move: evaluation tables, quiescence, alpha-beta with the
// transposition table, and the iteratively deepened root search.
#pragma once

#include <array>
#include <cstdint>

// Scores are hundredths of a pawn from the side to move's point of view.
constexpr int infinite_score = 32000;
constexpr int mated_score = -30000;
constexpr int mate_threshold = 29000;
constexpr int aspiration_margin = 33;
constexpr int max_test_depth = 64;
constexpr int lifted_moves = 2;  // tried before a node sorts its list

// The transposition table lives in the region that the opening book uses
// while it is loaded.
struct tt_entry {
    uint16_t check;  // low 16 bits of the key; the slot is the upper 16
    uint16_t move;
    int16_t score;
    int8_t bound;  // +1 lower bound, 0 exact, -1 upper bound
    int8_t depth;
};
struct book_entry {
    uint32_t hash;
    uint16_t move;
    uint16_t count;
};
union region_record {
    tt_entry tt;
    book_entry book;
};
static_assert(sizeof(region_record) == 8);
constexpr int region_records = 8000000;
constexpr int tt_slots = 65536;  // keys >> 16 reach no further
extern std::array<region_record, region_records> shared_region;
void clear_trans_table();

constexpr int pv_size = 128;
extern std::array<uint16_t, pv_size> pv_buffer;
extern int pv_top;
void append_to_pv(unsigned move);

extern int64_t nodes;
extern int32_t root_ply;
extern int32_t root_score;
extern int32_t iteration_depth;
extern int64_t deadline;

extern std::array<std::array<int32_t, 64>, 12> piece_square_value;

// Makes the next legal move of the list [mark, move_sp) in the order of
// compare_moves, highest first, and pops it; false when none is left. Most
// nodes are cut off after a move or two, so the first moves are picked one
// by one and the rest of the list is sorted only when more are needed.
// On true the attack tables describe the position after the move.
bool make_next_move(int mark, int& picked, unsigned& move);

void build_eval_tables();
int evaluate(uint32_t key);  // from White's point of view
int quiesce(int alpha, int beta);
int search(int depth, int alpha, int beta);
unsigned root_search(int depth_limit);
int64_t now_ms();
