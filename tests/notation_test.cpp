// Reading moves, printing them in coordinate and algebraic form, the move
// list and the order of move-stack entries.
#include <array>
#include <cstring>
#include <string>

#include "notation/parse.h"
#include "notation/print.h"
#include "test_util.h"

namespace {

// Some set-ups put a few entries below the caller's stack top, as a search
// in progress would.
void set_up_with_stack(const char* fen, bool knightmate_rules = false)
{
    set_up(fen, knightmate_rules);
    // Comes after set_up so that nothing set_up does to move_sp can replace it. With a height of
    // 5, code that assumes an empty stack, or that resets it to 0 instead of to where it was on
    // entry, works from the wrong place.
    move_sp = 5;
}

// All four castlings are open, with nothing between kings and rooks. Only the side to move decides
// which pair applies.
constexpr const char* castling_fen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
// The knights on b1 and f3 both reach d2, and they differ in file and in rank, so either hint can
// tell them apart. The king on e1 reaches d2 too.
constexpr const char* twin_knights_fen = "4k3/8/8/8/8/5N2/8/1N2K3 w - -";
// The bishop on d5 pins the f3 knight against the king on h1, along d5-e4-f3-g2-h1. That leaves
// b1d2 as the one legal knight move to d2.
constexpr const char* pinned_twin_fen = "4k3/8/8/3b4/8/5N2/8/1N5K w - -";
// The e8 square is empty, so the pawn has one step forward but four moves, one for each promotion
// piece.
constexpr const char* promotion_fen = "k7/4P3/8/8/8/8/8/4K3 w - -";
// The queen on h5 takes f7 with mate, because the bishop on c4 covers the square and the king
// cannot take back.
constexpr const char* scholar_fen =
    "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq -";

// One text to read in one position. An expected value of 0 stands for no move, which covers text
// that makes no sense, moves that are illegal and text that fits several moves.
struct parse_case {
    const char* fen;
    // A std::string and not a C string, because some cases hold a NUL byte in the middle and the
    // parser has to be given the bytes after it.
    std::string text;
    unsigned expected;
    // The number of characters read, leading blanks included. It is checked for failed parses too,
    // since text can be read to its end and still name no move: "Nfd2" with a pinned knight gives
    // 0 with 4 read.
    int consumed;  // -1: not checked
    bool knightmate = false;
};

// Runs one case: sets up the position, parses, then compares the move word, the count of
// characters and the whole game state. Parsing is a query, so the state must be the same
// afterwards whether or not a move was found.
void check_parse(const parse_case& c)
{
    // The text is cut to 40 characters because some cases are 10000 long, and PrintToString
    // escapes control bytes and invalid UTF-8 that would garble the failure message.
    SCOPED_TRACE(testing::PrintToString(c.text.substr(0, 40)) + " in " + c.fen +
                 (c.knightmate ? " knightmate" : ""));
    // A fatal failure inside a helper returns from that helper only. The macro stops this function
    // as well, so a bad set-up is not followed by misleading parse failures.
    ASSERT_NO_FATAL_FAILURE(set_up_with_stack(c.fen, c.knightmate));
    const game_state before = current_state();
    // A value that no case expects, so a parser that returns without writing the count fails
    // wherever the count is checked.
    int consumed = -99;
    EXPECT_EQ(parse_move(c.text, consumed), c.expected);
    if (c.consumed >= 0) {
        EXPECT_EQ(consumed, c.consumed);
    }
    expect_same_state(before);
}

// The printers write their text out and do not return it, so output_of collects it for comparison.
// The move must belong to the position now set up, because the algebraic form depends on the other
// pieces.
std::string san_of(unsigned move)
{
    return output_of([&] { print_move_san(move); });
}

std::string coord_of(unsigned move)
{
    return output_of([&] { print_move_coord(move); });
}

}  // namespace

