// The thinking line of UCI: "info depth D score cp S time T nodes N nps X pv ...".
#pragma once

#include <cstdint>

// A search's report as an info line; report_thinking in UCI mode.
void print_uci_info(int depth, int score, int64_t elapsed_ms, bool whole);
// A new search: the line shown by the last one is not its own.
void forget_shown_line();
// "cp S", or "mate N" in moves (negative when the mover is mated).
void print_uci_score(int score);
