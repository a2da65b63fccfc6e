// The opening book, kept in the region that later becomes the
// transposition table.
#pragma once

#include <cstddef>
#include <cstdint>

struct book_entry {
    uint32_t hash;   // compute_hash of the position the move is played in
    uint16_t move;
    uint16_t count;  // book lines that play it there
};

// The region's two lives: the book's records from a new game that loads
// the book until the book ends, then the search's transposition table.
// Both views are 8-byte records of plain bytes.
constexpr int region_records = 8000000;
constexpr size_t region_record_bytes = 8;
static_assert(sizeof(book_entry) == region_record_bytes);
alignas(8) extern unsigned char shared_region[region_records * region_record_bytes];
inline book_entry* book_records() { return reinterpret_cast<book_entry*>(shared_region); }

extern int32_t book_size;      // records in use; 0 = no book
extern int32_t book_capacity;  // records a load may hold: the region, or fewer for a test

// Ends the book for good and zeroes what it wrote, so the region holds
// nothing but zeros where the table will live.
void end_book();

void load_book(const char* file_name);
// Sorts the records and merges those of the same position and move.
void book_compact();
int compare_book_entries(const book_entry& a, const book_entry& b);
// Prints the position's book moves and draws one by weight; 0 when the
// book has none here.
unsigned book_lookup();
// The same with the line's first word and move printer of a protocol; with
// `line_without_moves` false a position the book does not know prints nothing.
unsigned book_lookup_as(const char* prefix, void (*print_move)(unsigned), bool line_without_moves);
