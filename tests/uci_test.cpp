// UCI in process: the time rule, its limits in a search under a stepped
// clock, the move reader and printer, and the go words that end a search.
#include <sstream>

#include "interface/uci.h"
#include "interface/uci_clock.h"
#include "interface/uci_thinking.h"
#include "notation/parse.h"
#include "notation/print.h"
#include "search/report.h"
#include "test_util.h"

namespace {

TEST(UciClock, LimitsStayWithinTheMoversTime)
{
    struct clock_case {
        int64_t remaining, increment;
        int32_t moves_to_go;
        int64_t soft, hard;
    };
    const clock_case cases[] = {
        // Sudden death: a thirtieth of what is usable once thirty moves'
        // overheads are kept back, halved for the soft limit.
        {60000, 0, 0, 969, 5814},
        // An increment that pays each move's overhead keeps back only one.
        {60000, 1000, 0, 1498, 8988},
        // Forty moves in 30 s, at the start and on the control's last move.
        {30000, 0, 40, 344, 2064},
        {2000, 0, 1, 945, 1512},
        {2000, 0, 2, 457, 610},
        // The last moves of a control keep their overheads: five to go in 0.6 s.
        {600, 0, 5, 25, 83},
        // Little left: a third of it at most, less the margin and overheads.
        {300, 1000, 0, 63, 63},
        {100, 0, 0, 0, 0},
        // A count past forty reads as forty; no time and a clock below zero give nothing.
        {30000, 0, 100, 344, 2064},
        {0, 0, 0, 0, 0},
        {-500, 2000, 0, 0, 0},
    };
    for (const clock_case& c : cases) {
        const move_limits limits = clock_limits(c.remaining, c.increment, c.moves_to_go);
        EXPECT_EQ(limits.soft, c.soft) << c.remaining << " " << c.increment << " " << c.moves_to_go;
        EXPECT_EQ(limits.hard, c.hard) << c.remaining << " " << c.increment << " " << c.moves_to_go;
    }
    // Whatever the clock, the hard stop leaves the margin or three quarters.
    for (int64_t remaining : {1, 10, 99, 1000, 123456, 7200000})
        for (int64_t increment : {0, 100, 5000})
            for (int32_t moves : {0, 1, 2, 10, 40}) {
                const move_limits limits = clock_limits(remaining, increment, moves);
                EXPECT_LE(limits.soft, limits.hard);
                EXPECT_LE(limits.hard, remaining - std::min(remaining / 4, transfer_margin_ms));
            }
}

// A clock that moves one millisecond each time it is read, so that limits
// are met at node counts, whatever the machine's speed.
int64_t stepped_now;
int64_t stepped_clock() { return ++stepped_now; }

struct go_result {
    std::string out;
    int64_t elapsed;  // stepped milliseconds from the search's first reading
};

go_result go(std::string_view fen, const std::string& line)
{
    set_up(fen);
    report_thinking = print_uci_info;
    stepped_now = 0;
    clock_ms = stepped_clock;
    go_result result;
    result.out = output_of([&] { uci_line(line); });
    clock_ms = steady_clock_ms;
    result.elapsed = stepped_now;
    return result;
}

constexpr const char* middlegame = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -";

std::vector<std::string> lines_starting(const std::string& out, std::string_view start)
{
    std::vector<std::string> found;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(start))
            found.push_back(line);
    return found;
}

TEST(UciGo, ClockLimitsHoldInTheSearch)
{
    struct go_case {
        const char* fen;
        std::string line;
        int64_t earliest, latest;  // stepped milliseconds
    };
    const move_limits white = clock_limits(3000, 0, 0), black = clock_limits(3000, 100, 5);
    const go_case cases[] = {
        // movetime is searched to its end and no further.
        {middlegame, "go movetime 40", 40, 42},
        // Under a clock the search stops after an iteration past the soft
        // limit, or at the hard stop.
        {middlegame, "go wtime 3000 btime 50000", white.soft, white.hard + 2},
        {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 b - -",
         "go wtime 1 btime 3000 winc 0 binc 100 movestogo 5", black.soft, black.hard + 2},
    };
    for (const go_case& c : cases) {
        const go_result result = go(c.fen, c.line);
        EXPECT_GE(result.elapsed, c.earliest) << c.line << "\n" << result.out;
        EXPECT_LE(result.elapsed, c.latest) << c.line << "\n" << result.out;
        EXPECT_EQ(lines_starting(result.out, "bestmove ").size(), 1u) << result.out;
        EXPECT_EQ(lines_starting(result.out, "bestmove 0000").size(), 0u) << result.out;
    }
}

TEST(UciGo, DepthAndNodesEndTheSearch)
{
    const go_result deep = go(middlegame, "go depth 3 wtime 100000000 btime 100000000");
    const std::vector<std::string> infos = lines_starting(deep.out, "info depth");
    ASSERT_EQ(infos.size(), 3u) << deep.out;
    EXPECT_TRUE(infos[2].starts_with("info depth 3 ")) << deep.out;

    const go_result counted = go(middlegame, "go nodes 5000");
    EXPECT_GE(nodes, 5000);
    EXPECT_LT(nodes, 5000 + clock_reading_interval);  // heard at the next reading
    EXPECT_EQ(lines_starting(counted.out, "bestmove ").size(), 1u) << counted.out;
}

TEST(UciMoves, ReadAndWrittenInLongAlgebraic)
{
    struct move_case {
        const char* fen;
        bool knightmate_rules;
        const char* text;
        unsigned move;  // 0: refused
    };
    constexpr const char* castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
    constexpr const char* promotes = "1n2k3/P7/8/8/8/8/8/4K3 w - -";
    const move_case cases[] = {
        {castles, false, "e1g1", word("e1g1", 0x1000)},
        {castles, false, "e1c1", word("e1c1", 0x1000)},
        {castles, false, "e1g1q", 0},
        {promotes, false, "a7a8q", word("a7a8", to_queen)},
        {promotes, false, "a7b8n", word("a7b8", to_knight)},
        {promotes, false, "a7a8", 0},
        {promotes, false, "a7a8m", 0},
        {promotes, false, "a7a8Q", 0},
        {promotes, true, "a7a8m", word("a7a8", to_knight)},
        {promotes, true, "a7a8n", 0},
        {promotes, true, "a7a8r", word("a7a8", to_rook)},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", false, "e5d6", word("e5d6", 0x1000)},
        {start_fen.data(), false, "e2e5", 0},
        {start_fen.data(), false, "e2", 0},
        {start_fen.data(), false, "e2e4e", 0},
        {start_fen.data(), false, "i2i4", 0},
    };
    for (const move_case& c : cases) {
        set_up(c.fen, c.knightmate_rules);
        const game_state before = current_state();
        const unsigned move = parse_move_uci(c.text);
        EXPECT_EQ(move, c.move) << c.fen << " " << c.text;
        expect_same_state(before);
        if (move) {
            EXPECT_EQ(output_of([&] { print_move_uci(move); }), c.text);
        }
    }
}

}  // namespace
