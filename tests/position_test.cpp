// Making and taking back moves, the undo record, the state bytes and the key.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "test_util.h"

namespace {

// The top record's fields but the sums: from, to, piece, victim, the three
// state bytes before the move, kind, then each extra square and its code.
std::vector<int> top_record()
{
    // Needs at least one move made and not yet taken back; with undo_sp at 0 the index would be
    // -1.
    const undo_record& r = undo_stack[undo_sp - 1];
    std::vector<int> fields = {r.from, r.to, r.piece, r.victim, r.state[0], r.state[1], r.state[2], r.kind};
    // A kind of 2 or 3 means one or two extra squares, while 0 and 1 mean none. Castling has kind
    // 3: i runs over 0 and 1, giving the rook's two squares, and a plain move yields just the
    // eight fixed fields.
    for (int i = 0; i + 1 < r.kind; ++i) {
        fields.push_back(r.extra_square[i]);
        fields.push_back(r.extra_code[i]);
    }
    return fields;
}

// Castling rights are bits: 1 for the h1 rook, 2 for a1, 4 for h8 and 8 for a8. All four together
// make 15.
constexpr const char* castling_fen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
constexpr const char* black_castling_fen = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -";
// The pawn on a7 can step to a8 or take the rook on b8, so each promotion piece is tried both with
// and without a victim.
constexpr const char* white_promotion_fen = "1r2k3/P7/8/8/8/8/8/4K3 w - -";
constexpr const char* black_promotion_fen = "4k3/8/8/8/8/8/p7/1R2K3 b - -";

}  // namespace

TEST(MakeUnmake, RestoresEveryByteAndPly)
{
    // One move to make and take back. For a promotion on_to is the new piece, not the pawn; for
    // castling it is the king, since the move word holds the king's squares.
    struct move_case {
        const char* fen;
        unsigned move;
        uint8_t on_to;  // the code on the to square after the move
    };
    const move_case cases[] = {
        {start_fen.data(), word("g1f3"), white_knight},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", word("e4d5"), white_pawn},
        {castling_fen, white_short_castle, white_king},
        {castling_fen, white_long_castle, white_king},
        {black_castling_fen, black_short_castle, black_king},
        {black_castling_fen, black_long_castle, black_king},
        // Castling while an en-passant square is set: both are recorded.
        {"r3k2r/pppp1ppp/8/4p3/8/8/PPPPPPPP/R3K2R w KQkq e6", white_short_castle, white_king},
        {start_fen.data(), word("e2e4", special_bit), white_pawn},
        {start_fen.data(), word("e2e4"), white_pawn},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", word("e7e5", special_bit),
         black_pawn},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", word("e5d6", special_bit), white_pawn},
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3", word("d4e3", special_bit), black_pawn},
        {white_promotion_fen, word("a7a8", to_queen), white_queen},
        {white_promotion_fen, word("a7a8", to_rook), white_rook},
        {white_promotion_fen, word("a7a8", to_bishop), white_bishop},
        {white_promotion_fen, word("a7a8", to_knight), white_knight},
        {white_promotion_fen, word("a7b8", to_queen), white_queen},
        {white_promotion_fen, word("a7b8", to_rook), white_rook},
        {white_promotion_fen, word("a7b8", to_bishop), white_bishop},
        {white_promotion_fen, word("a7b8", to_knight), white_knight},
        {black_promotion_fen, word("a2a1", to_queen), black_queen},
        {black_promotion_fen, word("a2a1", to_rook), black_rook},
        {black_promotion_fen, word("a2a1", to_bishop), black_bishop},
        {black_promotion_fen, word("a2a1", to_knight), black_knight},
        {black_promotion_fen, word("a2b1", to_queen), black_queen},
        {black_promotion_fen, word("a2b1", to_rook), black_rook},
        {black_promotion_fen, word("a2b1", to_bishop), black_bishop},
        {black_promotion_fen, word("a2b1", to_knight), black_knight},
    };
    for (const move_case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " move " + std::to_string(c.move));
        ASSERT_NO_FATAL_FAILURE(set_up(c.fen));
        // Taken before the move and compared after unmake_move, so any byte that make_move changes
        // and the record fails to restore shows up, even in fields this test does not name.
        const auto before = position_bytes();
        const int32_t ply_before = ply;
        const uint32_t key_before = board_key;
        const int32_t value_before = board_value;

        make_move(c.move);
        EXPECT_EQ(ply, ply_before + 1);
        EXPECT_EQ(board[move_to(c.move)], c.on_to);
        EXPECT_EQ(board[move_from(c.move)], empty_square);
        EXPECT_EQ(undo_sp, 1);  // one record, whatever the move
        // The record holds the key and value from before the move, so they must be saved before
        // make_move updates either.
        EXPECT_EQ(undo_stack[0].key, key_before);
        EXPECT_EQ(undo_stack[0].value, value_before);

        unmake_move();
        EXPECT_EQ(position_bytes(), before);
        EXPECT_EQ(ply, ply_before);
        EXPECT_EQ(undo_sp, 0);
    }
}

