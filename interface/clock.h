// Turning the clock commands into the next search's budget and time limit.
#pragma once

#include <cstdint>

constexpr int32_t clock_depth = 32;  // the depth limit once a clock decides

extern int32_t opponent_time;  // milliseconds, on the one-sixtieth rule
extern int32_t increment;      // the level's increment in milliseconds, times 3
// The parts of the search's time_limit, in milliseconds, no_time_limit
// when they do not apply: the "st" time until a level line, and a quarter
// of the clock that "time" last sent since the last "new".
extern int32_t seconds_limit;
extern int32_t clock_limit;

// Each takes the numbers of its command; the arithmetic is 64-bit and the
// budget is held within 0 .. 2^31 - 1 milliseconds.
void set_seconds_per_move(int32_t seconds);
void set_own_clock(int32_t centiseconds);
void set_opponent_clock(int32_t centiseconds);
void set_level(int32_t moves, int64_t base_seconds, int64_t increment_ms);
// A new game: the clock that "time" sent belongs to the game before.
void forget_own_clock();
