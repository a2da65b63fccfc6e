#include "interface/clock.h"

#include <algorithm>
#include <climits>

#include "board/position.h"
#include "search/search.h"

int32_t opponent_time;
int32_t increment;

namespace {

constexpr int32_t panic_centiseconds = 5000;  // under 50 seconds left
constexpr int32_t growth_ply = 20;            // from the eleventh move on

int32_t held(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

void set_budget(int64_t milliseconds)
{
    move_time = static_cast<int32_t>(std::clamp<int64_t>(milliseconds, 0, INT_MAX));
    max_depth = clock_depth;
}

}  // namespace

void set_seconds_per_move(int32_t seconds) { set_budget(int64_t{seconds} * 1000); }

void set_own_clock(int32_t centiseconds)
{
    const int64_t t = centiseconds;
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

void set_level(int32_t, int32_t base, int32_t increment_seconds)
{
    increment = increment_seconds > 0 ? held(int64_t{increment_seconds} * 3000) : increment_seconds;
    set_budget(int64_t{base} * 10 / 60);
}
