// The clock commands and the budget they give the next search.
#include <string>
#include <vector>

#include "interface/clock.h"
#include "interface/xboard.h"
#include "test_util.h"

namespace {

struct clock_case {
    std::vector<std::string> lines;  // sent in order, from a fresh run
    int game_ply;
    int32_t move_time, max_depth, opponent_time, increment;
};

void send(const std::string& line)
{
    const std::string word = line.substr(0, line.find(' '));
    if (word == "st")
        st_command(line);
    else if (word == "time")
        time_command(line);
    else if (word == "otim")
        otim_command(line);
    else if (word == "level")
        level_command(line);
}

TEST(Clock, CommandsSetTheBudget)
{
    constexpr int32_t start_time = start_move_time, start_depth = start_max_depth;
    const clock_case cases[] = {
        {{"st 5"}, 0, 5000, 32, 0, 0},
        {{"time 6000"}, 0, 1000, 32, 0, 0},
        {{"time 3000"}, 0, 300, 32, 0, 0},
        // 50 seconds exactly is no longer short of time: a sixtieth.
        {{"time 5000"}, 0, 833, 32, 0, 0},
        {{"time 4999"}, 0, 499, 32, 0, 0},
        // Equal clocks: the opponent is not short of time, so no growth.
        {{"otim 5000", "time 5000"}, 20, 833, 32, 833, 0},
        {{"otim 4990", "time 5000"}, 20, 834, 32, 831, 0},
        {{"level 40 5 2", "time 3000"}, 0, 900, 32, 0, 6000},
        {{"otim 3000", "time 6000"}, 20, 1002, 32, 500, 0},
        {{"otim 3000", "time 6000"}, 19, 1000, 32, 500, 0},  // before the eleventh move
        {{"otim 9000", "time 6000"}, 20, 1000, 32, 1500, 0}, // the opponent has more
        {{"otim 5"}, 0, start_time, start_depth, 0, 0},
        {{"level 0 20 0"}, 0, 3, 32, 0, 0},
        {{"level 40 5 0"}, 0, 0, 32, 0, 0},
        {{"level 40 60 -1"}, 0, 10, 32, 0, -1},
        // No opponent time yet: the growth step is skipped.
        {{"time 6000"}, 30, 1000, 32, 0, 0},
        // Lines short of their numbers change nothing.
        {{"st"}, 0, start_time, start_depth, 0, 0},
        {{"time x"}, 0, start_time, start_depth, 0, 0},
        {{"otim"}, 0, start_time, start_depth, 0, 0},
        {{"level 40 0:30 0"}, 0, start_time, start_depth, 0, 0},
        {{"st 2", "st"}, 0, 2000, 32, 0, 0},
        // Budgets beyond the 32-bit range are held at its ends.
        {{"st 2147483"}, 0, 2147483000, 32, 0, 0},
        {{"st 2147484"}, 0, 2147483647, 32, 0, 0},
        {{"st 99999999999"}, 0, 2147483647, 32, 0, 0},
        {{"st -5"}, 0, 0, 32, 0, 0},
        {{"level 40 5 2147483647", "time 100"}, 0, 214748374, 32, 0, 2147483647},
        {{"otim 4999", "time 2147483647"}, 20, 357913941 + 357913941 / 833, 32, 833, 0},
    };
    for (const clock_case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
        opponent_time = 0;
        increment = 0;
        ply = c.game_ply;
        for (const std::string& line : c.lines)
            send(line);
        EXPECT_EQ(move_time, c.move_time);
        EXPECT_EQ(max_depth, c.max_depth);
        EXPECT_EQ(opponent_time, c.opponent_time);
        EXPECT_EQ(increment, c.increment);
    }
}

TEST(Variant, KnightmateEndsALoadedBookForGood)
{
    ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
    book_size = 3;
    EXPECT_EQ(output_of([] { variant_command("variant knightmate"); }), "[variant = knightmate]\n");
    EXPECT_EQ(knightmate, 1);
    EXPECT_EQ(book_allowed, 0);
    EXPECT_EQ(book_size, 0);

    EXPECT_EQ(output_of([] { variant_command("variant normal"); }), "unknown variant\n");
    EXPECT_EQ(knightmate, 1);
}

}  // namespace
