#include "interface/uci_thinking.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "board/move_order.h"
#include "board/position.h"
#include "interface/line_of_moves.h"
#include "notation/print.h"
#include "search/search.h"

namespace {

// The line of the last report, best move first. A stopped iteration leaves
// pv_buffer half rewritten, so its report shows this line instead.
std::array<uint16_t, pv_size> shown_line;
int shown_length;

void show_best_move_alone()
{
    shown_line[0] = move_stack[0].move;
    shown_length = is_legal_move(shown_line[0]) ? 1 : 0;
}

// The root's best move heads the list; a line that does not begin with it
// (the first iteration keeps no line) gives way to the move alone.
void take_line_from_search()
{
    shown_length = legal_line_length();
    for (int i = 0; i < shown_length; ++i)
        shown_line[i] = pv_buffer[pv_top - 1 - i];
    pv_top = 0;  // read, as the thinking line reads it
    if (!shown_length || shown_line[0] != move_stack[0].move)
        show_best_move_alone();
}

void print_shown_line()
{
    if (!shown_length)
        return;
    std::fputs(" pv", stdout);
    for (int i = 0; i < shown_length; ++i) {
        std::putchar(' ');
        print_move_uci(shown_line[i]);
        make_move(shown_line[i]);
    }
    for (int i = 0; i < shown_length; ++i)
        unmake_move();
}

}  // namespace

void forget_shown_line() { shown_length = 0; }

void print_uci_score(int score)
{
    if (std::abs(score) > mate_threshold) {
        // A mate one move away scores -mated_score, and each move further one less.
        const int moves = -mated_score + 1 - std::abs(score);
        std::printf("mate %d", score > 0 ? moves : -moves);
    } else {
        std::printf("cp %d", score);
    }
}

void print_uci_info(int depth, int score, int64_t elapsed_ms, bool whole)
{
    if (whole || !search_stopped) {
        take_line_from_search();
    } else if (!shown_length || shown_line[0] != move_stack[0].move) {
        // The unfinished iteration found a new best move; its line is lost.
        show_best_move_alone();
    }
    const long long ms = elapsed_ms;
    std::printf("info depth %d score ", std::max(depth, 1));
    print_uci_score(score);
    std::printf(" time %lld nodes %lld nps %lld", ms, static_cast<long long>(nodes),
                static_cast<long long>(nodes) * 1000 / std::max(ms, 1LL));
    print_shown_line();
    std::putchar('\n');
}
