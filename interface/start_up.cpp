#include "interface/start_up.h"

#include <csignal>
#include <cstdio>
#include <cstring>

#include "board/position.h"
#include "board/setup.h"
#include "board/variant.h"
#include "interface/clock.h"
#include "interface/computer.h"
#include "interface/game_record.h"
#include "interface/settings.h"
#include "interface/thinking.h"
#include "notation/book.h"
#include "notation/print.h"
#include "search/report.h"
#include "search/search.h"

void reset_engine()
{
    // The board: rules, generator, tables and the start position.
    set_variant(0);
    random_state = initial_random_state;
    prepare_start_up();

    // The search's limits and memory.
    max_depth = start_max_depth;
    move_time = start_move_time;
    show_thinking = 1;
    report_thinking = print_thinking;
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
    begin_game_record(false);
}

namespace {

// An interrupt never ends the program or a search.
void ignore_interrupt(int signal_number) { std::signal(signal_number, ignore_interrupt); }

void print_banner()
{
    std::printf("\n"
                "%s\n"
                "In addition to normal chess this version also\n"
                "plays the Knightmate chess variant.\n"
                "\n"
                "Type 'help' for a list of commands\n"
                "\n",
                version_line);
}

}  // namespace

void start_run(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    reset_engine();
    print_banner();
    std::signal(SIGINT, ignore_interrupt);
    // The last argument decides.
    for (int i = 1; i < argc; ++i)
        book_enabled = std::strcmp(argv[i], "-book") == 0;
}
