// "board": the position as a diagram, its FEN and the side to move.
#pragma once

#include <string_view>

void board_command(std::string_view line);
