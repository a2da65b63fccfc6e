// libFuzzer target: arbitrary bytes as book.txt, loaded and then consulted
// in the start position and along the moves the book gives.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "board/attacks.h"
#include "board/movegen.h"
#include "board/position.h"
#include "interface/start_up.h"
#include "notation/book.h"
#include "search/search.h"

namespace {

std::string book_path;
constexpr int book_plies = 4;  // lookups along the book's own line
// Inputs of odd length are loaded into a small book, so that a load fills it
// and merges as it goes, as a full region would.
constexpr int32_t small_capacity = 24;

// The records are sorted and merged: each (position, move) once, counted.
bool is_compact()
{
    const book_entry* const records = book_records();
    for (int32_t i = 0; i < book_size; ++i)
        if (records[i].count == 0 || (i > 0 && compare_book_entries(records[i - 1], records[i]) >= 0))
            return false;
    return book_size <= book_capacity;
}

// What the table finds once the book has ended: nothing but zeros.
const unsigned char zero_table[sizeof(tt_entry) * tt_slots] = {};
bool table_is_clear() { return std::memcmp(shared_region, zero_table, sizeof zero_table) == 0; }

// Whether `move` is one of the legal moves of the side to move.
bool is_legal(unsigned move)
{
    compute_all_attacks();
    const int mark = move_sp;
    generate_moves(0);
    bool found = false;
    for (int i = mark; i < move_sp; ++i)
        found = found || (move_stack[i].move == move && !leaves_king_attacked(move));
    move_sp = mark;
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // book_lookup prints the moves it finds; they are not looked at.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    book_path = "/tmp/tovelin-book-fuzz-" + std::to_string(getpid()) + ".txt";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    reset_engine();
    clear_search_memory();

    std::FILE* file = std::fopen(book_path.c_str(), "wb");
    if (!file)
        return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) {
        std::remove(book_path.c_str());
        return 0;
    }

    // Loading plays every line from the start position and takes it back.
    const position_record before = position;
    const int32_t before_ply = ply, before_undo_sp = undo_sp;
    book_capacity = size % 2 ? small_capacity : region_records;
    load_book(book_path.c_str());
    std::remove(book_path.c_str());  // none is left behind when the fuzzer is stopped
    if (std::memcmp(&before, &position, sizeof position) != 0 || ply != before_ply || undo_sp != before_undo_sp ||
        !is_compact())
        std::abort();
    // Twice in the start position (a lookup draws from the generator and
    // must leave the position alone), then along the line it gives.
    book_lookup();
    for (int i = 0; i < book_plies; ++i) {
        const unsigned move = book_lookup();
        if (!move)
            break;
        if (!is_legal(move))
            std::abort();  // the book's move must be playable here
        make_move(move);
        hash_history[ply] = compute_hash();
    }
    clear_search_memory();
    book_capacity = region_records;
    if (!table_is_clear())
        std::abort();
    return 0;
}
