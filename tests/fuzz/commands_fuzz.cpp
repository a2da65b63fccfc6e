// libFuzzer target: arbitrary bytes as the lines of a session, run through
// the command loop in-process, as one pass of tovelin.cpp's loop per line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <unistd.h>

#include "board/position.h"
#include "board/text.h"
#include "interface/commands.h"
#include "interface/computer.h"
#include "interface/settings.h"
#include "interface/start_up.h"
#include "search/search.h"

namespace {

// The limits that keep one input quick. The search stops between its
// iterations, or in the full-width search past stop_budgets times its time
// (never in the capture search), so the depth and the time of the next
// search are held small after every line (a clock line or "sd" may have
// raised them). The search's
// clock is one that moves a millisecond at each reading, so that an input
// searches alike on every run, however loaded the machine: with 3 ms a
// search reaches depth 2 (it reads the clock at its start and twice after
// each iteration); with less, a clock line's budget stops it after depth 1.
constexpr int32_t fuzz_max_depth = 2;
constexpr int32_t fuzz_move_time = 3;  // milliseconds of that clock
int64_t fuzz_clock_now;
int64_t fuzz_clock() { return ++fuzz_clock_now; }
constexpr int fuzz_test_depth = 3;

// The known limit of the engine: the capture search has no depth limit and
// tries every promotion, and no clock stops it, so a board crowded
// with pieces that can take one another, or with pawns about to promote, can
// make even a depth-1 search run for minutes. Games do not reach such
// positions; "fen" and "setboard" reach them at once. Measured in this build
// ("test 1" then "test 2"): 2 such pawns a side with all the pieces, 6 s;
// 8 queens a side, 7 s; 15 rooks a side, over a minute. An input stops at the
// first line after which a side has more of a kind of piece than the start
// position plus one promotion, or more than 2 pawns in all stand one step
// from promotion (white on the 7th rank, black on the 2nd).
constexpr int max_promoting_pawns = 2;
constexpr int max_pieces_of_kind[black_offset + 1] = {0, 1, 2, 3, 3, 3, 8};  // by white code

bool beyond_known_limit()
{
    int pieces[black_offset * 2 + 1] = {};
    int promoting_pawns = 0;
    for (int square = 0; square < square_count; ++square) {
        const int code = board[square];
        ++pieces[code];
        promoting_pawns += (code == white_pawn && rank_of(square) == 6) ||
                           (code == black_pawn && rank_of(square) == 1);
    }
    for (int code = white_queen; code <= white_knight; ++code)
        if (pieces[code] > max_pieces_of_kind[code] || pieces[code + black_offset] > max_pieces_of_kind[code])
            return true;
    return promoting_pawns > max_promoting_pawns;
}

// Whether the line is run at all.
bool runs(std::string_view line)
{
    const std::string_view word = first_word(line);
    // "quit" ends the process with std::exit, which would end the fuzzer.
    if (word == "quit")
        return false;
    // "test N" searches to N plies whatever "sd" says.
    int depth;
    if (word == "test" && scan_numbers(line, &depth, 1) == 1 && depth > fuzz_test_depth)
        return false;
    return true;
}

// What every line must leave: the game record holds the key of the position
// on the board, the kept key agrees with it, and the game is within its
// room. (The kept board value may lag after an undo: each search sums it
// afresh at its root, and checks it under TOVELIN_CHECKS.)
void check_game_state()
{
    const uint32_t key = compute_hash();
    if (ply < 0 || ply > game_ply_limit || undo_sp < 0 || undo_sp > undo_game_room || hash_history[ply] != key ||
        current_key() != key)
        std::abort();
}

}  // namespace

// An input whose first line is "-book" runs as "tovelin -book" started in a
// folder with a small book.txt (TOVELIN_BOOK_DIR), so that "new" loads it.
// The working directory is changed for that input only: libFuzzer names its
// corpus and artifact paths from its own.
constexpr std::string_view book_option = "-book";

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // What the engine prints is not looked at; writing it costs time.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    reset_engine();
    clear_search_memory();
    clock_ms = fuzz_clock;
    fuzz_clock_now = 0;
    max_depth = std::min(max_depth, fuzz_max_depth);
    move_time = std::min(move_time, fuzz_move_time);
    if (size == 0)
        return 0;  // fmemopen refuses an empty buffer

    // The real reader splits the bytes into lines.
    std::FILE* input = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (!input)
        return 0;
    char line[line_size];
    int length = read_line(line, input);
    char saved_directory[4096];
    const bool in_book_folder = length >= 0 && std::string_view(line, static_cast<size_t>(length)) == book_option &&
                                getcwd(saved_directory, sizeof saved_directory) && chdir(TOVELIN_BOOK_DIR) == 0;
    if (in_book_folder) {
        book_enabled = 1;
        length = read_line(line, input);
    }
    for (; length >= 0; length = read_line(line, input)) {
        const std::string_view text(line, static_cast<size_t>(length));
        if (!runs(text))
            continue;
        const bool had_word = dispatch_line(text);
        max_depth = std::min(max_depth, fuzz_max_depth);
        move_time = std::min(move_time, fuzz_move_time);
        if (beyond_known_limit())
            break;
        if (had_word)
            computer_move_loop();
        check_game_state();
    }
    std::fclose(input);
    if (in_book_folder && chdir(saved_directory) != 0)
        std::abort();
    return 0;
}
