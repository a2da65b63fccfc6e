/*
 * Handlers for xboard's text commands, which act by setting global flags, passing scanned numbers
 * to the clock setters or writing a fixed reply to stdout. The feature exchange spans two of them:
 * xboard_command opens it with done=0, and protover_command sends the list that closes it with
 * done=1. Where a handler compares text, it compares the whole line, so extra words make it a
 * different line.
 */
#include "interface/xboard.h"

#include <cstdio>

#include "board/position.h"
#include "board/variant.h"
#include "interface/clock.h"
#include "interface/commands.h"
#include "interface/settings.h"
#include "interface/thinking.h"
#include "notation/book.h"
#include "notation/print.h"
#include "search/search.h"

// done=0 asks the GUI to wait beyond its usual start-up timeout until done=1 arrives. gui_letters
// changes the promotion letter that print_move_coord writes in knightmate.
void xboard_command(std::string_view)
{
    xboard_mode = 1;
    gui_letters = 1;
    std::fputs("feature done=0\n", stdout);
}

void protover_command(std::string_view line)
{
    if (line != "protover 2")
        return;
    // reuse=0 asks the GUI for a new process per game, which suits variant_command: it has no
    // branch leading back to normal chess.
    std::fputs("feature draw=1\n"
               "feature ping=1\n"
               "feature myname=\"Tovelin " TOVELIN_VERSION " by Dunmarrow\"\n"
               "feature time=1\n"
               "feature variants=\"knightmate,normal\"\n"
               "feature random=0\n"
               "feature setboard=1\n"
               "feature pause=0\n"
               "feature reuse=0\n"
               "feature memory=1\n"
               "feature done=1\n",
               stdout);
}

// A clock line without the numbers it needs changes nothing.
void st_command(std::string_view line)
{
    int seconds;
    if (scan_numbers(line, &seconds, 1) == 1)
        set_seconds_per_move(seconds);
}

void time_command(std::string_view line)
{
    int centiseconds;
    // xboard counts in hundredths of a second: "time 6000" means one minute.
    if (scan_numbers(line, &centiseconds, 1) == 1)
        set_own_clock(centiseconds);
}

void otim_command(std::string_view line)
{
    int centiseconds;
    if (scan_numbers(line, &centiseconds, 1) == 1)
        set_opponent_clock(centiseconds);
}

void level_command(std::string_view line)
{
    int numbers[3];
    if (scan_numbers(line, numbers, 3) == 3)
        set_level(numbers[0], numbers[1], numbers[2]);
}

void post_command(std::string_view) { show_thinking = 1; }

void nopost_command(std::string_view) { show_thinking = 0; }

void ping_command(std::string_view line)
{
    // The scan's result is not checked, so the zero gives a ping without a number something
    // defined to answer.
    int number = 0;
    scan_numbers(line, &number, 1);
    std::printf("pong %d\n", number);
}

void result_command(std::string_view line)
{
    struct result_line {
        std::string_view line, printed;
    };
    constexpr result_line results[] = {
        {"result 1-0", "1-0 {White Mates}\n"},
        {"result 0-1", "0-1 {Black Mates}\n"},
        {"result 1/2-1/2", "1/2-1/2 {Draw}\n"},
        {"result *", "* {Game unfinished}\n"},
    };
    for (const result_line& r : results)
        if (line == r.line)
            std::fwrite(r.printed.data(), 1, r.printed.size(), stdout);
}

void variant_command(std::string_view line)
{
    if (line != "variant knightmate") {
        std::fputs("unknown variant\n", stdout);
        return;
    }
    std::fputs("[variant = knightmate]\n", stdout);
    set_variant(1);
    // The flag and end_book go together: end_book empties the loaded records and zeroes the region
    // they used, which the transposition table takes over.
    book_allowed = 0;
    // The book's moves are normal chess moves.
    end_book();
}

void accepted_command(std::string_view line)
{
    if (line == "accepted")
        std::fputs("feature accepted\n", stdout);
}

void rejected_command(std::string_view line)
{
    if (line == "rejected")
        std::fputs("feature rejected\n", stdout);
}

void ignore_command(std::string_view) {}
