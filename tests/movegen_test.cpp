// Pseudo-legal generation: order, ordering scores, castling, en passant and
// the legality test.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "board/attacks.h"
#include "test_util.h"

namespace {

using entry = std::pair<unsigned, unsigned>;  // move word, score

// What generate_moves pushes from a fresh attack computation; the stack top
// is set back afterwards.
std::vector<entry> generated(uint16_t minimum = 0)
{
    // Castling and the scores depend on which squares are attacked, so the attacks must belong to
    // the position now on the board.
    compute_all_attacks();
    const int mark = move_sp;
    generate_moves(minimum);
    std::vector<entry> list;
    for (int i = mark; i < move_sp; ++i)
        list.emplace_back(move_stack[i].move, move_stack[i].score);
    move_sp = mark;
    return list;
}

// Keeps the order of the words, so that comparing the result with generated() checks order as well
// as content.
std::vector<entry> all_scored(std::initializer_list<unsigned> words, unsigned score)
{
    std::vector<entry> list;
    for (unsigned w : words)
        list.emplace_back(w, score);
    return list;
}

bool has_move(const std::vector<entry>& list, unsigned move)
{
    // The whole word is compared, flags included: a move with the special bit is not found by its
    // plain squares.
    return std::any_of(list.begin(), list.end(), [&](const entry& e) { return e.first == move; });
}

unsigned score_of(const std::vector<entry>& list, unsigned move)
{
    for (const entry& e : list)
        if (e.first == move)
            return e.second;
    // A missing move fails the test without ending it; the 0 returned then fails the caller's
    // comparison too.
    ADD_FAILURE() << "move " << move << " not generated";
    return 0;
}

}  // namespace

TEST(GenerateMoves, StartPositionOrderAndScores)
{
    // A fatal failure inside set_up would only return from set_up; the macro makes it end this
    // test as well.
    ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
    // The pawns' steps, their double steps, then the pieces kind by kind.
    const auto expected = all_scored(
        {word("a2a3"), word("b2b3"), word("c2c3"), word("d2d3"), word("e2e3"), word("f2f3"),
         word("g2g3"), word("h2h3"), word("a2a4"), word("b2b4"), word("c2c4"), word("d2d4"),
         word("e2e4"), word("f2f4"), word("g2g4"), word("h2h4"), word("b1a3"), word("b1c3"),
         word("g1f3"), word("g1h3")},
        5120);
    EXPECT_EQ(generated(), expected);
    // Quiet moves score at most 5120 here, so a minimum of 5632 leaves none of them.
    EXPECT_TRUE(generated(5632).empty());

    // The history entry of a move is or-ed into its score.
    history[word("e2e4")] = 7;
    // 5120 has its low ten bits clear, so or-ing in 7 gives 5127.
    EXPECT_EQ(score_of(generated(), word("e2e4")), 5127u);
}

TEST(GenerateMoves, KnightmateStartPosition)
{
    ASSERT_NO_FATAL_FAILURE(set_up(start_fen, true));
    // The K jumps to d3 and f3; the N pieces, stepping like kings, are boxed in.
    const auto expected = all_scored(
        {word("a2a3"), word("b2b3"), word("c2c3"), word("d2d3"), word("e2e3"), word("f2f3"),
         word("g2g3"), word("h2h3"), word("a2a4"), word("b2b4"), word("c2c4"), word("d2d4"),
         word("e2e4"), word("f2f4"), word("g2g4"), word("h2h4"), word("e1d3"), word("e1f3")},
        5120);
    EXPECT_EQ(generated(), expected);
}

