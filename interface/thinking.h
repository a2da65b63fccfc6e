// The thinking line of the prompt and of xboard: "depth score time nodes",
// then the line of moves.
#pragma once

#include <cstdint>

extern int32_t show_thinking;  // thinking lines carry their line of moves ("post")

// The line of moves in pv_buffer, each in coordinate form and followed by a
// blank, printed in its own position, then "\n"; it ends before the first
// move that is not legal where it stands. Empties the buffer.
void print_line();

// A search's report as the thinking line; set as report_thinking at start-up.
void print_thinking(int depth, int score, int64_t elapsed_ms, bool whole);