TEST(ParseMove, NotationsOfTheSameMove)
{
    using namespace std::string_literals;
    // Every case must give the same word however much detail the text holds: extra origin squares,
    // hyphens, a needless x and trailing marks change only the number of characters read. "e4 e5"
    // stops after 2, leaving the second move for a later call. The s suffix keeps the bytes after
    // the NUL, which a plain literal would lose when converted to std::string.
    const char* start = start_fen.data();
    const unsigned e4 = word("e2e4"), nf3 = word("g1f3");
    const parse_case cases[] = {
        {start, "e4", e4, 2},        {start, "e2e4", e4, 4},    {start, "e2-e4", e4, 5},
        {start, "Pe4", e4, 3},       {start, "e2xe4", e4, 5},   {start, "Nf3", nf3, 3},
        {start, "Ngf3", nf3, 4},     {start, "Ng1f3", nf3, 5},  {start, "Ng1-f3", nf3, 6},
        {start, "g1f3", nf3, 4},     {start, "N1f3", nf3, 4},   {start, "  e4", e4, 4},
        {start, "Nf3+", nf3, 4},     {start, "Nf3!", nf3, 4},   {start, "Nf3!?", nf3, 5},
        {start, "e4 e5", e4, 2},     {start, "e4\0junk"s, e4, 2},
        {scholar_fen, "Qxf7#", word("h5f7"), 5},
        {scholar_fen, "Qxf7", word("h5f7"), 4},
    };
    for (const parse_case& c : cases)
        check_parse(c);
}

TEST(ParseMove, TextsThatNameNoMove)
{
    using namespace std::string_literals;
    const char* start = start_fen.data();
    // Letter case matters: "E4" and "nf3" fail where "e4" and "Nf3" work. Blanks and check marks
    // are consumed even when no move follows, while an unknown byte stops the parse with 0 read.
    // Literals such as "\x01" "e4" are split because a hex escape would otherwise swallow the e4
    // as more digits. The 10000-character cases show that length alone neither stops the parser
    // nor upsets the count.
    const parse_case cases[] = {
        {start, "E4", 0, -1},
        {start, "nf3", 0, -1},
        {start, "1. e4", 0, 1},  // the 1 is a destination rank
        {start, "e5", 0, 2},
        {start, "Nf4", 0, -1},
        {start, "e", 0, 1},  // e3 and e4 both fit
        {start, "", 0, 0},
        {start, "   ", 0, 3},
        {start, "\t\r\n", 0, 3},
        {start, "-", 0, -1},
        {start, "x", 0, -1},
        {start, "=", 0, -1},
        {start, "+", 0, 1},
        {start, "O-0", 0, -1},
        {start, "\0e4"s, 0, 0},
        {start, "\x01" "e4", 0, 0},
        {start, "\x1b[A", 0, 0},
        {start, "\xc3\x28", 0, 0},
        {start, "\xff\xfe\xfd", 0, 0},
        {start, "\xe2\x82\xac" "e4", 0, 0},
        {start, std::string(10000, 'z'), 0, 0},
        {start, std::string(10000, '+'), 0, 10000},
        {start, std::string(10000, ' ') + "e4", word("e2e4"), 10002},
    };
    for (const parse_case& c : cases)
        check_parse(c);
}

TEST(ParseMove, AmbiguityAndPreferences)
{
    // Pawns on c4 and e4 can both take on d5, so "d5" fits two moves and gives 0. The origin file
    // settles it, with or without the x.
    const char* pawns_fen = "4k3/8/8/3p4/2P1P3/8/8/4K3 w - -";
    // The e3 pawn and the c3 knight both reach e4, which tells a preference for the pawn apart
    // from a real ambiguity.
    const char* pawn_or_knight_fen = "4k3/8/8/8/8/2N1P3/8/4K3 w - -";
    // Candidates are narrowed by piece letter, by file or rank hint and by legality, and a move
    // comes back only if one is left. A pawn wins over other pieces when no letter is given, but
    // two fitting pawns, or several pieces with no pawn among them, give 0.
    const parse_case cases[] = {
        {pawns_fen, "d5", 0, 2},
        {pawns_fen, "cxd5", word("c4d5"), 4},
        {pawns_fen, "exd5", word("e4d5"), 4},
        {pawns_fen, "ed5", word("e4d5"), 3},
        // A destination alone prefers the pawn.
        {pawn_or_knight_fen, "e4", word("e3e4"), 2},
        {pawn_or_knight_fen, "Ne4", word("c3e4"), 3},
        {"4k3/8/2n1p3/8/8/8/8/4K3 b - -", "e5", word("e6e5"), 2},
        {"4k3/8/2n1p3/8/8/8/8/4K3 b - -", "Ne5", word("c6e5"), 3},
        {twin_knights_fen, "Nd2", 0, 3},
        {twin_knights_fen, "Nbd2", word("b1d2"), 4},
        {twin_knights_fen, "N1d2", word("b1d2"), 4},
        {twin_knights_fen, "Nfd2", word("f3d2"), 4},
        {twin_knights_fen, "N3d2", word("f3d2"), 4},
        {twin_knights_fen, "Kd2", word("e1d2"), 3},
        {twin_knights_fen, "d2", 0, 2},  // no pawn, and three other pieces fit
        // The pinned knight on f3 does not count.
        {pinned_twin_fen, "Nd2", word("b1d2"), 3},
        {pinned_twin_fen, "Nfd2", 0, 4},
    };
    for (const parse_case& c : cases)
        check_parse(c);
}

