// How long a move may take under a UCI clock.
#pragma once

#include <cstdint>

// Milliseconds from the search's start: no iteration starts after `soft`,
// and the search is stopped at `hard`.
struct move_limits {
    int64_t soft, hard;
};

// What is held back of the mover's clock for the move's way to the GUI.
constexpr int64_t transfer_margin_ms = 50;
// What each move costs the clock beyond the search: reading, answering and
// the GUI's own round trip, which an adapter between the two lengthens (about
// 50 ms a move, seen through polyglot on a loaded machine). Held back for
// every move still to play before the time comes back.
constexpr int64_t move_overhead_ms = 60;
// The moves a game without a control count is taken to have left.
constexpr int32_t assumed_moves_to_go = 30;
// A count beyond this is read as this one.
constexpr int32_t max_moves_to_go = 40;

// `remaining` and `increment` are the mover's, in milliseconds;
// `moves_to_go` 0 when the GUI sends none.
move_limits clock_limits(int64_t remaining, int64_t increment, int32_t moves_to_go);