TEST(GenerateMoves, EnPassantComesLast)
{
    ASSERT_NO_FATAL_FAILURE(set_up("4k3/8/8/3Pp3/8/8/8/4K3 w - e6"));
    // Squares count file first, file * 8 + rank from 0: 36 is e5, the square of the pawn to be
    // taken, while the FEN names e6, which is 37.
    ASSERT_EQ(position.ep_square, 36);
    // The last word is d5e6 with the special bit: 4096 + 28 * 64 + 37 = 0x1725.
    const auto expected = all_scored({word("d5d6"), word("e1d1"), word("e1d2"), word("e1e2"),
                                      word("e1f1"), word("e1f2"), 0x1725},
                                     5120);
    EXPECT_EQ(generated(), expected);
    // En passant scores like a quiet move and is dropped by the capture minimum, which is why
    // quiesce does not try it.
    EXPECT_TRUE(generated(5632).empty());

    // Black takes towards rank 3, from either side of the pawn.
    ASSERT_NO_FATAL_FAILURE(set_up("4k3/8/8/8/2pPp3/8/8/4K3 b - d3"));
    const auto black = generated();
    EXPECT_TRUE(has_move(black, word("c4d3", special_bit)));
    EXPECT_TRUE(has_move(black, word("e4d3", special_bit)));
}

TEST(GenerateMoves, DoubleStepIsSpecialWhenThePassedSquareIsAttacked)
{
    ASSERT_NO_FATAL_FAILURE(set_up("4k3/4p3/8/3P4/8/8/8/4K3 b - -"));
    const auto list = generated();
    // A quiet move to an attacked square loses the mover's value, 512 for a pawn: 5120 - 512 =
    // 4608.
    EXPECT_EQ(score_of(list, word("e7e6")), 4608u);  // d5 attacks e6
    // The word is 4096 + 38 * 64 + 36. The pawn lands on e5, which is not attacked, so nothing
    // comes off its score.
    EXPECT_EQ(score_of(list, 0x19A4), 5120u);        // e7-e5 with the special bit
    EXPECT_FALSE(has_move(list, word("e7e5")));

    ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
    for (const entry& e : generated())
        EXPECT_EQ(e.first & special_bit, 0u) << e.first;
}

// Perft's generation: the same moves in the same order, each with score 0,
// from positions with every kind of special move, in both games.
TEST(GenerateMoves, UnscoredListIsTheFullListWithoutScores)
{
    const std::pair<const char*, bool> positions[] = {
        {start_fen.data(), false},
        {start_fen.data(), true},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", false},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1pP1P3/2N2Q1p/PP1BBPPP/R3K2R b KQkq c3", false},
        {"r3k3/1P6/8/8/8/8/8/4K2R w K -", false},
        {"4k3/4p3/8/3P4/8/8/8/4K3 b - -", false},
        {"rmbqkbmr/pppppppp/8/8/8/8/PPPPPPPP/RMBQKBMR w KQkq -", true},
    };
    for (const auto& [fen, knightmate_rules] : positions) {
        SCOPED_TRACE(fen);
        ASSERT_NO_FATAL_FAILURE(set_up(fen, knightmate_rules));
        std::vector<entry> expected = generated();
        // Only the scores are cleared; the order of the scored list stays and is what the other
        // generator must match.
        for (entry& e : expected)
            e.second = 0;
        // Both generators start from the same position, attacks and stack top, since generated()
        // has put move_sp back.
        compute_all_attacks();
        const int mark = move_sp;
        generate_unscored_moves();
        std::vector<entry> list;
        for (int i = mark; i < move_sp; ++i)
            list.emplace_back(move_stack[i].move, move_stack[i].score);
        move_sp = mark;
        EXPECT_EQ(list, expected);
    }
}