TEST(ParseMove, Promotions)
{
    // The plain "e8" and "e7e8" fit all four promotions, so they give 0 and no queen is assumed.
    // The letter may follow an equals sign or stand alone, in either case.
    const unsigned queen = word("e7e8", to_queen);
    // The letter b has two readings. After "e7e8" both squares are known, so it means a bishop;
    // after "e8" alone it is taken as a file and the text fits nothing. A promotion letter also
    // rules out ordinary moves: "a3q" gives 0 although a2a3 is legal, and "e5d6q" gives 0 although
    // "e5d6" finds the en-passant capture.
    const parse_case cases[] = {
        {promotion_fen, "e8", 0, 2},
        {promotion_fen, "e7e8", 0, 4},
        {promotion_fen, "e8=Q", queen, 4},
        {promotion_fen, "e8Q", queen, 3},
        {promotion_fen, "e8q", queen, 3},
        {promotion_fen, "e7e8q", queen, 5},
        {promotion_fen, "e7e8=N", word("e7e8", to_knight), 6},
        {promotion_fen, "e8=R+", word("e7e8", to_rook), 5},
        {promotion_fen, "e7e8b", word("e7e8", to_bishop), 5},
        {promotion_fen, "e8b", 0, 3},  // the b is read as a destination file
        {"4k3/8/8/8/8/8/1p6/2R1K3 b - -", "bxc1=N", word("b2c1", to_knight), 6},
        {"4k3/8/8/8/8/8/1p6/2R1K3 b - -", "b1=Q", word("b2b1", to_queen), 4},
        {"4k3/8/8/8/8/8/1p6/2R1K3 b - -", "b1", 0, 2},
        // A promotion letter fits promotions only.
        {"4k3/8/8/8/n7/8/P7/4K3 w - -", "quiet", 0, 1},
        {"4k3/8/8/8/n7/8/P7/4K3 w - -", "q", 0, 1},
        {"4k3/8/8/8/n7/8/P7/4K3 w - -", "a3q", 0, 3},
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", "e4q", 0, 3},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6q", 0, 5},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", word("e5d6", special_bit), 4},
    };
    for (const parse_case& c : cases)
        check_parse(c);
}

TEST(ParseMove, CastlingWords)
{
    // The same words must give the castling of the side to move, so this position differs from
    // castling_fen in that one field.
    const char* black_to_move = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -";
    // The rook on g8 attacks g1, where the king would land. Short castling is then illegal, while
    // the long side is not affected.
    const char* g1_attacked = "4k1r1/8/8/8/8/8/8/R3K2R w KQ -";
    const char* no_rights = "r3k2r/8/8/8/8/8/8/R3K2R w - -";
    // Letters O and o and the digit 0 are all accepted, and so are the king's squares, because
    // e1g1 and Kg1 name the same move word. A castling that is not allowed is still read in full:
    // "O-O" without rights gives 0 with 3 characters read.
    const parse_case cases[] = {
        {castling_fen, "O-O", white_short_castle, 3},
        {castling_fen, "o-o", white_short_castle, 3},
        {castling_fen, "0-0", white_short_castle, 3},
        {castling_fen, "e1g1", white_short_castle, 4},
        {castling_fen, "Kg1", white_short_castle, 3},
        {castling_fen, "O-O+", white_short_castle, 4},
        {castling_fen, "O-O-O", white_long_castle, 5},
        {castling_fen, "o-o-o", white_long_castle, 5},
        {castling_fen, "0-0-0", white_long_castle, 5},
        {castling_fen, "O-O-O#", white_long_castle, 6},
        {black_to_move, "O-O", black_short_castle, 3},
        {black_to_move, "O-O-O", black_long_castle, 5},
        {g1_attacked, "O-O", 0, 3},
        {g1_attacked, "O-O-O", white_long_castle, 5},
        {no_rights, "O-O", 0, 3},
        {no_rights, "O-O-O", 0, 5},
        // Knightmate: the royal K still castles from e1 to g1.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQK2R w KQkq -", "O-O", white_short_castle, 3,
         true},
    };
    for (const parse_case& c : cases)
        check_parse(c);
}

