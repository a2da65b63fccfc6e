// Turning the clock commands into the next search's budget.
#pragma once

#include <cstdint>

constexpr int32_t clock_depth = 32;  // the depth limit once a clock decides

extern int32_t opponent_time;  // milliseconds, on the one-sixtieth rule
extern int32_t increment;      // the level's increment in seconds, times 3000

// Each takes the numbers of its command; the arithmetic is 64-bit and the
// budget is held within 0 .. 2^31 - 1 milliseconds.
void set_seconds_per_move(int32_t seconds);
void set_own_clock(int32_t centiseconds);
void set_opponent_clock(int32_t centiseconds);
void set_level(int32_t moves, int32_t base, int32_t increment_seconds);