// The squares of each code as the board shows them, entry 0 the empty ones.
std::array<uint64_t, code_count> sets_on_board()
{
    std::array<uint64_t, code_count> sets{};
    for (int s = 0; s < square_count; ++s)
        sets[board[s]] |= uint64_t{1} << s;
    return sets;
}

// Two plies of every generated move, legal or not, from positions with
// castling, en passant, promotions with and without capture, and knightmate:
// after each make and each unmake the kept piece sets are the board's.
TEST(MakeUnmake, PieceSetsFollowTheBoard)
{
    const std::pair<const char*, bool> cases[] = {
        {start_fen.data(), false},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", false},
        {"r3k2r/pppp1ppp/8/4p3/8/8/PPPPPPPP/R3K2R w KQkq e6", false},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", false},
        {"1r2k3/P7/8/8/8/8/p7/1R2K3 w - -", false},
        {"1r2k3/P7/8/8/8/8/p7/1R2K3 b - -", false},
        {start_fen.data(), true},
    };
    for (const auto& [fen, knightmate_rules] : cases) {
        SCOPED_TRACE(fen);
        ASSERT_NO_FATAL_FAILURE(set_up(fen, knightmate_rules));
        // Checks the starting sets first, so that an error made by the set-up is not blamed on the
        // first move.
        ASSERT_EQ(piece_squares, sets_on_board());
        // Attacks are computed before each generation, here and again after every first move,
        // because they belong to the position on the board at that moment.
        compute_all_attacks();
        const int first = move_sp;
        generate_moves(0);
        // The end is fixed before the loop, since generating replies pushes more entries and moves
        // move_sp. Testing against move_sp itself would run on into the replies.
        const int first_end = move_sp;
        for (int i = first; i < first_end; ++i) {
            make_move(move_stack[i].move);
            ASSERT_EQ(piece_squares, sets_on_board()) << "after " << move_stack[i].move;
            compute_all_attacks();
            const int second = move_sp;
            generate_moves(0);
            // move_sp can serve as the limit here because nothing is generated inside this loop
            // and each reply is made and taken back straight away.
            for (int j = second; j < move_sp; ++j) {
                make_move(move_stack[j].move);
                ASSERT_EQ(piece_squares, sets_on_board()) << "after " << move_stack[i].move << " " << move_stack[j].move;
                unmake_move();
                ASSERT_EQ(piece_squares, sets_on_board()) << "back from " << move_stack[j].move;
            }
            // Drops the replies so that the next first move generates into the same room. Without
            // this the stack would grow with every first move.
            move_sp = second;
            unmake_move();
            ASSERT_EQ(piece_squares, sets_on_board()) << "back from " << move_stack[i].move;
        }
        // Brings the stack back to its height before this case, so that the cases do not pile up
        // entries on one another.
        move_sp = first;
    }
}

TEST(MakeUnmake, CastlingWithEnPassantSquareLeavesTheDescribedRecord)
{
    ASSERT_NO_FATAL_FAILURE(set_up("r3k2r/pppp1ppp/8/4p3/8/8/PPPPPPPP/R3K2R w KQkq e6"));
    ASSERT_EQ(position.castle_flags, 15);
    // The stored en-passant square is that of the pawn that has just stepped, not the square it
    // passed: e6 in the position text becomes 36, which is e5.
    ASSERT_EQ(position.ep_square, 36);

    make_move(white_short_castle);
    // The rook's squares after the king's, with both rights and the
    // en-passant square as they were.
    const std::vector<int> expected = {32, 48, white_king, empty_square, 15, 36, 0, 3, 40, empty_square, 56, white_rook};
    EXPECT_EQ(top_record(), expected);
    EXPECT_EQ(undo_sp, 1);
    // White's two bits are gone, 15 - 1 - 2 = 12, and Black's stay.
    EXPECT_EQ(position.castle_flags, 12);
    EXPECT_EQ(position.ep_square, 0);
    EXPECT_EQ(board[40], white_rook);
    EXPECT_EQ(board[48], white_king);
    EXPECT_EQ(board[56], empty_square);
    EXPECT_EQ(board[32], empty_square);
    EXPECT_EQ(ply, 1);
}

