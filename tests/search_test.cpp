// The alpha-beta search: terminal nodes, repetition, the table, ordering,
// the check extension, history and the line of moves.
#include <cstring>
#include <initializer_list>

#include "board/attacks.h"
#include "test_util.h"

namespace {

constexpr const char* start = start_fen.data();
constexpr const char* mated = "k7/1Q6/1K6/8/8/8/8/8 b - -";
constexpr const char* stalemated = "k7/8/1Q6/8/8/8/8/K7 b - -";
// White in check from a1 with Kh2 the only legal reply.
constexpr const char* one_reply = "k7/8/8/8/8/7P/6P1/r6K w - -";

// What search starts from: tables built, attacks of the position, no nodes.
void prepare(std::string_view fen)
{
    set_up(fen);
    build_eval_tables();
    compute_all_attacks();
    nodes = 0;
    pv_top = 0;
}

tt_entry& slot_of(uint32_t key) { return tt_slot(key); }

bool is_empty(const tt_entry& e)
{
    return e.check == 0 && e.move == 0 && e.score == 0 && e.bound == 0 && e.depth == 0;
}

int stored_slots()
{
    int count = 0;
    for (int i = 0; i < tt_slots; ++i)
        count += !is_empty(tt_slot(static_cast<uint32_t>(i) << 16));
    return count;
}

bool history_is_clear()
{
    for (uint16_t h : history)
        if (h)
            return false;
    return true;
}

// Game moves, each key stored as the main loop does.
void play(std::initializer_list<const char*> moves)
{
    for (const char* m : moves) {
        make_move(word(m));
        hash_history[ply] = compute_hash();
    }
}

struct terminal_case {
    const char* fen;
    int alpha, beta;
    int result, bound;
};

TEST(Search, NodeWithoutLegalMoveScoresMateOrStalemate)
{
    const terminal_case cases[] = {
        {mated, -infinite_score, infinite_score, mated_score, 0},
        {mated, -100, 100, mated_score, -1},
        {stalemated, -infinite_score, infinite_score, 0, 0},
        {stalemated, -100, -50, 0, 1},
    };
    for (const terminal_case& c : cases) {
        prepare(c.fen);
        history[0] = 7;
        const uint32_t key = compute_hash();
        EXPECT_EQ(search(3, c.alpha, c.beta), c.result) << c.fen;
        EXPECT_EQ(nodes, 1) << c.fen;
        EXPECT_EQ(history[0], 7 + 9) << c.fen;
        const tt_entry& e = slot_of(key);
        EXPECT_EQ(e.check, key & 0xFFFF) << c.fen;
        EXPECT_EQ(e.move, 0) << c.fen;
        EXPECT_EQ(e.score, c.result) << c.fen;
        EXPECT_EQ(e.depth, 3) << c.fen;
        EXPECT_EQ(e.bound, c.bound) << c.fen;
        EXPECT_EQ(pv_top, 0) << c.fen;
        EXPECT_EQ(move_sp, 0) << c.fen;
    }
}

TEST(Search, ThirdOccurrenceIsADrawAndSecondIsSearched)
{
    struct repetition_case {
        int shuffles;             // times Nf3 Nf6 Ng1 Ng8 is played
        uint8_t irreversible_ply; // how far back the scan may look
        bool draw;
    };
    const repetition_case cases[] = {
        {2, 0, true},   // start position at plies 0, 4 and 8
        {1, 0, false},  // plies 0 and 4 only
        {2, 1, false},  // ply 0 lies beyond the last irreversible move
    };
    for (const repetition_case& c : cases) {
        prepare(start);
        for (int i = 0; i < c.shuffles; ++i)
            play({"g1f3", "g8f6", "f3g1", "f6g8"});
        position.irreversible_ply = c.irreversible_ply;
        compute_all_attacks();
        const uint32_t key = compute_hash();
        const int result = search(2, -infinite_score, infinite_score);
        if (c.draw) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(nodes, 1);
            EXPECT_TRUE(is_empty(slot_of(key)));
            EXPECT_TRUE(history_is_clear());
        } else {
            EXPECT_GT(nodes, 1) << c.shuffles << " " << int(c.irreversible_ply);
            EXPECT_EQ(slot_of(key).check, key & 0xFFFF);
            EXPECT_EQ(slot_of(key).depth, 2);
        }
        EXPECT_EQ(ply, 4 * c.shuffles);
    }
}

struct probe_case {
    int8_t bound;
    int16_t score;
    int8_t depth;
    bool check_matches;
    bool cut;
};

