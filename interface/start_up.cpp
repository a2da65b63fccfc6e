#include "interface/start_up.h"

#include "board/position.h"
#include "board/setup.h"
#include "interface/clock.h"
#include "interface/computer.h"
#include "interface/settings.h"
#include "notation/book.h"
#include "notation/print.h"
#include "search/search.h"

void reset_engine()
{
    // The board: rules, generator, tables and the start position.
    knightmate = 0;
    random_state = initial_random_state;
    prepare_start_up();

    // The search's limits and memory.
    max_depth = start_max_depth;
    move_time = start_move_time;
    show_thinking = 1;
    root_score = 0;
    resign_count = 0;

    // The game, the clocks and the protocol.
    opponent_time = 0;
    increment = 0;
    xboard_mode = 0;
    gui_letters = 0;
    book_enabled = 0;
    book_allowed = 1;
    computer_plays[0] = computer_plays[1] = 0;
}
