// Reading text lines, for the command loop and the book alike.
#pragma once

#include <cstdio>

constexpr int line_size = 128;  // at most 127 characters are kept
constexpr int max_read_errors = 100;

// Reads one line into `buffer` and gives its length, or -1 at end of input.
// A read error prints "error: ..." and reading goes on; `error_limit`
// errors in a row end the input.
int read_line(char* buffer, std::FILE* stream, int error_limit = max_read_errors);
