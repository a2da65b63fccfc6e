// The clock commands and the budget they give the next search.
#include <string>
#include <vector>

#include "interface/clock.h"
#include "interface/game_control.h"
#include "interface/xboard.h"
#include "notation/parse.h"
#include "notation/print.h"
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
        {{"level 40 0:30"}, 0, start_time, start_depth, 0, 0},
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

// The level forms that xboard writes, each after a level with an increment
// of 5 s (15000) that a line which is read replaces.
TEST(Clock, LevelReadsTheFormsXboardWrites)
{
    struct level_case {
        std::vector<std::string> lines;
        int32_t move_time, increment;
    };
    constexpr int32_t kept = 15000;
    const level_case cases[] = {
        {{"level 40 0:30 0"}, 0, 0},
        {{"level 0 2 1"}, 0, 3000},
        {{"level 0 0:02 1"}, 0, 3000},
        {{"level 0 1 0.5"}, 0, 1500},
        {{"level 40 5 0"}, 0, 0},
        {{"level 0 1:30 0.25"}, 0, 750},
        {{"level 0 1 0.1239"}, 0, 369},  // milliseconds: the fourth digit drops
        {{"level 0 1 0.05"}, 0, 150},
        {{"level 40 60 0"}, 10, 0},      // the base converted as before, from minutes
        {{"level 40 90:00 2"}, 15, 6000},
        {{"level 40 59:59 0"}, 9, 0},
        {{"level 40 5 2 and more"}, 0, 6000},
        // An increment cleared: the next budget has no share of the old one.
        {{"level 40 0:30 0", "time 3000"}, 300, 0},
        {{"level 0 0:02 1", "time 3000"}, 600, 3000},
        // Lines that cannot be read change nothing.
        {{"level 40 0:30"}, 0, kept},
        {{"level 40 0: 0"}, 0, kept},
        {{"level 40 :30 0"}, 0, kept},
        {{"level 40 0:30:00 0"}, 0, kept},
        {{"level 40 0:-30 0"}, 0, kept},
        {{"level 40 0.5 0"}, 0, kept},
        {{"level 40 1 0."}, 0, kept},
        {{"level 40 1 .5"}, 0, kept},
        {{"level 40 1 1:00"}, 0, kept},
        {{"level 40 1 1x"}, 0, kept},
        {{"level 40x 1 1"}, 0, kept},
        {{"level x 1 1"}, 0, kept},
        {{"level"}, 0, kept},
    };
    for (const level_case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
        level_command("level 0 1 5");
        for (const std::string& line : c.lines)
            send(line);
        EXPECT_EQ(move_time, c.move_time);
        EXPECT_EQ(increment, c.increment);
        EXPECT_EQ(max_depth, 32);
    }
}

// The search's time limit: a quarter of the clock last sent since "new",
// the "st" time until a level line, the earlier of the two.
TEST(Clock, TimeLimitFromTheClockOrTheTimePerMove)
{
    struct limit_case {
        std::vector<std::string> lines;
        int32_t time_limit;
    };
    const limit_case cases[] = {
        {{}, no_time_limit},
        {{"level 40 5 0"}, no_time_limit},
        {{"time 1000"}, 2500},
        {{"time 1000", "time 50"}, 125},
        {{"time 1000", "new"}, no_time_limit},
        {{"time 1000", "level 40 5 0"}, 2500},
        {{"time -5"}, 0},
        {{"time 2147483647"}, no_time_limit},
        {{"st 1"}, 1000},
        {{"st 1", "new"}, 1000},
        {{"st 2", "time 400"}, 1000},
        {{"st 2", "time 400", "new"}, 2000},
        {{"st 2", "level 40 5 0"}, no_time_limit},
        {{"st"}, no_time_limit},
    };
    for (const limit_case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
        for (const std::string& line : c.lines)
            line == "new" ? new_game(line) : send(line);
        EXPECT_EQ(time_limit, c.time_limit);
    }
}

// A clock that moves a millisecond every nodes_per_ms nodes, so that where a
// search stops is the same on every machine.
constexpr int64_t nodes_per_ms = 128;
int64_t stepped_clock() { return nodes / nodes_per_ms; }

// Printed and read back: parse_move gives only legal moves.
bool is_legal_move(unsigned move)
{
    const std::string text = output_of([move] { print_move_coord(move); });
    int consumed = 0;
    return move && parse_move(text, consumed) == move;
}

// Searches `fen` under the clock that `lines` set, as the computer would,
// and gives the nodes it took; the move must be legal.
int64_t search_under(const char* fen, const std::vector<std::string>& lines)
{
    set_up(fen);
    for (const std::string& line : lines)
        send(line);
    const game_state before = current_state();
    clock_ms = stepped_clock;
    const unsigned move = [] {
        unsigned found = 0;
        output_of([&] { found = root_search(max_depth); });
        return found;
    }();
    clock_ms = steady_clock_ms;
    expect_same_state(before);
    EXPECT_TRUE(is_legal_move(move));
    return nodes;
}

TEST(ClockedSearch, StopsAtAQuarterOfTheClockOrAtTheTimePerMove)
{
    struct stop_case {
        std::vector<std::string> lines;
        int64_t stop_ms;
    };
    const stop_case cases[] = {
        // 0.5 s left and 1 s a move: the budget 305 ms, six of them 1830 ms.
        {{"level 0 0:02 1", "time 50"}, 125},
        {{"st 1"}, 1000},
    };
    for (const stop_case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        const int64_t searched = search_under(start_fen.data(), c.lines);
        // The first clock reading at or past the stop.
        EXPECT_GE(searched, c.stop_ms * nodes_per_ms);
        EXPECT_LE(searched, c.stop_ms * nodes_per_ms + clock_reading_interval);
    }
}

// Pawns one step from promotion: the capture search under the first
// iteration takes 1.7 million nodes here with four a side (with eight,
// minutes), and it ends at the stop.
TEST(ClockedSearch, CaptureSearchStopsInACrowdedPosition)
{
    for (const char* fen : {"8/PPPP4/8/3k4/8/3K4/pppp4/8 w - -", "8/PPPP4/8/3k4/8/3K4/pppp4/8 b - -"}) {
        SCOPED_TRACE(fen);
        const int64_t searched = search_under(fen, {"level 0 0:02 1", "time 50"});
        EXPECT_GE(searched, 125 * nodes_per_ms);
        EXPECT_LE(searched, 125 * nodes_per_ms + clock_reading_interval);
        EXPECT_EQ(iteration_depth, 1);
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
