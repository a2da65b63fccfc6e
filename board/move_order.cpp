#include "board/move_order.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "board/movegen.h"

namespace {

// Keys side by side, as many as the machine's vector registers hold: eight
// with 32-byte registers, else four (WebAssembly too).
#if defined(__AVX2__)
constexpr int block = 8;
#else
constexpr int block = 4;
#endif
using key_block = int32_t __attribute__((vector_size(block * sizeof(int32_t))));

}  // namespace

void sort_moves(int first, int last)
{
    const int count = last - first;
    if (count > rank_sort_limit) {
        std::sort(move_stack.begin() + first, move_stack.begin() + last,
                  [](const move_entry& a, const move_entry& b) { return order_key(a) < order_key(b); });
        return;
    }
    // Each entry goes straight to its rank, the number of smaller keys: a
    // count with no branch to guess, made for a block of entries at once.
    // The keys are stored with their top bit flipped, so that signed
    // compares order them as unsigned ones. The last block is filled up
    // with the largest key, which outranks every entry and lands past them.
    const int blocks = (count + block - 1) / block;
    alignas(sizeof(key_block)) std::array<int32_t, rank_sort_limit + block> keys;
    std::array<move_entry, rank_sort_limit + block> sorted;
    for (int i = 0; i < count; ++i)
        keys[static_cast<size_t>(i)] = static_cast<int32_t>(order_key(move_stack[first + i]) ^ 0x80000000u);
    for (int i = count; i < blocks * block; ++i)
        keys[static_cast<size_t>(i)] = INT32_MAX;
    for (int b = 0; b < blocks; ++b) {
        key_block keys_of_block;
        std::memcpy(&keys_of_block, &keys[static_cast<size_t>(b * block)], sizeof keys_of_block);
        key_block ranks{};
        for (int j = 0; j < count; ++j)
            ranks -= (key_block{} + keys[static_cast<size_t>(j)]) < keys_of_block;  // true is -1
        for (int lane = 0; lane < block; ++lane) {
            const uint32_t word = static_cast<uint32_t>(keys_of_block[lane]) ^ 0x80000000u;
            sorted[static_cast<size_t>(ranks[lane])] = {static_cast<uint16_t>(word), static_cast<uint16_t>(word >> 16)};
        }
    }
    std::copy(sorted.begin(), sorted.begin() + count, move_stack.begin() + first);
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