TEST(GenerateMoves, PromotionsFirstCastlingLast)
{
    ASSERT_NO_FATAL_FAILURE(set_up("r3k3/1P6/8/8/8/8/8/4K2R w K -"));
    // Promotions all score 5120, even b7a8, which takes a rook: the victim adds nothing. For each
    // target square the queen comes first.
    const auto promotions = all_scored(
        {word("b7a8", to_queen), word("b7a8", to_rook), word("b7a8", to_bishop),
         word("b7a8", to_knight), word("b7b8", to_queen), word("b7b8", to_rook),
         word("b7b8", to_bishop), word("b7b8", to_knight)},
        5120);
    const auto list = generated();
    // std::equal reads as many entries from list as promotions holds, so the length must be
    // settled first.
    ASSERT_GT(list.size(), promotions.size());
    EXPECT_TRUE(std::equal(promotions.begin(), promotions.end(), list.begin()));
    EXPECT_EQ(list.back(), entry(white_short_castle, 5120));

    // Promotions and castling pass the minimum of 5632 although they score 5120. The quiescence
    // search depends on this to try them.
    auto captures = promotions;
    captures.emplace_back(white_short_castle, 5120);
    EXPECT_EQ(generated(5632), captures);
}

TEST(GenerateMoves, CastlingRules)
{
    // The two flags say which castling moves the side to move should be offered. Generation wants
    // the right, empty squares between K and rook, and no attack on the K's square or the one it
    // crosses.
    struct castling_case {
        const char* fen;
        bool knightmate;
        bool short_castle, long_castle;
    };
    const castling_case cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R w KQ -", false, true, true},
        {"4k3/8/8/8/8/8/8/R3K2R w K -", false, true, false},
        {"4k3/4r3/8/8/8/8/8/R3K2R w KQ -", false, false, false},  // in check
        {"4k3/8/8/8/2b5/8/8/R3K2R w KQ -", false, false, true},   // f1 attacked
        {"4k3/8/8/8/8/8/8/RN2K2R w KQ -", false, true, false},    // b1 taken
        {"4k3/8/8/8/8/8/8/R3K1NR w KQ -", false, false, true},    // g1 taken
        {"4k1r1/8/8/8/8/8/8/R3K2R w KQ -", false, true, true},    // g1 attacked: legality's job
        {"r3k2r/8/8/8/8/8/8/3RK3 b kq -", false, true, false},    // d8 attacked
        // A black N on g3 covers f1 in normal chess, not in knightmate.
        {"4k3/8/8/8/8/6n1/8/4K2R w K -", false, false, false},
        {"4k3/8/8/8/8/6n1/8/4K2R w K -", true, true, false},
        // A black N on e2 checks the knightmate K, not the normal one.
        {"4k3/8/8/8/8/8/4n3/4K2R w K -", false, true, false},
        {"4k3/8/8/8/8/8/4n3/4K2R w K -", true, false, false},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQK2R w KQkq -", true, true, false},
    };
    for (const castling_case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + (c.knightmate ? " knightmate" : ""));
        ASSERT_NO_FATAL_FAILURE(set_up(c.fen, c.knightmate));
        const bool white = !(ply & 1);
        const auto list = generated();
        EXPECT_EQ(has_move(list, white ? white_short_castle : black_short_castle), c.short_castle);
        EXPECT_EQ(has_move(list, white ? white_long_castle : black_long_castle), c.long_castle);
        // Castling is generated last, so when either side is open the final entry is a castling
        // move.
        if (c.short_castle || c.long_castle) {
            EXPECT_EQ(list.back().second, 5120u);
        }
    }
}

