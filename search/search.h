// Choosing a move: evaluation tables, quiescence, alpha-beta with the
// transposition table, and the iteratively deepened root search.
#pragma once

#include <array>
#include <cstdint>

#include "notation/book.h"

// The limits of the next search, set by the commands.
extern int32_t max_depth;      // plies
extern int32_t move_time;      // milliseconds
constexpr int32_t start_move_time = 33554432;
constexpr int32_t start_max_depth = 4;

// Scores are hundredths of a pawn from the side to move's point of view.
constexpr int infinite_score = 32000;
constexpr int mated_score = -30000;
constexpr int mate_threshold = 29000;
constexpr int aspiration_margin = 33;
constexpr int max_test_depth = 64;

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

extern int64_t nodes;
extern int32_t root_ply;
extern int32_t root_score;
extern int32_t iteration_depth;
extern int64_t deadline;
// A search that runs this many times its move_time is stopped where it is;
// the clock is read every few thousand nodes for it.
constexpr int stop_budgets = 6;
constexpr int64_t clock_reading_interval = 4096;  // nodes
extern int64_t stop_time;
extern int64_t next_clock_reading;  // a node count
constexpr int64_t no_clock_reading = INT64_MAX;
extern bool search_stopped;
bool out_of_time();  // reads the clock; true once stop_time has come

void build_eval_tables();
int evaluate(uint32_t key);  // from White's point of view
// The same, given the sum of the pieces' square values.
int evaluate_from(int score, uint32_t key);
int quiesce(int alpha, int beta);
int search(int depth, int alpha, int beta);
unsigned root_search(int depth_limit);
int64_t now_ms();  // the search's clock: clock_ms, a steady clock unless a test stops it
int64_t steady_clock_ms();
extern int64_t (*clock_ms)();