TEST(ParseMove, KnightmatePieceLetters)
{
    const char* fen = "4k3/8/8/8/8/8/8/1N2K3 w - -";
    // The same texts run under both rule sets with opposite results. "Nc2" is a one-square step
    // from b1 and legal only in knightmate; "Nc3" is a knight's jump and legal only in ordinary
    // chess. A letter therefore names the piece, and the rules in force decide how it moves.
    const parse_case cases[] = {
        // K jumps like a knight, N steps like a king.
        {fen, "Nc2", word("b1c2"), 3, true},
        {fen, "Nc3", 0, 3, true},
        {fen, "Kd3", word("e1d3"), 3, true},
        {fen, "Ke2", 0, 3, true},
        {fen, "Nc2", 0, 3, false},
        {fen, "Nc3", word("b1c3"), 3, false},
        {fen, "Ke2", word("e1e2"), 3, false},
        {start_fen.data(), "Kf3", word("e1f3"), 3, true},
        {start_fen.data(), "e4", word("e2e4"), 2, true},
    };
    for (const parse_case& c : cases)
        check_parse(c);
}

TEST(PrintMove, CoordinateForm)
{
    struct coord_case {
        const char* fen;
        unsigned move;
        const char* text;
    };
    // The special bit leaves no trace in this form, so a double step and an en-passant capture
    // print as two plain squares. Castling prints as the king's move. The promotion letter is a
    // capital for Black as well.
    const coord_case cases[] = {
        {start_fen.data(), word("e2e4"), "e2e4"},
        {start_fen.data(), word("e2e4", special_bit), "e2e4"},
        {start_fen.data(), word("g1f3"), "g1f3"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", word("e5d6", special_bit), "e5d6"},
        {castling_fen, white_short_castle, "e1g1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", black_long_castle, "e8c8"},
        {promotion_fen, word("e7e8", to_queen), "e7e8=Q"},
        {promotion_fen, word("e7e8", to_rook), "e7e8=R"},
        {promotion_fen, word("e7e8", to_bishop), "e7e8=B"},
        {promotion_fen, word("e7e8", to_knight), "e7e8=N"},
        {"3r3k/4P3/8/8/8/8/8/4K3 w - -", word("e7d8", to_knight), "e7d8=N"},
        {"4k3/8/8/8/8/8/1p6/4K3 b - -", word("b2b1", to_queen), "b2b1=Q"},
    };
    for (const coord_case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.text);
        ASSERT_NO_FATAL_FAILURE(set_up(c.fen));
        EXPECT_EQ(coord_of(c.move), c.text);
    }
    ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
    // The two ends of the square numbering, which runs up each file in turn: a1 is 0, a8 is 7 and
    // h8 is 63.
    EXPECT_EQ(output_of([] { print_square(63); }), "h8");
    EXPECT_EQ(output_of([] { print_square(0); }), "a1");
}

