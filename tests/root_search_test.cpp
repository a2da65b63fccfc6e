// The root search: iterations, thinking lines, time, exact node counts,
// limits, the book's region, and the "sd" and "test" commands.
#include <climits>
#include <cstring>
#include <sstream>
#include <vector>

#include "board/attacks.h"
#include "interface/game_control.h"
#include "interface/xboard.h"
#include "test_util.h"

namespace {

constexpr const char* start = start_fen.data();
constexpr const char* mate_in_one = "8/k1K5/8/8/8/8/8/1R6 w - -";  // Ra1
// In check from a1: Kg2 and Kh2 are the two legal moves.
constexpr const char* two_replies = "k7/8/8/8/8/8/8/r6K w - -";
constexpr int planted_score = -77;

// One thinking record: "depth score time nodes " and then, with thinking
// shown, the moves, each followed by a blank.
struct thinking {
    long long depth, score, time, nodes;
    std::string moves;
};

bool is_square_text(const std::string& text, size_t i)
{
    return i + 1 < text.size() && text[i] >= 'a' && text[i] <= 'h' && text[i + 1] >= '1' && text[i + 1] <= '8';
}

// Reads one record from `text` at `i`, moving `i` past it; false when the
// text there is not one. Moves are read only when `with_moves` is set.
bool read_thinking(const std::string& text, size_t& i, thinking& record, bool with_moves)
{
    long long* const fields[4] = {&record.depth, &record.score, &record.time, &record.nodes};
    for (long long* field : fields) {
        size_t j = i;
        if (j < text.size() && text[j] == '-' && field == &record.score)
            ++j;
        const size_t digits = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9')
            ++j;
        if (j == digits || j >= text.size() || text[j] != ' ')
            return false;
        *field = std::stoll(text.substr(i, j - i));
        i = j + 1;
    }
    record.moves.clear();
    while (with_moves && is_square_text(text, i) && is_square_text(text, i + 2)) {
        size_t j = i + 4;
        if (j + 1 < text.size() && text[j] == '=' && std::strchr("QRBN", text[j + 1]))
            j += 2;
        if (j >= text.size() || text[j] != ' ')
            return false;
        record.moves += text.substr(i, j + 1 - i);
        i = j + 1;
    }
    return true;
}

// A whole line that is exactly one record with its moves.
bool parse_line(const std::string& line, thinking& record)
{
    size_t i = 0;
    return read_thinking(line, i, record, true) && i == line.size();
}

// The time field of every record replaced by T, for comparing two runs.
std::string without_times(const std::string& text)
{
    std::string masked;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        thinking record;
        if (parse_line(line, record))
            line = std::to_string(record.depth) + " " + std::to_string(record.score) + " T " +
                   std::to_string(record.nodes) + " " + record.moves;
        masked += line + "\n";
    }
    return masked;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

unsigned searched_move;
std::string root_output(int depth)
{
    return output_of([depth] { searched_move = root_search(depth); });
}

// Both children of two_replies get exact entries deep enough for any
// iteration, so each root search costs a node per child.
void plant_child_entries()
{
    for (const char* m : {"h1g2", "h1h2"}) {
        make_move(word(m));
        const uint32_t key = compute_hash();
        unmake_move();
        tt_slot(key) = {static_cast<uint16_t>(key & 0xFFFF), 0, planted_score, 0, 127};
    }
}

TEST(RootSearch, OnlyMoveIsReturnedWithoutThinking)
{
    set_up("k7/8/8/8/8/7P/6P1/r6K w - -");
    EXPECT_EQ(root_output(4), "");
    EXPECT_EQ(searched_move, word("h1h2"));
    EXPECT_EQ(iteration_depth, 1);
    EXPECT_EQ(move_sp, 0);
}

TEST(RootSearch, NoLegalMoveReturnsZeroAndLowestScore)
{
    for (const char* fen : {"k7/1Q6/1K6/8/8/8/8/8 b - -", "k7/8/1Q6/8/8/8/8/K7 b - -"}) {
        set_up(fen);
        EXPECT_EQ(root_output(4), "") << fen;
        EXPECT_EQ(searched_move, 0u) << fen;
        EXPECT_EQ(root_score, INT_MIN) << fen;
        EXPECT_EQ(move_sp, 0) << fen;
    }
}

TEST(RootSearch, DepthBelowOneSearchesNothing)
{
    for (int depth : {0, -1}) {
        set_up(start);
        root_score = 77;
        EXPECT_EQ(root_output(depth), "") << depth;
        EXPECT_EQ(searched_move, 0u) << depth;
        EXPECT_EQ(root_score, 0) << depth;
        EXPECT_EQ(nodes, 0) << depth;
        EXPECT_EQ(move_sp, 0) << depth;
    }
}

// A clock that stands still, so that the deadline test sees "now" equal to
// the deadline however fast or slow the machine is.
int64_t frozen_clock() { return 1000; }

TEST(RootSearch, NoTimeLeftStopsAfterOneIterationWithBareNumbers)
{
    set_up(start);
    move_time = 0;
    clock_ms = frozen_clock;
    const std::string out = root_output(5);
    clock_ms = steady_clock_ms;
    thinking record;
    size_t end = 0;
    ASSERT_TRUE(read_thinking(out, end, record, false)) << out;
    EXPECT_EQ(end, out.size()) << out;
    EXPECT_EQ(record.depth, 1);
    EXPECT_EQ(record.score, root_score);
    EXPECT_EQ(record.nodes, nodes);
    EXPECT_EQ(iteration_depth, 1);
    EXPECT_NE(searched_move, 0u);
    EXPECT_EQ(move_sp, 0);
}

TEST(RootSearch, TimeLeftGoesOnToTheDepthLimit)
{
    set_up(start);
    move_time = 1;
    clock_ms = frozen_clock;  // a millisecond that never passes
    const std::string out = root_output(3);
    clock_ms = steady_clock_ms;
    EXPECT_EQ(lines_of(out).size(), 3u) << out;
    EXPECT_EQ(iteration_depth, 4);
}

// A clock at 0 until the search has counted more than jump_nodes, then at
// jump_ms: the deadline never passes between the iterations before the jump.
// It keeps what the search had learnt when it first read the jump.
int64_t jump_nodes, jump_ms;
struct search_memory {
    int64_t nodes = -1;
    std::vector<tt_entry> table;
    std::array<uint16_t, 4096> history;
};
search_memory at_jump;
int64_t jumping_clock()
{
    if (nodes <= jump_nodes)
        return 0;
    if (at_jump.nodes < 0) {
        const tt_entry* const slots = &tt_slot(0);
        at_jump = {nodes, std::vector<tt_entry>(slots, slots + tt_slots), history};
    }
    return jump_ms;
}

// A queen up, so that a score taken from an unfinished search (the stopped
// child's 0) would stand out.
constexpr const char* queen_up = "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
constexpr int finished_depth = 5;

struct stopped_search {
    std::string out;
    thinking last;  // the bare record printed last
};

// Searches queen_up as far as the clock allows, with the jump coming at
// `after_nodes` and standing `past_stop` milliseconds after the stop time.
stopped_search search_with_jump_to(int64_t after_nodes, int64_t to_ms, int depth = finished_depth + 3)
{
    set_up(queen_up);
    move_time = 100;
    jump_nodes = after_nodes;
    jump_ms = to_ms;
    at_jump.nodes = -1;
    clock_ms = jumping_clock;
    stopped_search result;
    result.out = root_output(depth);
    clock_ms = steady_clock_ms;
    const size_t last_line = result.out.rfind('\n', result.out.size() - 2) + 1;
    size_t at = last_line;
    EXPECT_TRUE(read_thinking(result.out, at, result.last, false)) << result.out;
    EXPECT_EQ(at, result.out.size()) << result.out;
    return result;
}

stopped_search search_with_jump(int64_t after_nodes, int64_t past_stop)
{
    return search_with_jump_to(after_nodes, int64_t{100} * stop_budgets + past_stop);
}

TEST(RootSearch, StopTimeEndsAnIterationWhereItIs)
{
    set_up(queen_up);
    root_output(finished_depth + 1);
    const int64_t next_nodes = nodes;
    set_up(queen_up);
    root_output(finished_depth);
    const unsigned finished_move = searched_move;
    const int finished_score = root_score;
    const int64_t finished_nodes = nodes;
    ASSERT_GT(finished_score, 500);

    // Stopped in the first move of the next iteration: the last whole
    // iteration's move and score, its depth printed with the nodes so far.
    set_up(queen_up);
    const game_state before = current_state();
    const stopped_search first = search_with_jump(finished_nodes, 0);
    EXPECT_EQ(searched_move, finished_move);
    EXPECT_EQ(root_score, finished_score);
    EXPECT_EQ(first.last.depth, finished_depth);
    EXPECT_EQ(first.last.score, finished_score);
    EXPECT_EQ(first.last.nodes, nodes);
    EXPECT_EQ(iteration_depth, finished_depth + 1);
    EXPECT_GT(nodes, finished_nodes);
    EXPECT_LE(nodes, finished_nodes + 2 * clock_reading_interval) << "the clock is read every few thousand nodes";
    expect_same_state(before);
    // From the reading on, not a node more, and nothing kept of the nodes
    // left unfinished.
    EXPECT_EQ(nodes, at_jump.nodes);
    EXPECT_TRUE(at_jump.history == history);
    const tt_entry* const slots = &tt_slot(0);
    EXPECT_EQ(std::memcmp(at_jump.table.data(), slots, sizeof(tt_entry) * tt_slots), 0);

    // Stopped later in that iteration: a sound move and score still.
    search_with_jump((finished_nodes + next_nodes) / 2, 0);
    EXPECT_EQ(iteration_depth, finished_depth + 1);
    EXPECT_GT(root_score, 500);
    EXPECT_NE(searched_move, 0u);
    expect_same_state(before);

    // A millisecond short of the stop time the iteration runs to its end,
    // and the deadline ends the search after it.
    const stopped_search finished = search_with_jump(finished_nodes, -1);
    EXPECT_EQ(finished.last.depth, finished_depth + 1);
    EXPECT_EQ(iteration_depth, finished_depth + 1);
    EXPECT_GT(root_score, 500);
    expect_same_state(before);
}

TEST(RootSearch, StopTimeIsSixTimesTheMoveTime)
{
    set_up(queen_up);
    root_output(finished_depth);
    const int64_t finished_nodes = nodes;
    // move_time 100: at 599 ms the next iteration runs to its end, at 600 it stops.
    EXPECT_EQ(search_with_jump_to(finished_nodes, 599).last.depth, finished_depth + 1);
    EXPECT_EQ(search_with_jump_to(finished_nodes, 600).last.depth, finished_depth);
}

// A stopped iteration that has finished no root move reports the score of
// the iteration before it, whichever that was. (From depth 4 on, the first
// root move of the next iteration outlasts the clock's first reading.)
TEST(RootSearch, StoppedIterationReportsTheLastWholeIterationsScore)
{
    for (int depth = 4; depth <= 7; ++depth) {
        SCOPED_TRACE(depth);
        set_up(queen_up);
        root_output(depth);
        const int score = root_score;
        const unsigned move = searched_move;
        const stopped_search stopped = search_with_jump_to(nodes, 600, depth + 2);
        EXPECT_EQ(stopped.last.depth, depth);
        EXPECT_EQ(stopped.last.score, score);
        EXPECT_EQ(root_score, score);
        EXPECT_EQ(searched_move, move);
    }
}

// Counts the readings of a clock that stands still.
int clock_readings;
int64_t counting_clock()
{
    ++clock_readings;
    return 0;
}

TEST(RootSearch, ReadsTheClockOnlyEveryFewThousandNodes)
{
    set_up(queen_up);
    move_time = 100;
    clock_readings = 0;
    clock_ms = counting_clock;
    constexpr int depth = 8;
    root_output(depth);
    clock_ms = steady_clock_ms;
    // The start, two readings after each iteration, and one per 4096 nodes.
    ASSERT_GT(nodes, 20 * 4096);
    EXPECT_LE(clock_readings, 1 + 2 * depth + nodes / 4096) << nodes;
    EXPECT_GE(clock_readings, 1 + 2 * (depth - 1));
}

TEST(RootSearch, NopostDropsTheLineOfMoves)
{
    set_up(start);
    const std::string posted = root_output(3);
    set_up(start);
    nopost_command("nopost");
    const std::string bare = root_output(3);
    post_command("post");
    // The same numbers, run on in one line without the moves.
    size_t at = 0;
    std::vector<thinking> records;
    for (thinking record; read_thinking(bare, at, record, false);)
        records.push_back(record);
    EXPECT_EQ(at, bare.size()) << bare;
    ASSERT_EQ(records.size(), 3u) << bare;
    const std::vector<std::string> posted_lines = lines_of(posted);
    ASSERT_EQ(posted_lines.size(), 3u) << posted;
    for (size_t i = 0; i < 3; ++i) {
        thinking with_moves;
        ASSERT_TRUE(parse_line(posted_lines[i], with_moves)) << posted_lines[i];
        EXPECT_EQ(records[i].depth, with_moves.depth);
        EXPECT_EQ(records[i].score, with_moves.score);
        EXPECT_EQ(records[i].nodes, with_moves.nodes);
        EXPECT_FALSE(with_moves.moves.empty() && i > 0) << posted_lines[i];
    }
}

TEST(RootSearch, SearchOutsideTheRootReadsNoClock)
{
    search_with_jump(0, 0);  // a stopped search leaves nothing behind
    set_up(queen_up);
    clock_ms = jumping_clock;
    jump_nodes = 0;
    nodes = 0;
    compute_attack_counts();  // what a caller of the search prepares
    const int value = search(5, -infinite_score, infinite_score);
    clock_ms = steady_clock_ms;
    EXPECT_GT(value, 500);
    EXPECT_GT(nodes, 2 * clock_reading_interval);
}

TEST(RootSearch, ThinkingLinesPerIteration)
{
    set_up(start);
    const position_record before = position;
    const std::string out = root_output(3);
    ASSERT_EQ(out.back(), '\n');
    const auto lines = lines_of(out);
    ASSERT_EQ(lines.size(), 3u) << out;
    long long previous_nodes = 0;
    for (int i = 0; i < 3; ++i) {
        thinking record;
        ASSERT_TRUE(parse_line(lines[i], record)) << lines[i];
        EXPECT_EQ(record.depth, i + 1);
        EXPECT_GE(record.nodes, previous_nodes);
        previous_nodes = record.nodes;
        if (i == 0) {  // every first-iteration child restarts the line
            EXPECT_LE(record.moves.length(), 5u) << lines[i];
        }
        if (i == 2) {
            EXPECT_EQ(record.score, root_score);
        }
    }
    EXPECT_EQ(previous_nodes, nodes);
    EXPECT_EQ(std::memcmp(&position, &before, sizeof position), 0);
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(move_sp, 0);
    EXPECT_EQ(undo_sp, 0);

    // Without show_thinking the numbers of the iterations run on.
    set_up(start);
    show_thinking = 0;
    const std::string bare = root_output(3);
    size_t at = 0;
    for (int depth = 1; depth <= 3; ++depth) {
        thinking record;
        ASSERT_TRUE(read_thinking(bare, at, record, false)) << bare;
        EXPECT_EQ(record.depth, depth);
    }
    EXPECT_EQ(at, bare.size()) << bare;
}

TEST(RootSearch, MateInOneScores30000AndEndsTheLine)
{
    set_up(mate_in_one);
    const auto lines = lines_of(root_output(3));
    EXPECT_EQ(searched_move, word("b1a1"));
    EXPECT_EQ(root_score, 30000);
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 1; i <= 2; ++i) {
        thinking record;
        ASSERT_TRUE(parse_line(lines[i], record)) << lines[i];
        EXPECT_EQ(record.depth, i + 1);
        EXPECT_EQ(record.score, 30000);
        EXPECT_EQ(record.moves, "b1a1 ");
    }
}

