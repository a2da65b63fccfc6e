// The one order in which moves are tried: the comparison, and the sort and
// the pick that the searches use.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "test_util.h"

namespace {

TEST(CompareMoves, ScoreThenMoveWord)
{
    struct order_case {
        move_entry a, b;
        int sign;
    };
    const order_case cases[] = {
        {{100, 5120}, {50, 5632}, -1},
        {{50, 5632}, {100, 5120}, 1},
        {{100, 40000}, {100, 5120}, 1},  // scores compare as unsigned
        {{0x1830, 5120}, {0x0E28, 5120}, 1},
        {{0x0E28, 5120}, {0x1830, 5120}, -1},
        {{0x7FFF, 5120}, {0x0001, 5120}, 1},
        {{0x1725, 5120}, {0x1725, 5120}, 0},
    };
    for (const order_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a.move) + "/" + std::to_string(c.a.score) + " vs " +
                     std::to_string(c.b.move) + "/" + std::to_string(c.b.score));
        const int result = compare_moves(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}

// A scored list with ties in the score and scores above 32767.
std::vector<move_entry> scored_list()
{
    std::vector<move_entry> list;
    uint32_t s = 12345;
    for (int i = 0; i < 160; ++i) {
        s = s * 1103515245 + 12345;
        const uint16_t move = static_cast<uint16_t>((s >> 8) & 0x7FFF);
        const uint16_t score = static_cast<uint16_t>(i % 3 == 0 ? 5120 : (s >> 16));
        if (std::none_of(list.begin(), list.end(), [&](const move_entry& e) { return e.move == move; }))
            list.push_back({move, score});
    }
    return list;
}

// Both sorts, the long list's and the short list's: the short one on every
// length it takes, the long one also on lengths around its blocks of eight,
// at its limit and past it, where it hands over to comparisons.
TEST(SortMoves, FollowsCompareMoves)
{
    const std::vector<move_entry> whole = scored_list();
    ASSERT_GT(whole.size(), static_cast<size_t>(rank_sort_limit) + 1);
    std::vector<size_t> lengths;
    for (size_t length = 0; length <= static_cast<size_t>(short_list); ++length)
        lengths.push_back(length);
    for (const size_t length : {15, 16, 17, 33, rank_sort_limit, rank_sort_limit + 1})
        lengths.push_back(length);
    lengths.push_back(whole.size());
    for (const size_t length : lengths) {
        for (const bool short_sort : {false, true}) {
            if (short_sort && length > short_list)
                continue;
            SCOPED_TRACE(std::to_string(length) + (short_sort ? " by insertion" : ""));
            const std::vector<move_entry> list(whole.begin(), whole.begin() + static_cast<long>(length));
            std::vector<move_entry> expected = list;
            std::sort(expected.begin(), expected.end(),
                      [](const move_entry& a, const move_entry& b) { return compare_moves(a, b) < 0; });
            const int first = 5;  // entries beside the list stay put
            const int last = first + static_cast<int>(list.size());
            move_stack[first - 1] = {0x7FFF, 0xFFFF};
            move_stack[last] = {0x7FFE, 0};
            std::copy(list.begin(), list.end(), move_stack.begin() + first);
            short_sort ? sort_short_list(first, last) : sort_moves(first, last);
            for (size_t i = 0; i < list.size(); ++i) {
                EXPECT_EQ(move_stack[first + i].move, expected[i].move) << i;
                EXPECT_EQ(move_stack[first + i].score, expected[i].score) << i;
            }
            EXPECT_EQ(move_stack[first - 1].move, 0x7FFF);
            EXPECT_EQ(move_stack[last].move, 0x7FFE);
        }
    }
}

// However a list is picked, lifted, sorted long or short, the moves come
// highest first, and every legal move comes once.
TEST(MakeNextMove, OffersTheLegalMovesHighestFirst)
{
    for (const std::string_view fen : {std::string_view(start_fen), std::string_view("4k3/8/8/8/8/8/3q4/4K3 w - -"),
                                       std::string_view("6k1/8/8/8/8/8/8/R3K2R w KQ -")}) {
        SCOPED_TRACE(fen);
        set_up(fen);
        const int legal = generate_legal_moves();
        move_sp = 0;
        compute_attack_counts();
        generate_moves(0);
        int picked = 0, made = 0;
        uint32_t previous = UINT32_MAX;
        unsigned move;
        std::vector<move_entry> list(move_stack.begin(), move_stack.begin() + move_sp);
        while (make_next_move(0, picked, move)) {
            unmake_move();
            const auto entry = std::find_if(list.begin(), list.end(), [&](const move_entry& e) { return e.move == move; });
            ASSERT_NE(entry, list.end());
            EXPECT_LT(order_key(*entry), previous) << move;
            previous = order_key(*entry);
            ++made;
        }
        EXPECT_EQ(made, legal);
    }
}

TEST(LiftBestMove, OffersWhatTheSortedListWouldOffer)
{
    std::vector<move_entry> rest = scored_list();
    const int last = static_cast<int>(rest.size());
    std::copy(rest.begin(), rest.end(), move_stack.begin());
    for (int top = last; top > 0; --top) {
        lift_best_move(0, top);
        const auto best = std::max_element(rest.begin(), rest.end(), [](const move_entry& a, const move_entry& b) {
            return compare_moves(a, b) < 0;
        });
        ASSERT_EQ(move_stack[top - 1].move, best->move) << top;
        rest.erase(best);
    }
}

}  // namespace
