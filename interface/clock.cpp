#include "interface/clock.h"

#include <algorithm>
#include <climits>

#include "board/position.h"
#include "search/search.h"

int32_t opponent_time;
int32_t increment;
int32_t seconds_limit = no_time_limit;
int32_t clock_limit = no_time_limit;

namespace {

constexpr int32_t panic_centiseconds = 5000;  // under 50 seconds left
constexpr int32_t growth_ply = 20;            // from the eleventh move on

int32_t held(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

int32_t held_time(int64_t milliseconds) { return static_cast<int32_t>(std::clamp<int64_t>(milliseconds, 0, INT_MAX)); }

void set_budget(int64_t milliseconds)
{
    move_time = held_time(milliseconds);
    max_depth = clock_depth;
}

void update_time_limit() { time_limit = std::min(seconds_limit, clock_limit); }

}  // namespace

void forget_own_clock()
{
    clock_limit = no_time_limit;
    update_time_limit();
}

void set_seconds_per_move(int32_t seconds)
{
    set_budget(int64_t{seconds} * 1000);
    seconds_limit = move_time;
    update_time_limit();
}

void set_own_clock(int32_t centiseconds)
{
    const int64_t t = centiseconds;
    // However the budget comes out, a move leaves three quarters of the clock.
    clock_limit = held_time(t * 10 / 4);
    update_time_limit();
    if (t < panic_centiseconds) {
        set_budget((t + increment) * 10 / 100);
        return;
    }
    // A sixtieth of what is left, and more while the opponent has less.
    int64_t budget = t * 10 / 60;
    if (ply >= growth_ply && opponent_time < budget && opponent_time != 0)
        budget += budget / opponent_time;
    set_budget(budget);
}

void set_opponent_clock(int32_t centiseconds) { opponent_time = held(int64_t{centiseconds} * 10 / 60); }

void set_level(int32_t, int64_t base_seconds, int64_t increment_ms)
{
    // Three a millisecond is 3000 a second; a negative increment stays in
    // whole seconds, as read.
    increment = increment_ms > 0 ? held(increment_ms * 3) : held(increment_ms / 1000);
    seconds_limit = no_time_limit;  // a clock now, not a time per move
    update_time_limit();
    set_budget(base_seconds * 10 / 3600);  // the base in minutes, times 10 / 60
}
