// Reading text lines, for the command loop and the book alike.
#pragma once

#include <cstdio>

constexpr int line_size = 128;  // at most 127 characters are kept
constexpr int max_read_errors = 100;

// Reads one line into `buffer` and gives its length, or -1 at end of input.
// A read error prints "error: ..." and reading goes on; `error_limit`
// errors in a row end the input.
int read_line(char* buffer, std::FILE* stream, int error_limit = max_read_errors);

// A line built one character at a time, by the rules every reader keeps: a
// NUL ends its text, a CR before the newline is dropped, characters past the
// room are dropped.
struct line_state {
    int count = 0;
    bool ended = false;         // a NUL was read
    bool kept_cr_last = false;  // the character just read was a CR, and it was kept
};
// Adds `c` to `buffer`, which has room for `size` - 1 characters; true when
// `c` ended the line.
bool add_line_char(line_state& line, char* buffer, int size, int c);
