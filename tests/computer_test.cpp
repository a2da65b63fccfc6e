// The computer's turn: the end of a game at the ply limit, and resigning.
#include <algorithm>
#include <string>
#include <vector>

#include "interface/computer.h"
#include "test_util.h"

namespace {

// What the computer prints for one move of `side` in the position on the board.
std::string computer_turn(int side)
{
    computer_plays[side] = 1;
    computer_plays[side ^ 1] = 0;
    const std::string printed = output_of(computer_move_loop);
    computer_plays[0] = computer_plays[1] = 0;
    return printed;
}

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(ComputerMoveLoop, PlyLimitIsADrawEvenInCheck)
{
    // White in check from a1, with two moves to get out, at ply 1000.
    ASSERT_NO_FATAL_FAILURE(set_up("k7/8/8/8/8/8/8/r6K w - -"));
    std::fill(hash_history.begin(), hash_history.end(), 0u);
    ply = game_ply_limit;
    hash_history[ply] = compute_hash();
    max_depth = 1;
    computer_plays[0] = 1;
    const std::string printed = output_of(computer_move_loop);
    EXPECT_TRUE(ends_with(printed, "\ngame over: 1/2-1/2\ngame is a draw\n")) << printed;
    EXPECT_EQ(printed.find("\nmove "), std::string::npos) << printed;
    EXPECT_EQ(computer_plays[0], 0);
    EXPECT_EQ(ply, game_ply_limit);
}

TEST(ComputerMoveLoop, ResignsAgainInALaterGame)
{
    // Black, two queens down, plays a game of one move each time; the count
    // lasts across games: the third move resigns, the next game's first is
    // announced and counts from nothing again, the seventh resigns again.
    ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
    max_depth = 1;
    std::vector<bool> resigned;
    for (int game = 0; game < 8; ++game) {
        ASSERT_TRUE(read_fen("4k3/8/8/8/8/8/QQ6/4K3 b - -"));
        const std::string printed = computer_turn(1);
        ASSERT_LT(root_score, resign_threshold) << printed;
        resigned.push_back(printed.find("\nresign\n") != std::string::npos);
        EXPECT_NE(resigned.back(), printed.find("\nmove ") != std::string::npos) << printed;
        EXPECT_EQ(ply, resigned.back() ? 1 : 2) << "a resignation makes no move";
    }
    EXPECT_EQ(resigned, (std::vector<bool>{false, false, true, false, false, false, true, false}));
    EXPECT_EQ(resign_count, 0);
}

}  // namespace
