// Reading FEN text, a new game, the key table and the generator.
#include <array>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "interface/game_control.h"
#include "test_util.h"

namespace {

// A game two plies in, as the main loop leaves it, with something on the
// move stack, so that a refused set-up has state to keep.
void set_up_game_in_progress()
{
    set_up(start_fen);
    make_move((square("e2") * 64 + square("e4")) | 0x1000);
    hash_history[ply] = compute_hash();
    make_move(square("g8") * 64 + square("f6"));
    hash_history[ply] = compute_hash();
    move_sp = 3;
}

bool read(std::string_view text, std::string& printed)
{
    bool accepted = false;
    printed = output_of([&] { accepted = read_fen(text); });
    return accepted;
}

// Independent of the engine's Schrage form: 64-bit products.
int64_t park_miller(int64_t s) { return s * 16807 % 2147483647; }

}  // namespace

TEST(Generator, FirstStatesFromOne)
{
    EXPECT_EQ(next_random(1), 16807);
    EXPECT_EQ(next_random(16807), 282475249);
    EXPECT_EQ(next_random(282475249), 1622650073);
    // Near the top of the range, where a plain 32-bit product would overflow.
    EXPECT_EQ(next_random(2147483646), park_miller(2147483646));
}

TEST(NewGame, KeysComeFromGeneratorStateOne)
{
    ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
    random_state = 1;
    book_enabled = 0;
    new_game("new");
    EXPECT_EQ(zobrist[0], 718926247u);  // bytes A7 F1 D9 2A

    // Key i: low bytes of states 4i+1 .. 4i+4, least significant first.
    int64_t state = 1;
    for (int i = 0; i < 768; ++i) {
        uint32_t key = 0;
        for (int byte = 0; byte < 4; ++byte) {
            state = park_miller(state);
            key |= static_cast<uint32_t>(state & 0xFF) << (8 * byte);
        }
        ASSERT_EQ(zobrist[i], key) << "key " << i;
    }
    // The last state is stored back before the clock reseeds, so drawing the
    // tables from 1 leaves the 3072nd state.
    prepare_tables(1);
    EXPECT_EQ(random_state, state);
}

TEST(NewGame, StartUpPreparesWithoutAdvancingTheGenerator)
{
    set_variant(0);
    random_state = 1;
    prepare_start_up();
    EXPECT_EQ(random_state, 1);
    EXPECT_EQ(zobrist[0], 718926247u);
    EXPECT_EQ(castle_mask[square("e8")], 12);
    EXPECT_EQ(king_step[128], -7);
    EXPECT_EQ(knight_step[1], -6);
    EXPECT_EQ(board[square("e1")], white_king);

    book_enabled = 0;
    new_game("new");
    EXPECT_EQ(zobrist[0], 718926247u);
}

