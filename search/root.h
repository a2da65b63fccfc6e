// The iteratively deepened root search, its limits and its clock.
#pragma once

#include <cstdint>

// The limits of the next search, set by the commands.
extern int32_t max_depth;      // plies
extern int32_t move_time;      // milliseconds
constexpr int32_t start_move_time = 33554432;
constexpr int32_t start_max_depth = 4;
constexpr int max_test_depth = 64;
constexpr int aspiration_margin = 33;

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

unsigned root_search(int depth_limit);
int64_t now_ms();  // the search's clock: clock_ms, a steady clock unless a test stops it
int64_t steady_clock_ms();
extern int64_t (*clock_ms)();
