// Evaluation tables, the static evaluation and the quiescence search.
#include <cstring>

#include "board/attacks.h"
#include "test_util.h"

namespace {

// The noise term is ((key ^ random_state) % 17) - 8, so this key makes it 0.
int evaluation_without_noise()
{
    return evaluate(static_cast<uint32_t>(random_state) ^ 8u);
}

// What quiesce starts from: tables built, attacks of the position, no nodes.
void prepare(std::string_view fen, bool knightmate_rules = false)
{
    set_up(fen, knightmate_rules);
    build_eval_tables();
    compute_all_attacks();
    nodes = 0;
}

// The stand-pat score, from the side to move.
int stand_pat()
{
    const int white_view = evaluate(compute_hash());
    return (ply & 1) ? -white_view : white_view;
}

struct table_case {
    const char* fen;
    bool knightmate;
    int ply;  // -1: as the FEN sets it
    int code;
    const char* square;
    int value;
};

TEST(EvalTables, EntriesFollowPieceSquareAndPosition)
{
    const char* const start = start_fen.data();
    constexpr const char* kings = "k7/8/8/8/8/8/8/K7 w - -";
    constexpr const char* no_black_e_pawn = "rnbqkbnr/pppp1ppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
    const table_case cases[] = {
        {start, false, -1, white_knight, "g1", 318},  // 325 + 2 - (2 + 7)
        {start, false, -1, black_knight, "b8", -317},
        {start, false, -1, white_rook, "a1", 524},
        {start, false, -1, black_rook, "h8", -523},
        {start, false, -1, white_king, "e1", 404},
        {start, false, -1, white_king, "g1", 502},  // castled bonus
        {start, false, -1, black_king, "g8", -502},
        {start, false, -1, white_queen, "d4", 930},
        {start, false, -1, black_queen, "d4", -910},
        {start, false, -1, white_bishop, "e4", 325},
        {start, false, -1, black_bishop, "h8", -325},
        {start, false, -1, white_pawn, "e7", 150},  // file holds a black pawn
        {kings, false, -1, white_pawn, "e7", 200},
        {kings, false, -1, black_pawn, "e2", -200},
        {kings, false, -1, white_pawn, "d2", 90},
        // Knightmate: opening values up to ply 77, the later ones from 78.
        {start, true, 77, white_king, "h3", 2030},
        {start, true, 77, black_king, "h3", -2030},
        {start, true, 77, white_king, "g1", 2102},
        {start, true, 77, white_knight, "d4", 290},
        {start, true, 77, black_knight, "d4", -290},
        {no_black_e_pawn, true, 77, white_pawn, "e7", 120},
        {start, true, 78, white_king, "h3", 403},
        {start, true, 78, black_king, "h3", -403},
        {start, true, 78, white_knight, "d4", 335},  // no king-distance term
        {start, true, 78, black_knight, "b8", -327},
        {no_black_e_pawn, true, 78, white_pawn, "e7", 200},
        {start, true, 78, white_queen, "d4", 930},
    };
    for (const table_case& c : cases) {
        set_up(c.fen, c.knightmate);
        if (c.ply >= 0)
            ply = c.ply;
        build_eval_tables();
        EXPECT_EQ(piece_square_value[c.code - 1][square(c.square)], c.value)
            << c.fen << " knightmate " << c.knightmate << " ply " << ply << " code " << c.code << " on "
            << c.square;
    }
}

struct eval_case {
    const char* fen;
    int value;  // from White, without noise
};

TEST(StaticEvaluation, SumsMaterialPawnsRooksAndControl)
{
    const eval_case cases[] = {
        {start_fen.data(), 20},  // only the queens differ
        {"k7/8/8/8/8/8/8/K7 w - -", 0},
        // Doubled isolated pawns: 90 + 104, -2 * (15 + 45), control 14 - 3.
        {"k7/8/8/8/8/4P3/4P3/K7 w - -", 85},
        {"k7/4p3/4p3/8/8/8/8/K7 w - -", -85},
        // Weakness counts 2, 1 and 2: 90 + 95 - 95, -20 - 5 + 20, control 11 - 7.
        {"k7/4p3/8/8/8/8/3PP3/K7 w - -", 89},
        // The board edge counts as a file without pawns.
        {"k7/p7/8/8/8/8/PP6/K7 w - -", 98},
        // Rook on an open file: 521 + 20, control 16 - 1.
        {"k7/8/8/8/8/8/8/KR6 w - -", 556},
        {"kr6/8/8/8/8/8/8/K7 w - -", -556},
        // Half-open file: 521 + 10, pawn -100 + 45, control 16 - 5.
        {"k7/1p6/8/8/8/8/8/KR6 w - -", 487},
    };
    for (const eval_case& c : cases) {
        prepare(c.fen);
        EXPECT_EQ(evaluation_without_noise(), c.value) << c.fen;
    }
}

TEST(StaticEvaluation, NoiseComesFromKeyAndGenerator)
{
    prepare(start_fen.data());
    const int plain = evaluation_without_noise();
    for (uint32_t key : {0u, 1u, 16u, 0x12345678u, 0xFFFFFFFFu}) {
        const int noise = static_cast<int>((key ^ static_cast<uint32_t>(random_state)) % 17) - 8;
        EXPECT_EQ(evaluate(key) - plain, noise) << key;
    }

    // The start position with noise, and with the other side to move: the
    // keys differ in bit 0, so the noise does too.
    const int white_to_move = quiesce(-infinite_score, infinite_score);
    EXPECT_GE(white_to_move, 12);
    EXPECT_LE(white_to_move, 28);
    prepare("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -");
    const int black_to_move = -quiesce(-infinite_score, infinite_score);
    EXPECT_GE(black_to_move, 12);
    EXPECT_LE(black_to_move, 28);
    EXPECT_NE(white_to_move, black_to_move);
}

struct stand_pat_case {
    const char* fen;
    int alpha, beta;
    bool writes_no_move;  // nothing generated at all
};
constexpr int beta_at_stand_pat = 99999;

TEST(Quiesce, ReturnsStandPatWhenNothingIsTried)
{
    const stand_pat_case cases[] = {
        {start_fen.data(), -infinite_score, infinite_score, true},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -", -infinite_score, infinite_score, true},
        // Fail-soft: the stand pat comes back below alpha.
        {start_fen.data(), 1000, 2000, true},
        // At or above beta before any move is generated, though Qxd4 is there.
        {"k7/8/8/8/3r4/8/8/K2Q4 w - -", -infinite_score, -1000, true},
        {"k7/8/8/8/3r4/8/8/K2Q4 w - -", -infinite_score, beta_at_stand_pat, true},
        // En passant is not a quiescence move.
        {"k7/8/8/3pP3/8/8/8/K7 w - d6", -infinite_score, infinite_score, true},
        // In check; the only capture, Kxd2, is illegal.
        {"k7/8/8/b7/8/8/3p4/4K3 w - -", -infinite_score, infinite_score, false},
    };
    constexpr uint16_t sentinel = 0xBEEF;
    for (const stand_pat_case& c : cases) {
        prepare(c.fen);
        const position_record before = position;
        const int base = move_sp, expected = stand_pat();
        for (int i = base; i < base + 64; ++i)
            move_stack[i] = {sentinel, sentinel};

        const int beta = c.beta == beta_at_stand_pat ? expected : c.beta;
        EXPECT_EQ(quiesce(c.alpha, beta), expected) << c.fen;
        EXPECT_EQ(nodes, 1) << c.fen;
        EXPECT_EQ(move_sp, base) << c.fen;
        EXPECT_EQ(std::memcmp(&position, &before, sizeof position), 0) << c.fen;
        EXPECT_EQ(hash_history[ply], compute_hash()) << c.fen;
        if (c.writes_no_move) {
            for (int i = base; i < base + 64; ++i)
                ASSERT_EQ(move_stack[i].move, sentinel) << c.fen << " entry " << i;
        }
    }
}

TEST(Quiesce, EnPassantPositionReallyOffersTheCapture)
{
    prepare("k7/8/8/3pP3/8/8/8/K7 w - d6");
    generate_moves(0);
    bool found = false;
    for (int i = 0; i < move_sp; ++i)
        found |= move_stack[i].move == (special_bit | word("e5d6"));
    EXPECT_TRUE(found);
}

struct tried_case {
    const char* fen;
    int nodes;
};

TEST(Quiesce, TriesCapturesPromotionsAndCastling)
{
    const tried_case cases[] = {
        {"k7/8/8/8/8/8/3p4/4K3 w - -", 2},     // Kxd2, legal here
        {"7k/1P6/8/8/8/8/8/K7 w - -", 5},      // four promotions, none captures
        {"k7/8/8/8/8/8/8/4K2R w K -", 2},      // castling
        {"k7/8/8/8/3r4/8/8/K2Q4 w - -", 2},    // Qxd4
    };
    for (const tried_case& c : cases) {
        prepare(c.fen);
        const int undo_before = undo_sp, ply_before = ply;
        quiesce(-infinite_score, infinite_score);
        EXPECT_EQ(nodes, c.nodes) << c.fen;
        EXPECT_EQ(move_sp, 0) << c.fen;
        EXPECT_EQ(undo_sp, undo_before) << c.fen;
        EXPECT_EQ(ply, ply_before) << c.fen;
    }
}

// The value of a child is its own stand pat, negated back to the parent.
int child_stand_pat(unsigned move)
{
    make_move(move);
    compute_all_attacks();
    const int value = -stand_pat();
    unmake_move();
    compute_all_attacks();
    return value;
}

TEST(Quiesce, BestChildBeatsStandPat)
{
    prepare("k7/8/8/8/3r4/8/8/K2Q4 w - -");
    const int after_capture = child_stand_pat(word("d1d4"));
    EXPECT_EQ(quiesce(-infinite_score, infinite_score), after_capture);

    // The queen promotion is the best of the four.
    prepare("7k/1P6/8/8/8/8/8/K7 w - -");
    const int after_queen = child_stand_pat(special_bit | word("b7b8"));
    EXPECT_EQ(quiesce(-infinite_score, infinite_score), after_queen);
}

}  // namespace
