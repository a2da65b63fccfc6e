/*
 * Handlers for the commands typed at the prompt, working on shared state: ply, the computer_plays
 * flags, max_depth and the game record. Setting a flag here makes no move; computer_move_loop
 * plays for as long as the flag of the side to move is set. Handlers that set up a position do so
 * first and call begin_game_record afterwards, because the record copies the FEN and ply it finds.
 */
#include "interface/game_control.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "board/attacks.h"
#include "board/position.h"
#include "board/setup.h"
#include "interface/clock.h"
#include "interface/commands.h"
#include "interface/game_record.h"
#include "interface/settings.h"
#include "notation/book.h"
#include "search/search.h"

void help_command(std::string_view)
{
    std::fputs("commands are:\n", stdout);
    // The closing row is printed too, with a blank name and its help text, before the loop stops.
    for (const command_row* row = command_table;; ++row) {
        std::printf("%-8s - %s\n", row->name ? row->name : "", row->help);
        if (!row->name)
            break;
    }
}

void go_command(std::string_view)
{
    computer_plays[ply & 1] = 1;
    computer_plays[(ply & 1) ^ 1] = 0;
}

void test_command(std::string_view line)
{
    int depth = max_depth;
    scan_numbers(line, &depth, 1);
    // The move found is dropped, so the game does not advance.
    root_search(std::min(depth, max_test_depth));
}

void quit_command(std::string_view) { std::exit(0); }

void sd_command(std::string_view line)
{
    // The number is read straight into max_depth and then brought into range: 20 becomes 8, and 0
    // becomes 1.
    if (scan_numbers(line, &max_depth, 1))
        max_depth = std::clamp(max_depth, 1, max_sd_depth);
    std::printf("maximum search depth is %d plies\n", max_depth);
}

void both_command(std::string_view) { computer_plays[0] = computer_plays[1] = 1; }

void force_command(std::string_view) { computer_plays[0] = computer_plays[1] = 0; }

namespace {

// `side` is to move and the computer plays the other side. The en-passant
// right belonged to the move just played; the side to move changes under it.
// A hand-over that would let `side` take the other K is refused.
void hand_move_to(int side)
{
    // ply is changed only for the test and put back, so a refused hand-over leaves ply and the
    // computer_plays flags as they were.
    const int32_t saved_ply = ply;
    ply = side;
    compute_attack_counts();
    const bool takes_king = mover_in_check();
    ply = saved_ply;
    if (takes_king) {
        std::fputs("error: the side not to move would be in check\n", stdout);
        return;
    }
    computer_plays[side] = 0;
    computer_plays[side ^ 1] = 1;
    ply = side;
    position.ep_square = 0;
    reset_stacks();
    begin_game_record(true);
}

}  // namespace

void white_command(std::string_view) { hand_move_to(0); }

void black_command(std::string_view) { hand_move_to(1); }

void undo_command(std::string_view)
{
    // Both flags are cleared, or the computer could answer at once from the position just
    // restored.
    if (undo_sp > 0) {
        take_back_game_move();
        computer_plays[0] = computer_plays[1] = 0;
    } else {
        std::fputs("cannot undo move\n", stdout);
    }
}

void set_position_command(std::string_view line)
{
    size_t i = 0;
    // Only letters are skipped, so the blank after the command word stays in the text given to
    // read_fen.
    while (i < line.size() && ((line[i] >= 'a' && line[i] <= 'z') || (line[i] >= 'A' && line[i] <= 'Z')))
        ++i;
    if (read_fen(line.substr(i)))
        begin_game_record(true);
    else
        std::fputs("fen error\n\n", stdout);
}

void new_game(std::string_view)
{
    set_up_new_game();
    forget_own_clock();
    if (book_enabled && book_allowed)
        load_book("book.txt");
    computer_plays[0] = 0;
    computer_plays[1] = 1;
    begin_game_record(false);
    reseed_random();
}
