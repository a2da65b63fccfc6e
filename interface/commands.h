// The command table, the line reader and the dispatch of one input line.
#pragma once

#include <string_view>

#include "notation/lines.h"

using command_handler = void (*)(std::string_view line);

struct command_row {
    const char* name;  // nullptr in the closing row
    command_handler handler;
    const char* help;
};

extern const command_row command_table[];

const command_row& find_command(std::string_view word);
bool dispatch_line(std::string_view line);  // false: the line held no word
void enter_move(std::string_view line);
int scan_numbers(std::string_view line, int* values, int count);
