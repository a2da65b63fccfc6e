// Attack counts, K squares, pawn files and the two block pointers.
#include <numeric>
#include <string>

#include "board/attacks.h"
#include "test_util.h"

namespace {

int total(const attack_table& block)
{
    return std::accumulate(std::begin(block.attacks), std::end(block.attacks), 0);
}

// A bare board with the given pieces, white to move; no K needed here.
void place(std::initializer_list<std::pair<const char*, uint8_t>> pieces)
{
    position = position_record{};
    ply = 0;
    for (const auto& [name, code] : pieces)
        board[square(name)] = code;
    compute_all_attacks();
}

}  // namespace

TEST(Attacks, StartPositionNormalChess)
{
    ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
    compute_all_attacks();
    EXPECT_EQ(white_table.attacks[square("f3")], 3);  // e2, g2, N g1
    EXPECT_EQ(white_table.attacks[square("e2")], 4);  // K, Q, B, N
    EXPECT_EQ(white_table.attacks[square("e4")], 0);
    EXPECT_EQ(white_table.attacks[square("a3")], 2);  // b2, N b1
    EXPECT_EQ(white_table.attacks[square("c1")], 1);  // Q d1
    EXPECT_EQ(black_table.attacks[square("f6")], 3);
    EXPECT_EQ(black_table.attacks[square("e7")], 4);
    EXPECT_EQ(white_block().king_square, 32);
    EXPECT_EQ(black_block().king_square, 39);
    for (int entry = 0; entry < 10; ++entry) {
        const int expected = (entry == 0 || entry == 9) ? 0 : 1;
        EXPECT_EQ(white_table.pawns_on_file[entry], expected) << "entry " << entry;
        EXPECT_EQ(black_table.pawns_on_file[entry], expected) << "entry " << entry;
    }
}

TEST(Attacks, StartPositionKnightmate)
{
    ASSERT_NO_FATAL_FAILURE(set_up(start_fen, true));
    compute_all_attacks();
    EXPECT_EQ(white_table.attacks[square("d3")], 3);  // c2, e2, K e1 jumping
    EXPECT_EQ(white_table.attacks[square("c2")], 3);  // N b1 stepping, Q d1, K e1 jumping
    EXPECT_EQ(white_table.attacks[square("a3")], 1);  // b2 only: N b1 no longer jumps
    EXPECT_EQ(white_table.attacks[square("c1")], 2);  // N b1 stepping, Q d1
    EXPECT_EQ(white_table.attacks[square("f3")], 3);  // e2, g2, K e1 jumping
    EXPECT_EQ(white_table.attacks[square("e2")], 2);  // Q, B: neither K nor N reaches it
    EXPECT_EQ(black_table.attacks[square("d6")], 3);
    EXPECT_EQ(white_block().king_square, 32);
    EXPECT_EQ(black_block().king_square, 39);
}

TEST(Attacks, RookRaysStopAtTheFirstPieceOfEitherColour)
{
    ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
    for (const uint8_t blocker : {white_pawn, black_pawn}) {
        SCOPED_TRACE(std::string("blocker ") + piece_letters[blocker]);
        place({{"a1", white_rook}, {"a4", blocker}});
        for (const char* counted : {"a2", "a3", "a4", "b1", "c1", "h1"})
            EXPECT_EQ(white_table.attacks[square(counted)], 1) << counted;
        for (const char* hidden : {"a5", "a6", "a7", "a8", "a1"})
            EXPECT_EQ(white_table.attacks[square(hidden)], 0) << hidden;
    }

    place({{"a1", white_rook}});
    for (const char* counted : {"a2", "a3", "a4", "a5", "a6", "a7", "a8"})
        EXPECT_EQ(white_table.attacks[square(counted)], 1) << counted;
    EXPECT_EQ(total(white_table), 14);
}

