// The opening book, kept in the region that later becomes the
// transposition table.
#pragma once

#include <cstdint>

extern int32_t book_size;  // records in use; 0 = no book

void load_book(const char* file_name);
unsigned book_lookup();