TEST(NewGame, SameAsStartPositionFen)
{
    ASSERT_NO_FATAL_FAILURE(set_up("4k3/8/8/8/8/8/8/4K3 b - -"));
    random_state = 1;
    book_enabled = 0;
    computer_plays[0] = 1;
    computer_plays[1] = 0;
    new_game("new");
    const auto after_new = position_bytes();
    const uint32_t key_after_new = hash_history[0];
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(undo_sp, 0);
    EXPECT_EQ(move_sp, 0);
    EXPECT_EQ(computer_plays[0], 0);
    EXPECT_EQ(computer_plays[1], 1);
    EXPECT_EQ(key_after_new, compute_hash());

    ASSERT_TRUE(read_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"));
    EXPECT_EQ(position_bytes(), after_new);
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(hash_history[0], key_after_new);
    EXPECT_EQ(position.castle_flags, 15);
    EXPECT_EQ(position.ep_square, 0);
    EXPECT_EQ(position.irreversible_ply, 0);
}

TEST(NewGame, SecondNewKeepsThePositionButDrawsOtherKeys)
{
    ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
    random_state = 1;
    book_enabled = 0;
    new_game("new");
    const auto first_keys = zobrist;
    const auto first_position = position_bytes();
    new_game("new");  // keys drawn from a clock-dependent state now
    EXPECT_EQ(position_bytes(), first_position);
    EXPECT_NE(zobrist, first_keys);
}

TEST(NewGame, TheSecondGameDrawsItsKeysFromTheClock)
{
    // The first "new" of a run draws the keys that the generator's start
    // state gives, as start-up did, and then seeds the generator from the
    // clock: the next "new" draws the keys of that seed, other keys.
    ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
    book_enabled = 0;
    const std::array<uint32_t, 768> start_up_keys = zobrist;
    const int64_t before = std::time(nullptr);
    new_game("new");
    const int64_t after = std::time(nullptr);
    EXPECT_TRUE(zobrist == start_up_keys);
    const int32_t seed = random_state;
    EXPECT_GE(static_cast<uint32_t>(seed), static_cast<uint32_t>(before));
    EXPECT_LE(static_cast<uint32_t>(seed), static_cast<uint32_t>(after));

    new_game("new");
    const std::array<uint32_t, 768> second_keys = zobrist;
    EXPECT_FALSE(second_keys == start_up_keys);
    prepare_tables(seed);
    EXPECT_TRUE(zobrist == second_keys);
    ASSERT_TRUE(read_fen(start_fen));
}

TEST(ReadFen, SideToMoveAndStacks)
{
    ASSERT_NO_FATAL_FAILURE(set_up_game_in_progress());
    ASSERT_TRUE(read_fen("4k3/8/8/8/8/8/8/4K3 b - -"));
    EXPECT_EQ(ply, 1);
    EXPECT_EQ(position.castle_flags, 0);
    EXPECT_EQ(position.ep_square, 0);
    EXPECT_EQ(position.irreversible_ply, 1);
    EXPECT_EQ(board[square("e8")], black_king);
    EXPECT_EQ(board[square("e1")], white_king);
    EXPECT_EQ(move_sp, 0);
    EXPECT_EQ(undo_sp, 0);
    EXPECT_EQ(hash_history[1], compute_hash());

    ASSERT_TRUE(read_fen("4k3/8/8/8/8/8/8/4K3 w - -"));
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(position.irreversible_ply, 0);
    EXPECT_EQ(hash_history[0], compute_hash());
}

TEST(ReadFen, EnPassantSquareNeedsThePawnThatJustMoved)
{
    struct ep_case {
        const char* fen;
        int ep_square;
    };
    const ep_case cases[] = {
        // White to move: the black pawn on rank 5, the squares behind it empty.
        {"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2", 36},
        // Black to move: the white pawn on rank 4.
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 35},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", 28},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e6", 0},  // no pawn
        {"4k3/8/8/4P3/8/8/8/4K3 w - e6", 0},                           // own pawn
        {"4k3/4p3/8/4p3/8/8/8/4K3 w - e6", 0},                         // origin taken
        {"4k3/8/4n3/4p3/8/8/8/4K3 w - e6", 0},                         // passed square taken
        {"4k3/8/8/8/4P3/4N3/8/4K3 b - e3", 0},
        {"4k3/8/8/8/4P3/8/4P3/4K3 b - e3", 0},
    };
    for (const ep_case& c : cases) {
        SCOPED_TRACE(c.fen);
        ASSERT_NO_FATAL_FAILURE(set_up(c.fen));
        EXPECT_EQ(position.ep_square, c.ep_square);
    }
}

TEST(ReadFen, CastlingRightsNeedKingAndRookAtHome)
{
    struct castling_case {
        const char* fen;
        int flags;
    };
    const castling_case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq -", 9},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", 15},
        {"r3k2r/8/8/8/8/8/8/R3K2R w qkQK -", 15},  // any order
        {"r3k2r/8/8/8/8/8/8/R3K1R1 w KQkq -", 14},
        {"r3k2r/8/8/8/8/8/8/R3K2n w KQkq -", 14},   // not a white rook on h1
        {"r3k2r/8/8/8/8/8/8/R2K3R w KQkq -", 12},
        {"4k2r/8/8/8/8/8/8/R3K2R w KQkq -", 7},
        {"r4k1r/8/8/8/8/8/8/R3K2R w KQkq -", 3},
        {"1r2k2r/8/8/8/8/8/8/R3K2R w KQkq -", 7},
    };
    for (const castling_case& c : cases) {
        SCOPED_TRACE(c.fen);
        ASSERT_NO_FATAL_FAILURE(set_up(c.fen));
        EXPECT_EQ(position.castle_flags, c.flags);
    }
}

