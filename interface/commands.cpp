/*
 * Turns an input line into an action: dispatch_line isolates the first word, find_command looks it
 * up in the table, and the row's handler gets the whole line. A word that matches no name falls
 * through to the nameless last row, whose handler tries the line as a move. Handlers that need
 * numbers can read them from the same line with scan_numbers.
 */
#include "interface/commands.h"

#include <climits>
#include <cstdio>

#include "board/position.h"
#include "board/text.h"
#include "interface/board_display.h"
#include "interface/computer.h"
#include "interface/game_control.h"
#include "interface/game_record.h"
#include "interface/pgn.h"
#include "interface/xboard.h"
#include "notation/parse.h"
#include "notation/print.h"

// Searched from the top, so the first row with a given name wins. The row with the null name ends
// the search and has to stay last: a row below it would never be found.
const command_row command_table[] = {
    {"help", help_command, "show this list of commands"},
    {"ls", list_moves, "list moves"},
    {"list", list_moves, "list moves"},
    {"new", new_game, "new game"},
    {"go", go_command, "computer starts playing"},
    {"test", test_command, "search (depth)"},
    {"quit", quit_command, "leave chess program"},
    {"sd", sd_command, "set maximum search depth (plies)"},
    {"both", both_command, "computer plays both sides"},
    {"force", force_command, "computer plays neither side"},
    {"white", white_command, "white to move, computer plays black"},
    {"black", black_command, "black to move, computer plays white"},
    {"undo", undo_command, "undo move"},
    // Never reached by a command: the row above answers "quit"; "help" lists both.
    {"quit", quit_command, "leave chess program"},
    {"xboard", xboard_command, "switch to xboard mode"},
    {"fen", set_position_command, "setup new position"},
    {"setboard", set_position_command, "winboard setup new position"},
    {"st", st_command, "winboard set time"},
    {"time", time_command, "winboard your time remaining (csecs)"},
    {"otim", otim_command, "winboard opponent's remaining time (csecs)"},
    {"level", level_command, "winboard x moves in y mins"},
    {"protover", protover_command, "winboard set implemented features"},
    {"post", post_command, "winboard show thinking output lines"},
    {"nopost", nopost_command, "winboard don't show thinking output lines"},
    {"ping", ping_command, "winboard ping-pong command"},
    {"result", result_command, "winboard show final result"},
    {"variant", variant_command, "winboard set chess variant"},
    {"hard", ignore_command, "winboard ponder on (not implemented)"},
    {"easy", ignore_command, "winboard ponder off"},
    {"?", ignore_command, "winboard move now (not implemented)"},
    {"random", ignore_command, "winboard add random eval (not implemented)"},
    {"accepted", accepted_command, "winboard accepted command"},
    {"rejected", rejected_command, "winboard rejected command"},
    {"computer", ignore_command, "winboard recognise computer opponent"},
    {"memory", ignore_command, "winboard memory command (not fully functional yet)"},
    {".", ignore_command, ""},
    {"board", board_command, "show the board, its FEN and the side to move"},
    {"pgn", pgn_command, "show the game since the last setup in PGN"},
    {nullptr, enter_move, "enter moves in algebraic notation"},
};

// Does not fail: an unknown word yields the enter_move row. The comparison is exact, so case
// matters.
const command_row& find_command(std::string_view word)
{
    const command_row* row = command_table;
    // The null test comes first, since a null name cannot be compared with a string.
    while (row->name && word != row->name)
        ++row;
    return *row;
}

// False means only that the line was blank; a line whose handler reports an error still returns
// true.
bool dispatch_line(std::string_view line)
{
    size_t start = 0;
    while (start < line.size() && is_blank(line[start]))
        ++start;
    if (start == line.size())
        return false;
    size_t end = start;
    while (end < line.size() && !is_blank(line[end]))
        ++end;
    // The handler gets the line uncut, leading blanks and command word included, which is why
    // scan_numbers skips a word first.
    find_command(line.substr(start, end - start)).handler(line);
    return true;
}

void enter_move(std::string_view line)
{
    int consumed = 0;
    const unsigned move = parse_move(line, consumed);
    if (!move) {
        // A string_view need not end in a zero byte, so the length is passed along.
        std::printf("no such move or command: %.*s\n", static_cast<int>(line.size()), line.data());
        return;
    }
    // Asked only once the move is known to be valid, and before it is played, because the game's
    // history arrays have fixed room.
    if (!game_has_room()) {
        std::fputs("error: game too long\n", stdout);
        return;
    }
    play_game_move(move, false);
}

// Reads up to `count` numbers after the first word, as "%*s %d %d ..." does;
// a number out of the 32-bit range is held at the nearest end of it.
int scan_numbers(std::string_view line, int* values, int count)
{
    size_t i = 0;
    while (i < line.size() && is_blank(line[i]))
        ++i;
    if (i == line.size())
        return 0;
    while (i < line.size() && !is_blank(line[i]))
        ++i;
    // Counts the numbers stored; entries of values from this index on are left as the caller set
    // them.
    int read = 0;
    while (read < count) {
        while (i < line.size() && is_blank(line[i]))
            ++i;
        bool negative = false;
        if (i < line.size() && (line[i] == '+' || line[i] == '-'))
            negative = line[i++] == '-';
        // Anything but a digit here ends the reading, a lone sign too. "level 40 5:30 0" gives 40
        // and 5 and returns 2, as the colon stops it. No blank is needed between numbers: "12-3"
        // reads as 12 and -3.
        if (i >= line.size() || line[i] < '0' || line[i] > '9')
            break;
        long long value = 0;
        // Digits past the limit are still consumed but no longer added, so value cannot overflow
        // and the rest is not taken for another number. 99999999999 stops growing at 9999999999
        // and is then held at 2147483647.
        for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
            if (value <= INT_MAX)
                value = value * 10 + (line[i] - '0');
        if (negative)
            value = -value;
        if (value > INT_MAX)
            value = INT_MAX;
        if (value < INT_MIN)
            value = INT_MIN;
        values[read++] = static_cast<int>(value);
    }
    return read;
}
