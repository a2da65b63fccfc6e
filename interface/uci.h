// The UCI protocol: the mode that "uci" switches to for the rest of the run.
#pragma once

#include <cstdint>
#include <string_view>

extern int32_t uci_mode;  // set by "uci"; the search then listens to its input

// Whether the line's first word is "uci".
bool is_uci_switch(std::string_view line);
// The hand-shake, then UCI's commands until the input ends.
void run_uci();
// One line of UCI input.
void uci_line(std::string_view line);