TEST(MakeUnmake, BlackLongCastlingIsOneRecord)
{
    ASSERT_NO_FATAL_FAILURE(set_up("r3k2r/8/8/8/8/8/8/4K3 b kq -"));
    // Only Black's rights, 4 + 8.
    ASSERT_EQ(position.castle_flags, 12);
    const auto before = position_bytes();

    make_move(black_long_castle);
    EXPECT_EQ(board[31], black_rook);
    EXPECT_EQ(board[23], black_king);
    EXPECT_EQ(board[7], empty_square);
    EXPECT_EQ(board[39], empty_square);
    EXPECT_EQ(position.castle_flags, 0);
    // A position with Black to move starts at ply 1, because odd plies are Black's. This move
    // brings it to 2.
    EXPECT_EQ(ply, 2);
    // The rook's move and the king's share the one record opened at the base.
    const std::vector<int> expected = {39, 23, black_king, empty_square, 12, 0, 1, 3, 31, empty_square, 7, black_rook};
    EXPECT_EQ(top_record(), expected);
    EXPECT_EQ(undo_sp, 1);

    unmake_move();
    EXPECT_EQ(position_bytes(), before);
    EXPECT_EQ(ply, 1);
    EXPECT_EQ(undo_sp, 0);
}

TEST(MakeUnmake, MovesFromOrToCornersAndKingSquaresRemoveRights)
{
    struct rights_case {
        const char* fen;
        const char* move;
        int flags_after;
    };
    // Each result is 15 less the bits of the squares touched. A king's move costs both of its
    // side's bits, a rook's move one. Squares count as origin and as target alike: b2h8 removes 4
    // because the rook there is taken, and h8h1 removes 4 and 1, leaving 10. A bishop's move
    // between other squares leaves all 15.
    const rights_case cases[] = {
        {"r3k2r/8/8/8/8/8/1B6/R3K2R w KQkq -", "b2h8", 11},  // the rook on h8 taken
        {"r3k2r/8/8/8/8/8/1B6/R3K2R w KQkq -", "e1f1", 12},
        {"r3k2r/8/8/8/8/8/1B6/R3K2R w KQkq -", "a1b1", 13},
        {"r3k2r/8/8/8/8/8/1B6/R3K2R w KQkq -", "h1g1", 14},
        {"r3k2r/8/8/8/8/8/1B6/R3K2R w KQkq -", "b2c3", 15},
        {black_castling_fen, "a8b8", 7},
        {black_castling_fen, "e8d8", 3},
        {black_castling_fen, "h8h1", 10},  // from h8 and onto h1
        {black_castling_fen, "a8a1", 5},
    };
    for (const rights_case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.move);
        ASSERT_NO_FATAL_FAILURE(set_up(c.fen));
        // The rights are part of the bytes compared, so unmake_move must bring back the lost bits
        // from the record instead of working them out from the move.
        const auto before = position_bytes();
        make_move(word(c.move));
        EXPECT_EQ(position.castle_flags, c.flags_after);
        unmake_move();
        EXPECT_EQ(position_bytes(), before);
    }
}

TEST(MakeUnmake, QuietMoveRecordsOnlyItsTwoSquares)
{
    ASSERT_NO_FATAL_FAILURE(set_up("r3k2r/8/8/8/8/8/1B6/R3K2R w KQkq -"));
    make_move(word("b2c3"));
    // Kind 0 ends the list, so the vector has eight entries and no extra squares. The three state
    // bytes are recorded even though this move leaves the rights alone.
    const std::vector<int> expected = {square("b2"), square("c3"), white_bishop, empty_square, 15, 0, 0, 0};
    EXPECT_EQ(top_record(), expected);
}

TEST(MakeUnmake, EnPassantSquareSetOnlyBySpecialDoubleStep)
{
    struct ep_case {
        const char* fen;
        unsigned move;
        int ep_after;
    };
    // The special bit, not the distance moved, sets the square: e2e4 with it gives 35 (e4),
    // without it 0. Any square set earlier must go with the next move, whether a knight's or a
    // pawn's, or a capture would stay possible a move too late.
    const ep_case cases[] = {
        {start_fen.data(), word("e2e4", special_bit), 35},
        {start_fen.data(), word("e2e4"), 0},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", word("e7e5", special_bit), 36},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", word("g8f6"), 0},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", word("e7e6"), 0},
    };
    for (const ep_case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " move " + std::to_string(c.move));
        ASSERT_NO_FATAL_FAILURE(set_up(c.fen));
        make_move(c.move);
        EXPECT_EQ(position.ep_square, c.ep_after);
    }
}

