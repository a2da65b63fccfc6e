// What a search shows of its progress. The search says what happened; the
// interface decides how it reads in its protocol.
#pragma once

#include <cstdint>

// After an iteration: its depth, its score for the side to move and the
// milliseconds since the search began, read with `nodes` and the line of
// moves in `pv_buffer`. `whole` is false for the numbers with which a search
// ends early (its deadline or its stop), whose line is not shown.
using thinking_reporter = void (*)(int depth, int score, int64_t elapsed_ms, bool whole);
extern thinking_reporter report_thinking;  // a search left without one shows nothing
