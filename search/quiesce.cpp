#include "search/quiesce.h"

#include <cstdlib>

#include "board/attacks.h"
#include "board/move_order.h"
#include "board/movegen.h"
#include "board/position.h"
#include "search/search.h"

namespace {

// The captures of a node that did not stand pat, from `best`, its own
// score. Apart, so that the many nodes that stand pat save no registers
// for it.
[[gnu::noinline]] int quiesce_moves(int alpha, int beta, int best)
{
    const int mark = move_sp;
    generate_moves(quiescence_min_score);
    int picked = 0;
    unsigned move;
    while (make_next_move(mark, picked, move)) {
        const int value = -quiesce(-beta, -alpha);
        unmake_move();
        if (search_stopped) {
            move_sp = mark;
            return 0;  // the caller drops what a stopped node returns
        }
        if (value > best) {
            best = value;
            if (value > alpha) {
                alpha = value;
                if (value >= beta) {
                    move_sp = mark;
                    break;
                }
            }
        }
    }
    return best;
}

}  // namespace

int quiesce(int alpha, int beta)
{
    if (++nodes >= next_clock_reading && out_of_time())
        return 0;
    const uint32_t key = current_key();  // no repetition is looked for below the full-width search
#ifdef TOVELIN_CHECKS
    if (key != compute_hash() || board_value != sum_board_value() || !attack_sets_current(true))
        std::abort();
#endif
    int best = evaluate_from(board_value, key);
    if (ply & 1)
        best = -best;
    // Stand pat. The bound on the line length never binds in a real game:
    // every quiescence move captures, promotes or castles.
    if (best >= beta || ply >= hash_history_size - 1)
        return best;
    return quiesce_moves(alpha, beta, best);
}
