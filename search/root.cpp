#include "search/root.h"

#include <chrono>
#include <climits>
#include <utility>

#include "board/move_order.h"
#include "board/movegen.h"
#include "board/position.h"
#include "search/report.h"
#include "search/search.h"

int32_t max_depth = start_max_depth;
int32_t move_time = start_move_time;
int32_t root_ply;
int32_t root_score;
int32_t iteration_depth;
int64_t deadline;
int64_t stop_time;
int64_t next_clock_reading = no_clock_reading;
bool search_stopped;

namespace {

constexpr int subtree_mantissa = 2048;

// A five-bit exponent above an eleven-bit mantissa, complemented so that an
// ascending sort puts the larger subtrees first.
uint16_t subtree_order(int64_t subtree_nodes)
{
    uint32_t n = static_cast<uint32_t>(subtree_nodes), e = 0;
    while (n >= subtree_mantissa) {
        n >>= 1;
        e += subtree_mantissa;
    }
    return static_cast<uint16_t>(~(e + n));
}

void report_nothing(int, int, int64_t, bool) {}

// One iteration over the root moves, in the window alpha..beta, the best
// first: its best score, or INT_MIN when no move was searched to the end.
// A move that fails high, or a first move that fails low, is searched again
// with the full window. The best move found so far goes into `best_move`.
int search_root_moves(int alpha, int beta, unsigned& best_move)
{
    int best = INT_MIN;
    int64_t start_count = nodes;
    for (int i = 0; i < move_sp;) {
        const unsigned move = move_stack[i].move;
        if (!make_if_legal(move)) {
            move_stack[i] = move_stack[--move_sp];
            continue;
        }
        hash_history[ply] = current_key();
        int value;
        if (iteration_depth - 1 > 0) {
            value = -search(iteration_depth - 1, -beta, -alpha);
        } else {
            pv_top = 0;
            value = -quiesce(-beta, -alpha);
        }
        unmake_move();
        if (search_stopped)
            break;
        if (value >= beta || (value <= alpha && i == 0)) {
            alpha = -infinite_score;
            beta = infinite_score;
            continue;
        }
        move_stack[i].score = subtree_order(nodes - start_count);
        start_count = nodes;
        if (value > best) {
            best = value;
            alpha = value;
            beta = value + 1;
            best_move = move;
            std::swap(move_stack[i], move_stack[0]);
            append_to_pv(move);
        }
        ++i;
    }
    return best;
}

// The iterations, from depth 1 on, until the stop, a single legal move, the
// deadline or the depth limit ends them.
unsigned deepen(int depth_limit, int64_t start)
{
    unsigned best_move = 0;
    int finished_score = 0;  // the last whole iteration's
    int alpha = -infinite_score, beta = infinite_score;
    int score;
    for (;;) {
        const int best = search_root_moves(alpha, beta, best_move);
        if (search_stopped) {
            // What the unfinished iteration searched to the end still counts.
            score = best > INT_MIN ? best : finished_score;
            report_thinking(iteration_depth - 1, score, now_ms() - start, false);
            break;
        }
        score = best;
        if (move_sp <= 1)
            break;
        const int64_t elapsed = now_ms() - start;
        const bool in_time = now_ms() < deadline;
        report_thinking(iteration_depth, score, elapsed, in_time);
        if (!in_time)
            break;
        sort_moves(1, move_sp);
        if (++iteration_depth > depth_limit)
            break;
        finished_score = score;
        alpha = score - aspiration_margin;
        beta = score + aspiration_margin;
    }
    move_sp = 0;  // the remaining list is not used again
    root_score = score;
    return best_move;
}

}  // namespace

thinking_reporter report_thinking = report_nothing;

int64_t steady_clock_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t (*clock_ms)() = steady_clock_ms;

int64_t now_ms() { return clock_ms(); }

bool out_of_time()
{
    next_clock_reading = nodes + clock_reading_interval;
    search_stopped = now_ms() >= stop_time;
    return search_stopped;
}

unsigned root_search(int depth_limit)
{
    nodes = 0;
    root_ply = ply;
    sync_key();
    build_eval_tables();
    const int64_t start = now_ms();
    deadline = start + move_time;
    generate_moves(0);
    sort_moves(0, move_sp);

    iteration_depth = 1;
    if (depth_limit < 1) {
        move_sp = 0;
        root_score = 0;
        return 0;
    }
    // An iteration may take many times as long as the one before it: past
    // this it is abandoned, so that no search can eat up the whole clock.
    stop_time = start + int64_t{move_time} * stop_budgets;
    next_clock_reading = clock_reading_interval;
    const unsigned best_move = deepen(depth_limit, start);
    // A search called on its own reads no clock and is never stopped.
    next_clock_reading = no_clock_reading;
    search_stopped = false;
    return best_move;
}