TEST(MakeUnmake, EnPassantCaptureRemovesThePassedPawn)
{
    ASSERT_NO_FATAL_FAILURE(set_up("4k3/8/8/3pP3/8/8/8/4K3 w - d6"));
    // The victim is not on the target square. White lands on d6 (29) and the pawn taken stands one
    // lower, on d5 (28).
    make_move(word("e5d6", special_bit));
    EXPECT_EQ(board[square("d5")], empty_square);
    EXPECT_EQ(board[square("d6")], white_pawn);

    ASSERT_NO_FATAL_FAILURE(set_up("4k3/8/8/8/3pP3/8/8/4K3 b - e3"));
    // For Black the victim is one higher instead: the target is e3 (34) and the pawn stood on e4
    // (35). Both colours are tried because the offset changes sign.
    make_move(word("d4e3", special_bit));
    EXPECT_EQ(board[square("e4")], empty_square);
    EXPECT_EQ(board[square("e3")], black_pawn);
}

TEST(MakeUnmake, IrreversiblePlyFollowsCapturesAndPawnMoves)
{
    struct irreversible_case {
        const char* fen;
        int32_t ply;
        unsigned move;
        int expected;
    };
    // A starting value that no case produces by itself, so a field left alone can be told from one
    // that was written.
    constexpr int untouched = 7;
    // The expected value is the ply after the move, cut to one byte: 20 gives 21, while 299 gives
    // 300, stored as 300 - 256 = 44. Code that compares this field with ply has to allow for the
    // wrap.
    const irreversible_case cases[] = {
        {"4k3/8/8/3p4/4P3/8/8/4K3 b - -", 299, word("d5e4"), 44},  // 300 & 255
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", 20, word("e4d5"), 21},
        {"4k3/P7/8/8/8/8/8/4K3 w - -", 20, word("a7a8", to_queen), untouched},
        {white_promotion_fen, 20, word("a7b8", to_knight), 21},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", 20, word("e5d6", special_bit), 21},
        {start_fen.data(), 20, word("e2e4", special_bit), 21},
        {start_fen.data(), 20, word("e2e4"), 21},
        {start_fen.data(), 20, word("e2e3"), 21},
        {start_fen.data(), 20, word("g1f3"), untouched},
        {castling_fen, 20, white_short_castle, untouched},
    };
    for (const irreversible_case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " move " + std::to_string(c.move));
        ASSERT_NO_FATAL_FAILURE(set_up(c.fen));
        // Set by hand after set_up, and the parity must agree with the side to move: 299 is odd
        // for Black, 20 is even for White.
        ply = c.ply;
        position.irreversible_ply = untouched;
        // Taken after the two assignments above, so that the bytes to be restored include the
        // planted value.
        const auto before = position_bytes();
        make_move(c.move);
        EXPECT_EQ(position.irreversible_ply, c.expected);
        EXPECT_EQ(ply, c.ply + 1);
        unmake_move();
        EXPECT_EQ(position_bytes(), before);
        EXPECT_EQ(ply, c.ply);
    }
}

TEST(ComputeHash, EmptyBoardAndSideToMove)
{
    ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
    // Clearing the record leaves no piece to contribute, so what remains of the key is the term
    // for the side to move: 1 when ply is even and White is to move, 0 when it is odd.
    position = position_record{};
    ply = 0;
    EXPECT_EQ(compute_hash(), 1u);
    ply = 1;
    EXPECT_EQ(compute_hash(), 0u);

    for (const char* fen : {start_fen.data(), "r3k2r/pppp1ppp/8/4p3/8/8/PPPPPPPP/R3K2R w KQkq e6"}) {
        SCOPED_TRACE(fen);
        ASSERT_NO_FATAL_FAILURE(set_up(fen));
        const uint32_t white_key = compute_hash();
        ply = 1;
        // Changing the side flips bit 0 and nothing else, whatever pieces are on the board.
        EXPECT_EQ(white_key ^ compute_hash(), 1u);
    }
}

TEST(ComputeHash, PiecesOnlyNotRightsOrEnPassant)
{
    ASSERT_NO_FATAL_FAILURE(set_up("K7/8/8/8/8/8/8/7k b - -"));
    // White K on a8 (square 7), black k on h1 (square 56).
    EXPECT_EQ(compute_hash(), zobrist[7] ^ zobrist[6 * 64 + 56]);

    ASSERT_NO_FATAL_FAILURE(set_up("r3k2r/pppp1ppp/8/4p3/8/8/PPPPPPPP/R3K2R w KQkq e6"));
    const uint32_t key = compute_hash();
    // The three fields are changed directly, without a move, so the pieces and the side stay fixed
    // and any change in the key could come only from these fields. Positions that differ just in
    // rights or en-passant square therefore share a key, and code that looks positions up by key
    // cannot tell them apart by it.
    position.castle_flags = 0;
    position.ep_square = 0;
    position.irreversible_ply = 99;
    EXPECT_EQ(compute_hash(), key);
}