TEST(GenerateMoves, ScoresOfCapturesAndAttackedSquares)
{
    ASSERT_NO_FATAL_FAILURE(set_up("4k3/8/8/8/8/2q5/8/1N2K3 w - -"));
    auto list = generated();
    // An undefended victim adds its full value to 5632: a queen is 9 * 512 = 4608, which makes
    // 10240.
    EXPECT_EQ(score_of(list, word("b1c3")), 10240u);
    // The queen on c3 attacks a3 and d2, so the knight's 3 * 512 comes off 5120. White is in
    // check, yet these moves are listed, since generation leaves legality to a later test.
    EXPECT_EQ(score_of(list, word("b1a3")), 3584u);
    EXPECT_EQ(score_of(list, word("b1d2")), 3584u);
    EXPECT_EQ(generated(5632), std::vector<entry>({{word("b1c3"), 10240}}));

    ASSERT_NO_FATAL_FAILURE(set_up("4k3/8/8/8/2b5/8/8/R3K2R w KQ -"));
    list = generated();
    // The bishop on c4 attacks f1, a2 and a6, so a rook going there loses 5 * 512 from 5120; a3 is
    // out of its reach.
    EXPECT_EQ(score_of(list, word("h1f1")), 2560u);
    EXPECT_EQ(score_of(list, word("a1a2")), 2560u);
    EXPECT_EQ(score_of(list, word("a1a6")), 2560u);
    EXPECT_EQ(score_of(list, word("a1a3")), 5120u);
    EXPECT_EQ(score_of(list, word("e1e2")), 5120u);  // the K is worth 0 here

    // A defended victim: the capturer's value comes off.
    ASSERT_NO_FATAL_FAILURE(set_up("4k3/8/2p5/3p4/8/8/8/3QK3 w - -"));
    // The c6 pawn guards d5: the pawn taken adds 512 and the queen risked takes off 4608, leaving
    // 1536, far below a quiet move.
    EXPECT_EQ(score_of(generated(), word("d1d5")), 5632u + 512 - 4608);
}

TEST(LeavesKingAttacked, PinsAndAttackedSquares)
{
    // expected is 1 when the move would leave the mover's own K attacked, and 0 when it is legal.
    struct legality_case {
        const char* fen;
        bool knightmate;
        unsigned move;
        int expected;
    };
    // The cases cover pinned pieces, K steps, castling onto an attacked square, and en passant. In
    // knightmate the N on g3 reaches adjacent squares only, so f3 is closed to the K and d3 is
    // open.
    const legality_case cases[] = {
        {"4k3/4r3/8/8/8/8/4R3/4K3 w - -", false, word("e2e5"), 0},  // along the pin
        {"4k3/4r3/8/8/8/8/4R3/4K3 w - -", false, word("e2e7"), 0},
        {"4k3/4r3/8/8/8/8/4R3/4K3 w - -", false, word("e2a2"), 1},
        {"4k3/8/8/3b4/8/5N2/8/7K w - -", false, word("f3d2"), 1},
        {"3rk3/8/8/8/8/8/8/4K3 w - -", false, word("e1d1"), 1},
        {"3rk3/8/8/8/8/8/8/4K3 w - -", false, word("e1d2"), 1},
        {"3rk3/8/8/8/8/8/8/4K3 w - -", false, word("e1f1"), 0},
        {"4k1r1/8/8/8/8/8/8/R3K2R w KQ -", false, white_short_castle, 1},
        {"4k1r1/8/8/8/8/8/8/R3K2R w KQ -", false, white_long_castle, 0},
        // Taking en passant empties two squares of the K's rank.
        {"8/8/8/K2pP2r/8/8/8/4k3 w - d6", false, word("e5d6", special_bit), 1},
        {"4k3/8/8/8/8/6n1/8/4K3 w - -", true, word("e1f3"), 1},
        {"4k3/8/8/8/8/6n1/8/4K3 w - -", true, word("e1d3"), 0},
        {"3rk3/8/8/8/8/8/8/4K3 b - -", false, word("e8e7"), 0},
        {"4k3/8/8/8/8/8/8/3RK3 b - -", false, word("e8d7"), 1},
    };
    for (const legality_case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " move " + std::to_string(c.move));
        ASSERT_NO_FATAL_FAILURE(set_up(c.fen, c.knightmate));
        compute_all_attacks();
        // The test of a move must leave the position, ply and both stack tops as they were,
        // because callers ask it about moves while still walking the list they came from.
        const auto before = position_bytes();
        const int32_t ply_before = ply;
        const int undo_before = undo_sp, move_sp_before = move_sp;
        EXPECT_EQ(leaves_king_attacked(c.move), c.expected);
        EXPECT_EQ(position_bytes(), before);
        EXPECT_EQ(ply, ply_before);
        EXPECT_EQ(undo_sp, undo_before);
        EXPECT_EQ(move_sp, move_sp_before);
    }
}
