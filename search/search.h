// Choosing a move. This header gathers the search's pieces (the evaluation
// and its tables, quiescence, the root search) and declares the full-width
// alpha-beta search with its transposition table and line of moves.
#pragma once

#include <array>
#include <cstdint>

#include "notation/book.h"
#include "search/eval_tables.h"
#include "search/evaluate.h"
#include "search/quiesce.h"
#include "search/root.h"

extern int64_t nodes;  // searched since the root search began

// Scores are hundredths of a pawn from the side to move's point of view.
constexpr int infinite_score = 32000;
constexpr int mated_score = -30000;
constexpr int mate_threshold = 29000;

// The transposition table lives in the region that the opening book uses
// while it is loaded.
struct tt_entry {
    uint16_t check;  // low 16 bits of the key; the slot is the upper 16
    uint16_t move;
    int16_t score;
    int8_t bound;  // +1 lower bound, 0 exact, -1 upper bound
    int8_t depth;
};
static_assert(sizeof(tt_entry) == region_record_bytes);
constexpr int tt_slots = 65536;  // keys >> 16 reach no further
inline tt_entry& tt_slot(uint32_t key) { return reinterpret_cast<tt_entry*>(shared_region)[key >> 16]; }
void clear_trans_table();
// What every search of the computer's move starts from: the book ended,
// an empty table and fresh history counters.
void clear_search_memory();

constexpr int pv_size = 128;
extern std::array<uint16_t, pv_size> pv_buffer;
extern int pv_top;
void append_to_pv(unsigned move);

int search(int depth, int alpha, int beta);