TEST(Search, TableEntryCutsOffByItsBound)
{
    // Searched at depth 2 with the window (-100, 100).
    const probe_case cases[] = {
        {1, 150, 5, true, true},     {1, 100, 5, true, true},   {1, 50, 5, true, false},
        {-1, -150, 5, true, true},   {-1, -100, 5, true, true}, {-1, 50, 5, true, false},
        {0, 50, 5, true, true},      {0, 50, 2, true, true},    {0, 50, 1, true, false},
        {0, 50, 5, false, false},
    };
    for (const probe_case& c : cases) {
        prepare(start);
        const uint32_t key = compute_hash();
        tt_entry& e = slot_of(key);
        e = {static_cast<uint16_t>((key & 0xFFFF) ^ (c.check_matches ? 0 : 1)), 0, c.score, c.bound, c.depth};
        const tt_entry planted = e;
        const int result = search(2, -100, 100);
        const auto label = testing::Message() << "bound " << int(c.bound) << " score " << c.score << " depth "
                                              << int(c.depth) << " match " << c.check_matches;
        if (c.cut) {
            EXPECT_EQ(result, c.score) << label;
            EXPECT_EQ(nodes, 1) << label;
            EXPECT_EQ(std::memcmp(&e, &planted, sizeof e), 0) << label;
            EXPECT_TRUE(history_is_clear()) << label;
        } else {
            EXPECT_GT(nodes, 1) << label;
            EXPECT_EQ(e.check, key & 0xFFFF) << label;
            EXPECT_EQ(e.depth, 2) << label;
        }
    }
}

TEST(Search, TableMoveIsTriedFirstEvenFromAShallowEntry)
{
    // Every move fails high against beta -9999, so the stored move is the
    // first one tried: without a hint the highest word of the top class.
    struct hint_case {
        unsigned hint, first;
    };
    const hint_case cases[] = {{0, word("h2h4")}, {word("a2a3"), word("a2a3")}, {word("b1c3"), word("b1c3")}};
    for (const hint_case& c : cases) {
        prepare(start);
        const uint32_t key = compute_hash();
        if (c.hint)
            slot_of(key) = {static_cast<uint16_t>(key & 0xFFFF), static_cast<uint16_t>(c.hint), 0, 0, 0};
        EXPECT_GE(search(1, -10000, -9999), -9999);
        EXPECT_EQ(nodes, 2) << c.hint;
        EXPECT_EQ(slot_of(key).move, c.first) << c.hint;
        EXPECT_EQ(slot_of(key).bound, 1) << c.hint;
        // The lifting bits are gone again; only depth squared was added.
        EXPECT_EQ(history[c.first & 4095], 1) << c.hint;
    }
}

TEST(Search, NodeInCheckSearchesRepliesAtTheSameDepth)
{
    prepare(one_reply);
    make_move(word("h1h2"));
    const uint32_t reply_key = compute_hash();
    unmake_move();
    compute_all_attacks();
    search(1, -infinite_score, infinite_score);
    // The reply got a full-width node of its own, which stores; quiesce
    // does not.
    EXPECT_EQ(slot_of(reply_key).check, reply_key & 0xFFFF);
    EXPECT_EQ(slot_of(reply_key).depth, 1);
    EXPECT_EQ(stored_slots(), 2);

    prepare(start);
    search(1, -infinite_score, infinite_score);
    EXPECT_EQ(stored_slots(), 1);
}

TEST(Search, HistoryIsHalvedFourTimesPastItsLimit)
{
    struct shift_case {
        uint16_t before, after, other_after;
    };
    // Depth 4 adds 16 to history[0] at a mated node; 100 is a bystander.
    const shift_case cases[] = {{500, 516 >> 4, 100 >> 4}, {495, 511, 100}};
    for (const shift_case& c : cases) {
        prepare(mated);
        history[0] = c.before;
        history[1234] = 100;
        history[4095] = 17;
        search(4, -infinite_score, infinite_score);
        EXPECT_EQ(history[0], c.after) << c.before;
        EXPECT_EQ(history[1234], c.other_after) << c.before;
        EXPECT_EQ(history[4095], c.before == 500 ? 1 : 17) << c.before;
    }
}

TEST(Search, OpenWindowNodeLeavesItsBestMoveInTheLine)
{
    prepare("k7/8/8/3q4/8/8/8/K2R4 w - -");
    pv_top = 5;
    search(1, -infinite_score, infinite_score);
    ASSERT_EQ(pv_top, 1);
    EXPECT_EQ(pv_buffer[0], word("d1d5"));

    // A null window neither restarts nor extends the line.
    prepare("k7/8/8/3q4/8/8/8/K2R4 w - -");
    pv_top = 3;
    pv_buffer[2] = 0x0ABC;
    search(1, 0, 1);
    EXPECT_EQ(pv_top, 3);
    EXPECT_EQ(pv_buffer[2], 0x0ABC);
}

TEST(Search, MateScoresCountTheDistance)
{
    struct mate_case {
        const char* fen;
        int depth, score;
    };
    const mate_case cases[] = {
        {"8/k1K5/8/8/8/8/8/1R6 w - -", 2, 30000},   // Ra1 mates
        {"k7/2K5/8/8/8/8/8/1R6 b - -", 3, -29999},  // Ka7 forced, then Ra1
    };
    for (const mate_case& c : cases) {
        prepare(c.fen);
        const position_record before = position;
        const int ply_before = ply;
        EXPECT_EQ(search(c.depth, -infinite_score, infinite_score), c.score) << c.fen;
        EXPECT_EQ(std::memcmp(&position, &before, sizeof position), 0) << c.fen;
        EXPECT_EQ(ply, ply_before) << c.fen;
        EXPECT_EQ(undo_sp, 0) << c.fen;
        EXPECT_EQ(move_sp, 0) << c.fen;
    }
    // One ply short, quiesce cannot see the mate.
    prepare("8/k1K5/8/8/8/8/8/1R6 w - -");
    EXPECT_LT(search(1, -infinite_score, infinite_score), mate_threshold);
}

}  // namespace