TEST(RootSearch, SameStateGivesTheSameSearch)
{
    const char* fen = "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq -";
    std::string outputs[2];
    long long counts[2];
    unsigned moves[2];
    int scores[2];
    for (int run = 0; run < 2; ++run) {
        set_up(fen);
        outputs[run] = without_times(root_output(4));
        counts[run] = nodes;
        moves[run] = searched_move;
        scores[run] = root_score;
    }
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_EQ(moves[0], moves[1]);
    EXPECT_EQ(scores[0], scores[1]);
    EXPECT_EQ(outputs[0], outputs[1]);
}

struct reference_case {
    const char* fen;
    bool knightmate;
    int depth;
    long long nodes;
};

TEST(RootSearch, NodeCountsMatchAnIndependentImplementation)
{
    const reference_case cases[] = {
        {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -", false, 5, 78076},
        {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -", false, 6, 346847},
        {"3rkb2/pp2pp2/2p1bn2/4n2r/3p4/KPPP2N1/P2NPB2/R4BR1 w - -", true, 5, 62813},
        {"3rkb2/pp2pp2/2p1bn2/4n2r/3p4/KPPP2N1/P2NPB2/R4BR1 w - -", true, 6, 266087},
    };
    for (const reference_case& c : cases) {
        set_up(c.fen, c.knightmate);
        root_output(c.depth);
        EXPECT_EQ(nodes, c.nodes) << c.fen << " depth " << c.depth;
    }
}

TEST(RootSearch, DeepSearchLateInALongGameStaysInItsStacks)
{
    // 999 plies of rook shuffling, every key recorded as in a game.
    set_up("r5k1/8/8/8/8/8/8/R3Q1K1 w - -");
    const char* shuffle[4] = {"a1b1", "a8b8", "b1a1", "b8a8"};
    for (int i = 0; i < 999; ++i) {
        make_move(word(shuffle[i % 4]));
        hash_history[ply] = compute_hash();
    }
    ASSERT_EQ(ply, 999);
    const position_record before = position;
    const int undo_before = undo_sp;
    root_output(9);
    EXPECT_NE(searched_move, 0u);
    EXPECT_EQ(std::memcmp(&position, &before, sizeof position), 0);
    EXPECT_EQ(ply, 999);
    EXPECT_EQ(undo_sp, undo_before);
    EXPECT_EQ(move_sp, 0);
    EXPECT_EQ(hash_history[ply], compute_hash());
}

TEST(RootSearch, LineOfMovesIgnoresAppendsPastItsEnd)
{
    pv_top = 0;
    for (unsigned m = 1; m <= 200; ++m)
        append_to_pv(m);
    EXPECT_EQ(pv_top, pv_size);
    EXPECT_EQ(pv_buffer[pv_size - 1], pv_size);
}

TEST(RootSearch, LoadedBookKeepsTheRegionFromTheSearch)
{
    // Book records are not table entries: nothing is read or written there.
    set_up(start);
    constexpr size_t table_bytes = sizeof(tt_entry) * tt_slots;
    std::memset(shared_region, 0x5A, table_bytes);
    const std::vector<unsigned char> snapshot(shared_region, shared_region + table_bytes);
    book_size = 1000;
    root_output(3);
    EXPECT_NE(searched_move, 0u);
    EXPECT_EQ(std::memcmp(snapshot.data(), shared_region, table_bytes), 0);

    // Entries that would decide the score are not probed either.
    for (int book : {1000, 0}) {
        set_up(two_replies);
        plant_child_entries();
        book_size = book;
        root_output(3);
        if (book) {
            EXPECT_NE(root_score, -planted_score);
        } else {
            EXPECT_EQ(root_score, -planted_score);
        }
    }
    book_size = 0;
}

struct sd_case {
    const char* line;
    int before, after;
};

TEST(SdCommand, BoundsAndShowsTheDepth)
{
    const sd_case cases[] = {
        {"sd 20", 4, 8}, {"sd 8", 4, 8}, {"sd 5", 4, 5}, {"sd 1", 4, 1},
        {"sd 0", 4, 1},  {"sd -3", 4, 1}, {"sd", 4, 4},  {"sd deep", 6, 6},
    };
    for (const sd_case& c : cases) {
        max_depth = c.before;
        const std::string out = output_of([&] { sd_command(c.line); });
        EXPECT_EQ(max_depth, c.after) << c.line;
        EXPECT_EQ(out, "maximum search depth is " + std::to_string(c.after) + " plies\n") << c.line;
    }
    max_depth = start_max_depth;
}

struct test_case {
    const char* line;
    int max_depth;
    size_t lines;
};

TEST(TestCommand, SearchesToItsDepthWithoutClearingAnything)
{
    const test_case cases[] = {
        {"test", 3, 3},
        {"test 2", 4, 2},
        {"test 100", 4, 64},  // the deepest the search's storage is sized for
    };
    for (const test_case& c : cases) {
        set_up(two_replies);
        plant_child_entries();
        history[1234] = 300;
        max_depth = c.max_depth;
        const std::string out = output_of([&] { test_command(c.line); });
        const auto lines = lines_of(out);
        ASSERT_EQ(lines.size(), c.lines) << c.line;
        EXPECT_EQ(lines.back().substr(0, lines.back().find(' ')), std::to_string(c.lines)) << c.line;
        // The planted entries were used and the history kept.
        EXPECT_EQ(root_score, -planted_score) << c.line;
        EXPECT_EQ(history[1234], 300) << c.line;
    }

    set_up(two_replies);
    root_score = 5;
    EXPECT_EQ(output_of([] { test_command("test 0"); }), "");
    EXPECT_EQ(root_score, 0);
    max_depth = start_max_depth;
}

}  // namespace