TEST(PrintMove, AlgebraicForm)
{
    struct san_case {
        const char* fen;
        unsigned move;
        const char* text;
        bool knightmate = false;
    };
    // The rooks on a1 and a5 share a file, so the file letter cannot separate them and the rank is
    // printed: R1a3 and R5a3.
    const char* rooks_fen = "4k3/8/8/R7/8/8/8/R3K3 w - -";
    // Queens on h4, h1 and a4 all reach e4; then queens on h4, h1 and e1.
    const char* three_queens_fen = "2k5/8/8/8/Q6Q/8/8/K6Q w - -";
    // From h4 the rivals are h1, on the same file, and e1, which shares neither file nor rank. The
    // file is no help, but the rank is unique, so the text is Q4e4.
    const char* other_queens_fen = "2k5/8/8/8/7Q/8/8/K3Q2Q w - -";
    // The origin is given as briefly as it can be: nothing without a legal rival, the file if no
    // rival shares it, else the rank, else both. With three queens, a4 needs only its file, h1
    // shares its file with h4 and takes its rank, and h4 shares one with each rival and needs
    // both. The pinned knight is no rival, so b1d2 prints as Nd2.
    const san_case cases[] = {
        {twin_knights_fen, word("b1d2"), "Nbd2"},
        {twin_knights_fen, word("f3d2"), "Nfd2"},
        {twin_knights_fen, word("f3e5"), "Ne5"},
        {rooks_fen, word("a1a3"), "R1a3"},
        {rooks_fen, word("a5a3"), "R5a3"},
        {three_queens_fen, word("h4e4"), "Qh4e4"},  // one rival on the file, one on the rank
        {three_queens_fen, word("a4e4"), "Qae4"},
        {three_queens_fen, word("h1e4"), "Q1e4"},
        {other_queens_fen, word("h4e4"), "Q4e4"},
        {pinned_twin_fen, word("b1d2"), "Nd2"},
        {start_fen.data(), word("e2e4"), "e4"},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", word("e4d5"), "exd5"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", word("e5d6", special_bit), "exd6"},
        {"8/4P3/7k/8/8/8/8/4K3 w - -", word("e7e8", to_queen), "e8=Q"},
        {"k2r4/4P3/8/8/8/8/8/4K3 w - -", word("e7d8", to_queen), "exd8=Q+"},
        {"k2r4/4P3/8/8/8/8/8/4K3 w - -", word("e7e8", to_knight), "e8=N"},
        {"4k3/8/8/8/8/8/1p6/4K3 b - -", word("b2b1", to_queen), "b1=Q+"},
        {scholar_fen, word("h5f7"), "Qxf7#"},
        {"r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/8/PPPP1PPP/RNBQK1NR w KQkq -", word("c4f7"), "Bxf7+"},
        {"4k3/8/8/8/8/8/8/R3K3 w - -", word("a1a8"), "Ra8+"},
        {"k7/8/8/8/8/8/8/1Q2K3 w - -", word("b1b6"), "Qb6"},  // stalemate: no mark
        {"5k2/8/8/8/8/8/8/4K2R w K -", white_short_castle, "O-O+"},
        {castling_fen, white_long_castle, "O-O-O"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", black_short_castle, "O-O"},
        {"4k3/8/8/8/8/8/8/1N2K3 w - -", word("b1c2"), "Nc2", true},
        {"4k3/8/8/8/8/8/8/1N2K3 w - -", word("e1d3"), "Kd3", true},
        {"4k3/8/2N5/8/8/8/8/4K3 w - -", word("c6d7"), "Nd7+", true},
    };
    for (const san_case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.text);
        ASSERT_NO_FATAL_FAILURE(set_up_with_stack(c.fen, c.knightmate));
        // The + and # depend on the position after the move, so the printer has to look one move
        // ahead. The comparison below shows that it leaves the caller's position and stack as they
        // were.
        const game_state before = current_state();
        EXPECT_EQ(san_of(c.move), c.text);
        expect_same_state(before);
    }
}

TEST(ListMoves, StartPosition)
{
    ASSERT_NO_FATAL_FAILURE(set_up_with_stack(start_fen.data()));
    const game_state before = current_state();
    // All score 5120, so the highest move word comes first.
    EXPECT_EQ(output_of([] { list_moves("ls"); }),
              "moves are:\n"
              "h2h4\nh2h3\ng2g4\ng2g3\ng1h3\ng1f3\nf2f4\nf2f3\ne2e4\ne2e3\n"
              "d2d4\nd2d3\nc2c4\nc2c3\nb2b4\nb2b3\nb1c3\nb1a3\na2a4\na2a3\n"
              "20 moves\n");
    expect_same_state(before);
}

TEST(ListMoves, CountsAndOrder)
{
    struct listing_case {
        const char* fen;
        const char* text;
    };
    // The count covers legal moves only and turns singular at exactly one. A stalemate still
    // prints both the heading and the count line. With the knight on e2 pinned by the rook on e7,
    // only the four king moves that leave the e-file remain.
    const listing_case cases[] = {
        {"k7/8/1Q6/8/8/8/8/4K3 b - -", "moves are:\n0 moves\n"},
        {"k7/2K5/8/8/8/8/8/1R6 b - -", "moves are:\na8a7\n1 move\n"},
        // Promotions carry the highest words; the listing runs from the top.
        {promotion_fen,
         "moves are:\ne7e8=N\ne7e8=B\ne7e8=R\ne7e8=Q\ne1f2\ne1f1\ne1e2\ne1d2\ne1d1\n9 moves\n"},
        // The capture scores above every quiet move.
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - -",
         "moves are:\ne4d5\ne4e5\ne1f2\ne1f1\ne1e2\ne1d2\ne1d1\n7 moves\n"},
        // Illegal moves are left out: the pinned knight has none.
        {"4k3/4r3/8/8/8/8/4N3/4K3 w - -",
         "moves are:\ne1f2\ne1f1\ne1d2\ne1d1\n4 moves\n"},
    };
    for (const listing_case& c : cases) {
        SCOPED_TRACE(c.fen);
        ASSERT_NO_FATAL_FAILURE(set_up_with_stack(c.fen));
        const game_state before = current_state();
        EXPECT_EQ(output_of([] { list_moves("list"); }), c.text);
        expect_same_state(before);
    }
}
