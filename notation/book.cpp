#include "notation/book.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board/movegen.h"
#include "board/position.h"
#include "board/setup.h"
#include "notation/lines.h"
#include "notation/parse.h"
#include "notation/print.h"

alignas(8) unsigned char shared_region[region_records * region_record_bytes];
int32_t book_size;
int32_t book_capacity = region_records;

namespace {

constexpr uint16_t max_count = 0xFFFF;  // counts stop there instead of wrapping
int32_t records_written;                // since the region was last zeroed

void add_record(uint32_t hash, unsigned move)
{
    if (book_size >= book_capacity)
        return;  // full of distinct records: the move is still made
    book_records()[book_size++] = {hash, static_cast<uint16_t>(move), 1};
    records_written = std::max(records_written, book_size);
    if (book_size == book_capacity)
        book_compact();
}

// Records every move of one line, from the start position, up to its first
// text that is no legal move; the position is taken back to where it was.
void read_book_line(const char* line, int length)
{
    const int start_ply = ply;
    int i = 0;
    while (i < length) {
        int consumed = 0;
        const unsigned move = parse_move(std::string_view(line + i, static_cast<size_t>(length - i)), consumed);
        if (!move)
            break;
        i += consumed;
        add_record(compute_hash(), move);
        make_move(move);
    }
    while (ply > start_ply)
        unmake_move();
}

}  // namespace

void end_book()
{
    if (records_written)
        std::memset(shared_region, 0, static_cast<size_t>(records_written) * region_record_bytes);
    records_written = 0;
    book_size = 0;
}

void load_book(const char* file_name)
{
    book_size = 0;
    std::FILE* file = std::fopen(file_name, "r");
    if (!file)
        return;  // no book.txt: no book, the search plays
    char line[line_size];
    // One read error ends the loading, so that a folder cannot loop.
    for (int length; (length = read_line(line, file, 1)) >= 0;)
        read_book_line(line, length);
    std::fclose(file);
    book_compact();
}

int compare_book_entries(const book_entry& a, const book_entry& b)
{
    if (a.hash != b.hash)
        return a.hash < b.hash ? -1 : 1;
    return static_cast<int16_t>(a.move) - static_cast<int16_t>(b.move);
}

void book_compact()
{
    book_entry* const records = book_records();
    std::sort(records, records + book_size,
              [](const book_entry& a, const book_entry& b) { return compare_book_entries(a, b) < 0; });
    int32_t write = 0;
    for (int32_t read = 0; read < book_size; ++write) {
        records[write] = records[read++];
        for (; read < book_size && records[read].hash == records[write].hash &&
               records[read].move == records[write].move;
             ++read)
            records[write].count = static_cast<uint16_t>(std::min<int>(max_count, records[write].count + records[read].count));
    }
    book_size = write;
}

unsigned book_lookup()
{
    if (!book_size)
        return 0;
    const book_entry* const records = book_records();
    const uint32_t key = compute_hash();
    int32_t lo = 0, hi = book_size;
    while (hi - lo > 1) {
        const int32_t mid = (lo + hi) / 2;
        if (key < records[mid].hash)
            hi = mid;
        else
            lo = mid;
    }

    unsigned choice = 0;
    uint32_t sum = 0;
    const char* prefix = "book:";
    for (int32_t i = lo; i >= 0 && records[i].hash == key; --i) {
        const book_entry& record = records[i];
        // A record stands for every position of its key, so castling
        // rights, the en-passant square or a colliding key can make it
        // unplayable here.
        if (!is_legal_move(record.move))
            continue;
        std::printf("%s (%d)", prefix, record.count);
        prefix = ",";
        print_move_san(record.move);
        sum += record.count;
        random_state = next_random(random_state);
        if (static_cast<uint32_t>(random_state) % sum < record.count)
            choice = record.move;
    }
    std::putchar('\n');
    return choice;
}
