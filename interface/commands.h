// The command table, the line reader and the dispatch of one input line.
#pragma once

#include <cstddef>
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

// The pieces scan_numbers reads with, for commands with other forms.
size_t after_first_word(std::string_view line);  // the index past it
size_t skip_blanks(std::string_view line, size_t i);
// "[+-]DIGITS" at `i`, moving `i` past it; false, and `i` unmoved, when no
// digit comes there. A number out of the 32-bit range is held at the
// nearest end of it.
bool read_number(std::string_view line, size_t& i, int& value);