TEST(Attacks, SlidersDoNotWrapAroundTheEdges)
{
    ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
    struct slider_case {
        const char* from;
        uint8_t code;
        int reach;
    };
    const slider_case cases[] = {
        {"h8", white_queen, 21},  // h-file, rank 8, the long diagonal
        {"a8", black_queen, 21},
        {"h1", white_bishop, 7},
        {"d4", white_bishop, 13},
        {"h4", black_rook, 14},
    };
    for (const slider_case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + piece_letters[c.code]);
        place({{c.from, c.code}});
        const attack_table& block = is_white_piece(c.code) ? white_table : black_table;
        EXPECT_EQ(total(block), c.reach);
        EXPECT_EQ(block.attacks[square(c.from)], 0);
    }
    place({{"h8", white_queen}});
    EXPECT_EQ(white_table.attacks[square("a1")], 1);
    EXPECT_EQ(white_table.attacks[square("a8")], 1);
    EXPECT_EQ(white_table.attacks[square("h1")], 1);
    EXPECT_EQ(white_table.attacks[square("a7")], 0);
}

TEST(Attacks, PawnsOnEdgeFilesAttackInwardOnly)
{
    ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
    struct pawn_case {
        const char* from;
        uint8_t code;
        const char* attacked;
        int file_entry;
    };
    const pawn_case cases[] = {
        {"h2", white_pawn, "g3", 8},
        {"a2", white_pawn, "b3", 1},
        {"a7", black_pawn, "b6", 1},
        {"h7", black_pawn, "g6", 8},
    };
    for (const pawn_case& c : cases) {
        SCOPED_TRACE(c.from);
        place({{c.from, c.code}});
        const attack_table& block = is_white_piece(c.code) ? white_table : black_table;
        EXPECT_EQ(block.attacks[square(c.attacked)], 1);
        EXPECT_EQ(total(block), 1);
        EXPECT_EQ(block.pawns_on_file[c.file_entry], 1);
        EXPECT_EQ(block.pawns_on_file[0], 0);
        EXPECT_EQ(block.pawns_on_file[9], 0);
    }
    // A pawn attack counts whatever stands on the square.
    place({{"e4", white_pawn}, {"d5", black_knight}, {"f5", white_knight}});
    EXPECT_EQ(white_table.attacks[square("d5")], 1);
    EXPECT_EQ(white_table.attacks[square("f5")], 1);
}

TEST(Attacks, KingSquares)
{
    ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
    place({{"e8", black_king}});
    EXPECT_EQ(white_block().king_square, 0);
    EXPECT_EQ(black_block().king_square, 39);
    // Two K pieces: the one on the higher square is noted.
    place({{"f6", white_king}, {"c3", white_king}});
    EXPECT_EQ(white_block().king_square, square("f6"));
    EXPECT_EQ(black_block().king_square, 0);
}

TEST(Attacks, BlocksFollowTheSideToMove)
{
    ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
    compute_all_attacks();
    EXPECT_EQ(own_block, &current_attacks().side[0]);
    EXPECT_EQ(enemy_block, &current_attacks().side[1]);
    make_move(square("e2") * 64 + square("e4"));
    compute_all_attacks();
    EXPECT_EQ(own_block, &current_attacks().side[1]);
    EXPECT_EQ(enemy_block, &current_attacks().side[0]);
    // The move just made is legal: black does not attack the white K.
    EXPECT_EQ(black_table.attacks[white_block().king_square], 0);
    EXPECT_FALSE(mover_in_check());
}

TEST(Attacks, CheckOnTheRoyalPieceOfEachVariant)
{
    // A black N on e2: it jumps in normal chess, steps like a king in knightmate.
    const char* fen = "4k3/8/8/8/8/8/4n3/4K3 w - -";
    ASSERT_NO_FATAL_FAILURE(set_up(fen));
    compute_all_attacks();
    EXPECT_EQ(black_table.attacks[white_block().king_square], 0);
    EXPECT_FALSE(side_to_move_in_check());
    ASSERT_NO_FATAL_FAILURE(set_up(fen, true));
    compute_all_attacks();
    EXPECT_NE(black_table.attacks[white_block().king_square], 0);
    EXPECT_TRUE(side_to_move_in_check());
}
