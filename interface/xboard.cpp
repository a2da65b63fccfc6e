#include "interface/xboard.h"

#include <cstdio>

#include "board/position.h"
#include "board/text.h"
#include "board/variant.h"
#include "interface/clock.h"
#include "interface/commands.h"
#include "interface/settings.h"
#include "interface/thinking.h"
#include "notation/book.h"
#include "notation/print.h"
#include "search/search.h"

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
    if (scan_numbers(line, &centiseconds, 1) == 1)
        set_own_clock(centiseconds);
}

void otim_command(std::string_view line)
{
    int centiseconds;
    if (scan_numbers(line, &centiseconds, 1) == 1)
        set_opponent_clock(centiseconds);
}

namespace {

bool field_ends(std::string_view line, size_t i) { return i == line.size() || is_blank(line[i]); }

// Past a `mark` with a digit after it, as in "0:30" and "0.5".
bool skip_mark(std::string_view line, size_t& i, char mark)
{
    if (i + 1 >= line.size() || line[i] != mark || !is_digit(line[i + 1]))
        return false;
    ++i;
    return true;
}

}  // namespace

// "level MOVES BASE INC" in the protocol's forms: BASE in whole minutes or
// as MIN:SEC, INC in seconds with a decimal fraction if any.
void level_command(std::string_view line)
{
    size_t i = skip_blanks(line, after_first_word(line));
    int moves, minutes, seconds = 0, whole_seconds, milliseconds = 0;
    if (!read_number(line, i, moves) || !field_ends(line, i))
        return;
    i = skip_blanks(line, i);
    const bool base_negative = i < line.size() && line[i] == '-';
    if (!read_number(line, i, minutes))
        return;
    if (skip_mark(line, i, ':'))
        read_number(line, i, seconds);
    if (!field_ends(line, i))
        return;
    i = skip_blanks(line, i);
    const bool increment_negative = i < line.size() && line[i] == '-';
    if (!read_number(line, i, whole_seconds))
        return;
    if (skip_mark(line, i, '.'))
        for (int scale = 100; i < line.size() && is_digit(line[i]); ++i, scale /= 10)
            milliseconds += (line[i] - '0') * scale;  // digits past the third drop
    if (!field_ends(line, i))
        return;
    const int64_t base_seconds = int64_t{minutes} * 60 + (base_negative ? -seconds : seconds);
    const int64_t increment_ms = int64_t{whole_seconds} * 1000 + (increment_negative ? -milliseconds : milliseconds);
    set_level(moves, base_seconds, increment_ms);
}

void post_command(std::string_view) { show_thinking = 1; }

void nopost_command(std::string_view) { show_thinking = 0; }

void ping_command(std::string_view line)
{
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
