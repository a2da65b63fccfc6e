// The board-only legality test must agree with the one read off the attack
// tables at every node of a small tree, in both variants; so must the lighter
// sets of a full-width child, the blocks updated after each move and the
// moves that the pins vouch for.
#include <string>

#include "board/attacks.h"
#include "test_util.h"

namespace {

int compare_at_leaves(int depth)
{
    compute_attack_counts();
    // Plain moves of these pieces keep the K safe (perft's last ply relies on it).
    const uint64_t vouched =
        side_to_move_in_check() ? 0 : ~(pinned_pieces() | uint64_t{1} << own_block->king_square);
    const int mark = move_sp;
    generate_moves(0);
    int checked = 0;
    while (move_sp > mark) {
        const unsigned move = move_stack[--move_sp].move;
        make_move(move);
        // The blocks brought up to date from the node's must be the ones counted afresh.
        update_attack_counts();
        const attack_pair updated = current_attacks();
        const bool direct = mover_in_check_from_sets();
        if (!(move & special_bit) && (vouched >> move_from(move) & 1)) {
            EXPECT_FALSE(direct) << move;
        }
        // The lighter sets must match the full ones where they are kept.
        compute_enemy_reach();
        const uint64_t mover_reach = attacked_squares(*enemy_block);
        const int white_king_square = white_block().king_square, black_king_square = black_block().king_square;
        compute_attack_counts();
        for (int side = 0; side < 2; ++side) {
            const attack_block &kept = updated.side[side], &fresh = current_attacks().side[side];
            EXPECT_EQ(kept.king_square, fresh.king_square) << move;
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(kept.count_bits[i], fresh.count_bits[i]) << move << " plane " << i;
        }
        EXPECT_EQ(mover_reach, attacked_squares(*enemy_block)) << move;
        EXPECT_EQ(white_king_square, white_block().king_square) << move;
        EXPECT_EQ(black_king_square, black_block().king_square) << move;
        EXPECT_EQ(direct, mover_in_check());
        ++checked;
        if (depth > 1 && !mover_in_check())
            checked += compare_at_leaves(depth - 1);
        unmake_move();
    }
    return checked;
}

struct tree_case {
    bool knightmate;
    const char* fen;
};

TEST(Legality, BoardTestAgreesWithTheAttackTables)
{
    constexpr tree_case cases[] = {
        {false, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -"},
        {false, "8/8/8/KPp4r/8/8/8/4k3 w - c6"},
        {false, "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - -"},
        {false, "8/8/2k5/5q2/5n2/8/5K2/8 b - -"},
        {true, "3rkb2/pp2pp2/2p1bn2/4n2r/3p4/KPPP2N1/P2NPB2/R4BR1 w - -"},
        {true, "r6r/8/8/8/8/6k1/8/R3K2R w KQ -"},
        {true, "rnbqkbnr/ppppNppp/8/8/8/8/PPPPPPPP/R1BQKBNR b KQkq -"},
    };
    for (const tree_case& c : cases) {
        set_up(c.fen, c.knightmate);
        EXPECT_GT(compare_at_leaves(3), 0) << c.fen;
    }
}

}  // namespace
