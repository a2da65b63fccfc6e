// The commands that run a game at the prompt.
#pragma once

#include <string_view>

// Bounds "sd" alone; "test" is capped by max_test_depth.
constexpr int max_sd_depth = 8;

void help_command(std::string_view line);
void go_command(std::string_view line);
void test_command(std::string_view line);
void quit_command(std::string_view line);
void sd_command(std::string_view line);
void both_command(std::string_view line);
void force_command(std::string_view line);
void white_command(std::string_view line);
void black_command(std::string_view line);
void undo_command(std::string_view line);
// Reads the FEN after the line's leading letters; when it is refused, an error is printed and no
// new record begins.
void set_position_command(std::string_view line);
void new_game(std::string_view line);
