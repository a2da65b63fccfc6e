#include "notation/book.h"

int32_t book_size;

// Reading book.txt comes with the book itself; until then no game has one.
void load_book(const char*) { book_size = 0; }

unsigned book_lookup() { return 0; }
