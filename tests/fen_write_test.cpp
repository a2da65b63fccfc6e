// The FEN that "board" shows, read back by "fen", gives the same position:
// over every position of the perft data and every position one legal move
// from it.
#include <fstream>
#include <set>
#include <sstream>

#include "interface/board_display.h"
#include "interface/game_control.h"
#include "notation/fen.h"
#include "test_util.h"

namespace {

struct perft_position {
    bool knightmate;
    std::string fen;
};

// Each data line holds a variant, a depth, a count and then a FEN. A FEN listed at several depths
// is kept once for its variant, in file order.
std::vector<perft_position> perft_positions()
{
    std::ifstream in(TOVELIN_TEST_DATA "/perft.txt");
    std::vector<perft_position> positions;
    std::set<std::string> seen;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string variant, depth, count;
        words >> variant >> depth >> count;
        std::string fen;
        // The FEN has blanks of its own, so it takes the rest of the line; std::ws drops the blank
        // before it, which would otherwise become its first character.
        std::getline(words >> std::ws, fen);
        // The variant is part of the key because the same FEN is a separate case in knightmate.
        if (seen.insert(variant + fen).second)
            positions.push_back({variant == "knightmate", fen});
    }
    return positions;
}

// The text after "FEN: " in what "board" prints.
std::string shown_fen()
{
    const std::string shown = output_of([] { board_command("board"); });
    const size_t start = shown.find("\nFEN: ");
    EXPECT_NE(start, std::string::npos) << shown;
    // EXPECT_NE does not leave the function, so this return keeps npos out of the arithmetic
    // below.
    if (start == std::string::npos)
        return "";
    // start is the newline before the label and the label with it is six characters long, so the
    // search begins past that newline and finds the one that ends the FEN.
    const size_t end = shown.find('\n', start + 6);
    return shown.substr(start + 6, end - start - 6);
}

// The state compared once a move has been made. Only the parity of ply is kept, so a difference in
// the move number alone does not count.
struct placed {
    std::array<uint8_t, 64> board;
    uint8_t castle_flags, ep_square;
    int side;
};

placed what_is_placed()
{
    placed p{};
    std::copy(std::begin(board), std::end(board), p.board.begin());
    p.castle_flags = position.castle_flags;
    p.ep_square = position.ep_square;
    p.side = ply & 1;
    return p;
}

bool operator==(const placed& a, const placed& b)
{
    return a.board == b.board && a.castle_flags == b.castle_flags && a.ep_square == b.ep_square &&
           a.side == b.side;
}

// Reads the shown FEN back with "fen" and expects the position it showed.
void expect_read_back(const std::string& context)
{
    // Taken first, because the "fen" command replaces the global position.
    const placed before = what_is_placed();
    const std::string fen = shown_fen();
    const std::string answer = output_of([&] { set_position_command("fen " + fen); });
    EXPECT_EQ(answer, "") << context << ": " << fen;
    EXPECT_TRUE(what_is_placed() == before) << context << ": " << fen;
}

TEST(FenWrite, ASetUpPositionReadsBackByteForByte)
{
    for (const perft_position& p : perft_positions()) {
        set_up(p.fen, p.knightmate);
        // Both positions come straight from a set-up, so the whole record can be compared, not
        // just the fields of placed.
        const auto bytes = position_bytes();
        const int32_t set_up_ply = ply;
        const std::string fen = shown_fen();
        set_position_command("fen " + fen);
        EXPECT_EQ(position_bytes(), bytes) << p.fen << " shown as " << fen;
        EXPECT_EQ(ply, set_up_ply) << p.fen;
        // A set-up starts the clock and the move number afresh.
        EXPECT_EQ(fen.substr(fen.size() - 4), " 0 1") << fen;
    }
}

TEST(FenWrite, EveryPositionOneMoveOnReadsBack)
{
    for (const perft_position& p : perft_positions()) {
        set_up(p.fen, p.knightmate);
        compute_all_attacks();
        const int mark = move_sp;
        generate_moves(0);
        // The legal moves are copied off the stack first: the loop that plays them replaces the
        // position they were generated from.
        std::vector<unsigned> moves;
        while (move_sp > mark) {
            const unsigned move = move_stack[--move_sp].move;
            if (!leaves_king_attacked(move))
                moves.push_back(move);
        }
        for (unsigned move : moves) {
            // expect_read_back leaves the position it read on the board, so each move starts from
            // a new set-up instead of an unmake.
            set_up(p.fen, p.knightmate);
            make_move(move);
            expect_read_back(p.fen + " after move word " + std::to_string(move));
        }
    }
}

TEST(FenWrite, TheNumbersAreThoseThePositionKeeps)
{
    set_up(start_fen);
    char fen[fen_size];
    // The pawn move comes last to bring the half-move clock back to 0, and four plies make it move
    // 3. The knight move after it raises the clock to 1 but leaves the number, as Black has yet to
    // reply.
    for (const unsigned move : {word("g1f3"), word("g8f6"), word("f3g1"), word("e7e5")})
        make_move(move);
    write_fen(fen);
    EXPECT_STREQ(fen, "rnbqkb1r/pppp1ppp/5n2/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 3");
    make_move(word("g1f3"));
    write_fen(fen);
    EXPECT_STREQ(fen, "rnbqkb1r/pppp1ppp/5n2/4p3/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 3");

    // A double step next to an enemy pawn names the square it passed.
    set_up("4k3/8/8/8/3p4/8/4P3/4K3 w - -");
    // The flag belongs to a double step whose passed square is attacked, here e3 by the pawn on
    // d4.
    make_move(word("e2e4", to_queen));
    write_fen(fen);
    EXPECT_STREQ(fen, "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1");
}

}  // namespace
