#include "board/move_order.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "board/movegen.h"

void sort_moves(int first, int last)
{
    // Each entry goes straight to its rank, the number of smaller keys: a
    // count with no branch to guess, which the compiler turns into wide
    // compares. The keys are stored with their top bit flipped, so that
    // signed compares order them as unsigned ones; padding with the largest
    // key leaves every count as it is and the last block whole.
    constexpr int block = 8;
    if (last - first > rank_sort_limit) {
        std::sort(move_stack.begin() + first, move_stack.begin() + last,
                  [](const move_entry& a, const move_entry& b) { return order_key(a) < order_key(b); });
        return;
    }
    const int count = last - first;
    const int padded = (count + block - 1) / block * block;
    alignas(32) std::array<int32_t, rank_sort_limit + block> keys;
    for (int i = 0; i < count; ++i)
        keys[i] = static_cast<int32_t>(order_key(move_stack[first + i]) ^ 0x80000000u);
    for (int i = count; i < padded; ++i)
        keys[i] = INT32_MAX;
    for (int i = 0; i < count; ++i) {
        const int32_t key = keys[i];
        int32_t rank = 0;
        for (int j = 0; j < padded; j += block)
            for (int k = 0; k < block; ++k)
                rank += keys[j + k] < key;
        const uint32_t word = static_cast<uint32_t>(key) ^ 0x80000000u;
        move_stack[first + rank] = {static_cast<uint16_t>(word), static_cast<uint16_t>(word >> 16)};
    }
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