TEST(ReadFen, RefusedTextChangesNothing)
{
    using namespace std::string_literals;
    const std::string refused[] = {
        // Characters the board field cannot use.
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN9 w KQkq -",
        "rnbqkbnr/pppppppp/08/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "rnbqkbnr/pppppppp/8/8 /8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq -",  // seven ranks
        // Text ending inside the board field.
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKB",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/",
        "",
        " \t\n",
        // More than eight squares on a rank.
        "rnbqkbnrr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "4k3/8/8/54/8/8/8/4K3 w - -",
        "4k3/8/8/8/8/8/8/4K4 w - -",
        "4k3/8/8/8/8/8/8/44K w - -",
        // Slashes below rank 1.
        "4k3/8/8/8/8/8/8/3/4K3 w - -",
        "4k3/8/8/8/8/8/8//4K3 w - -",
        "4k3/8/8/8/8/8/8/3/K7 w - -",
        // Pawns on their last or first rank.
        "4k2P/8/8/8/8/8/8/4K3 w - -",
        "4k3/8/8/8/8/8/8/P3K3 w - -",
        "p3k3/8/8/8/8/8/8/4K3 b - -",
        "4k3/8/8/8/8/8/8/p3K3 b - -",
        // Not exactly one K a side.
        "8/8/8/8/8/8/8/8 b - -",
        "4k3/8/8/8/8/8/8/8 w - -",
        "8/8/8/8/8/8/8/4K3 w - -",
        "4k3/8/8/8/8/8/8/3KK3 w - -",
        "3kk3/8/8/8/8/8/8/4K3 b - -",
        // The side that has just moved left in check.
        "4k3/8/8/8/8/8/8/K3R3 w - -",
        "4r2k/8/8/8/8/8/8/4K3 b - -",
        // NUL, control characters and invalid UTF-8 in the board field.
        "4k3/8/8/8\0/8/8/8/4K3 w - -"s,
        "4k3/8/8/8/8/8/8/4K\x01 w - -",
        "4k3/8/8/8/8/8/8/4K\xff\xfe w - -",
        "\xc3\x28 4k3/8/8/8/8/8/8/4K3 w - -",
        std::string(10000, '1'),
        std::string(10000, '/'),
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(testing::PrintToString(text.substr(0, 80)));
        ASSERT_NO_FATAL_FAILURE(set_up_game_in_progress());
        const game_state before = current_state();
        std::string printed;
        EXPECT_FALSE(read(text, printed));
        EXPECT_EQ(printed, "");  // the command prints the error
        expect_same_state(before);
    }
}

TEST(ReadFen, CheckFollowsTheVariant)
{
    // The white K on e1 jumps to d3 in knightmate, where the black K stands.
    const char* fen = "8/8/8/8/8/3k4/8/4K3 w - -";
    ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
    EXPECT_TRUE(read_fen(fen));

    ASSERT_NO_FATAL_FAILURE(set_up(start_fen, true));
    const game_state before = current_state();
    std::string printed;
    EXPECT_FALSE(read(fen, printed));
    EXPECT_EQ(printed, "");
    expect_same_state(before);
}

TEST(ReadFen, TextEndingEarlyIsReadToItsEndOnly)
{
    // Each case is a prefix of one buffer, so a read past the end of the
    // text would find the side letter or the castling letters behind it.
    const std::string buffer = "4k3/8/8/8/8/8/8/R3K2R b KQ -";
    const size_t board_field = buffer.find(' ');
    struct prefix_case {
        size_t length;
        bool accepted;
        int32_t ply;
        int flags;
    };
    const prefix_case cases[] = {
        {board_field - 1, false, 0, 0},  // the board field cut short
        {board_field, true, 0, 0},
        {board_field + 1, true, 0, 0},
        {board_field + 2, true, 1, 0},
        {board_field + 4, true, 1, 1},
        {buffer.size(), true, 1, 3},
    };
    for (const prefix_case& c : cases) {
        const std::string_view text(buffer.data(), c.length);
        SCOPED_TRACE(std::string(text));
        ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
        std::string printed;
        ASSERT_EQ(read(text, printed), c.accepted);
        if (!c.accepted)
            continue;
        EXPECT_EQ(printed, "");
        EXPECT_EQ(ply, c.ply);
        EXPECT_EQ(position.castle_flags, c.flags);
        EXPECT_EQ(board[square("h1")], white_rook);
    }
}

TEST(ReadFen, OddCharactersAfterTheBoardAreSkipped)
{
    using namespace std::string_literals;
    struct odd_case {
        std::string text;
        int32_t ply;
        int flags;
    };
    const std::string board_field = "r3k2r/8/8/8/8/8/8/R3K2R";
    const odd_case cases[] = {
        {"\t\n\v\f\r " + board_field + " b - -", 1, 0},  // leading blanks
        {board_field + " w KQkq -\0\0"s, 0, 15},
        {board_field + " w \x01K\x7f\x1b-", 0, 1},
        {board_field + " w \xc3\x28q\xe2\x82", 0, 8},
        {board_field + " w KQkq - 0 1 " + std::string(10000, 'x'), 0, 15},
        {board_field + " w " + std::string(10000, '-') + "k", 0, 4},
    };
    for (const odd_case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text.substr(0, 60)));
        ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
        std::string printed;
        ASSERT_TRUE(read(c.text, printed));
        EXPECT_EQ(printed, "");
        EXPECT_EQ(ply, c.ply);
        EXPECT_EQ(position.castle_flags, c.flags);
        EXPECT_EQ(position.ep_square, 0);
    }
}
