#include "notation/book.h"

#include <cstring>

alignas(8) unsigned char shared_region[region_records * region_record_bytes];
int32_t book_size;

namespace {

int32_t records_written;  // since the region was last zeroed

}  // namespace

void end_book()
{
    if (records_written)
        std::memset(shared_region, 0, static_cast<size_t>(records_written) * region_record_bytes);
    records_written = 0;
    book_size = 0;
}

// Reading book.txt comes with the book itself; until then no game has one.
void load_book(const char*) { book_size = 0; }

unsigned book_lookup() { return 0; }
