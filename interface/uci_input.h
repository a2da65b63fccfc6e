// UCI's input: lines long enough for a whole game's moves, read at the
// loop and, without blocking, at the search's clock readings.
#pragma once

#include <string_view>

// A position line of a game at the ply limit: 1000 moves of five letters.
constexpr int uci_line_size = 8192;
// Lines that arrive during a search and are run after it.
constexpr int kept_line_count = 16;

// The next line: the kept ones first, in order; false at end of input.
bool read_uci_line(std::string_view& line);
// Reads what has arrived without waiting (with `wait`, until a line has
// come) and answers the lines a search must hear: "isready" at once,
// "quit" by ending the run. True when "stop" or "ponderhit" came. Other
// lines are kept for read_uci_line; once kept_line_count wait, nothing more
// is read until the loop has taken them, but a wait for "stop" reads on and
// drops, with an info string, what it cannot keep.
bool heard_stop(bool wait);
// Whether the input has ended; a search that waits for "stop" waits no more.
bool input_ended();
// Forgets kept and partial lines, for a fresh run.
void reset_uci_input();
