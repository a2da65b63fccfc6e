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

void make_rest_of_list(const move_picker& picker)
{
    select_current_attacks();
    generate_moves(0);
    for (int i = picker.mark; i < move_sp; ++i)
        if (move_stack[i].move == picker.first_capture) {
            move_stack[i] = move_stack[--move_sp];
            break;
        }
}
