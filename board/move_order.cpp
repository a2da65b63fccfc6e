#include "board/move_order.h"

#include <algorithm>
#include <utility>

#include "board/movegen.h"

void sort_moves(int first, int last)
{
    std::sort(move_stack.begin() + first, move_stack.begin() + last,
              [](const move_entry& a, const move_entry& b) { return order_key(a) < order_key(b); });
}

void lift_best_move(int first, int last)
{
    // Two plain passes, which the compiler turns into wide compares: the
    // highest key, then where it stands (keys within a list are distinct).
    const move_entry* const entries = move_stack.data();
    uint32_t best_key = 0;
    for (int i = first; i < last; ++i)
        best_key = std::max(best_key, order_key(entries[i]));
    int best = last - 1;
    while (order_key(entries[best]) != best_key)
        --best;
    std::swap(move_stack[best], move_stack[last - 1]);
}

bool has_legal_move()
{
    const int mark = move_sp;
    generate_moves(0);
    while (move_sp > mark) {
        const unsigned move = move_stack[--move_sp].move;
        if (!leaves_king_attacked(move)) {
            move_sp = mark;
            return true;
        }
    }
    return false;
}

bool is_legal_move(unsigned move)
{
    compute_attack_sets();  // generation reads the sets only
    const int mark = move_sp;
    generate_moves(0);
    bool found = false;
    while (move_sp > mark && !found) {
        const unsigned candidate = move_stack[--move_sp].move;
        found = candidate == move && !leaves_king_attacked(candidate);
    }
    move_sp = mark;
    return found;
}
