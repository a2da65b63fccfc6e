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
    int best = last - 1;
    uint32_t best_key = order_key(move_stack[best]);
    for (int i = first; i < last - 1; ++i)
        if (order_key(move_stack[i]) > best_key) {
            best = i;
            best_key = order_key(move_stack[i]);
        }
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
