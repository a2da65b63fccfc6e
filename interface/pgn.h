// "pgn": the game since the last set-up as PGN.
#pragma once

#include <string_view>

void pgn_command(std::string_view line);
