#include "interface/thinking.h"

#include <cstdio>

#include "board/move_order.h"
#include "board/position.h"
#include "notation/print.h"
#include "search/search.h"

int32_t show_thinking = 1;

// The buffer can still hold moves of lines searched before, which need not
// be playable where they stand: the line ends before the first of them.
void print_line()
{
    while (pv_top > 0) {
        const unsigned move = pv_buffer[--pv_top];
        if (!is_legal_move(move))
            break;
        print_move_coord(move);
        std::putchar(' ');
        make_move(move);
    }
    pv_top = 0;
    while (ply > root_ply)
        unmake_move();
    std::putchar('\n');
}

void print_thinking(int depth, int score, int64_t elapsed_ms, bool whole)
{
    std::printf("%i %i %i %lld ", depth, score, static_cast<int>(elapsed_ms / 10),
                static_cast<long long>(nodes));
    if (whole && show_thinking)
        print_line();
}
