// The line of moves in the thinking line: every move it shows is playable in
// the position that the moves before it reach.
#include <sstream>
#include <string>
#include <vector>

#include "board/movegen.h"
#include "notation/print.h"
#include "search/report.h"
#include "test_util.h"
#include "tools/bench_positions.h"

namespace {

// The coordinate text of a legal move, written here from the rules so that
// the walk does not lean on the printer it checks.
std::string coord_text(unsigned move)
{
    const int from = static_cast<int>(move_from(move)), to = static_cast<int>(move_to(move));
    std::string text = {static_cast<char>('a' + file_of(from)), static_cast<char>('1' + rank_of(from)),
                        static_cast<char>('a' + file_of(to)), static_cast<char>('1' + rank_of(to))};
    const bool pawn = board[from] == white_pawn || board[from] == black_pawn;
    if (pawn && (rank_of(to) == 0 || rank_of(to) == 7)) {
        text += '=';
        text += "QRBN"[move_promotion(move)];
    }
    return text;
}

// The legal move written `text` in the current position, or 0.
unsigned legal_move_written(const std::string& text)
{
    compute_attack_counts();
    const int mark = move_sp;
    generate_moves(0);
    unsigned found = 0;
    while (move_sp > mark) {
        const unsigned move = move_stack[--move_sp].move;
        if (!found && !leaves_king_attacked(move) && coord_text(move) == text)
            found = move;
    }
    return found;
}

struct thinking_line {
    std::string text;               // the whole line, for the failure message
    std::vector<std::string> moves;  // after the four numbers
};

// The thinking lines that a search of the position on the board prints.
std::vector<thinking_line> lines_of_search(int depth)
{
    show_thinking = 1;
    report_thinking = print_thinking;
    const std::string output = output_of([depth] { root_search(depth); });
    std::vector<thinking_line> lines;
    std::istringstream in(output);
    for (std::string text; std::getline(in, text);) {
        std::istringstream words(text);
        thinking_line line{text, {}};
        std::string word;
        for (int i = 0; i < 4; ++i)
            words >> word;
        while (words >> word)
            line.moves.push_back(word);
        lines.push_back(line);
    }
    return lines;
}

// How many moves of `moves` are playable one after the other from the
// position on the board, which is left as it was.
size_t playable_moves(const std::vector<std::string>& moves)
{
    const int start_ply = ply;
    size_t count = 0;
    while (count < moves.size()) {
        const unsigned move = legal_move_written(moves[count]);
        if (!move)
            break;
        make_move(move);
        ++count;
    }
    while (ply > start_ply)
        unmake_move();
    return count;
}

struct search_case {
    const char* name;
    int knightmate;
    int depth;
    const char* fen;
};

// Searches the case's position and walks every line it prints; returns how
// many lines it printed.
size_t expect_playable_lines(const search_case& c)
{
    set_up(c.fen, c.knightmate);
    const game_state before = current_state();
    const std::vector<thinking_line> lines = lines_of_search(c.depth);
    expect_same_state(before);
    for (const thinking_line& line : lines)
        EXPECT_EQ(playable_moves(line.moves), line.moves.size()) << c.name << ": " << line.text;
    return lines.size();
}

// Searches whose deepest line once went on with moves left from other lines
// of the search, unplayable where they stood; what stays of it.
struct cut_line {
    search_case search;
    const char* moves;      // of the deepest line, as it is printed now
    const char* cut_after;  // what it printed beyond them
};
constexpr cut_line cut_lines[] = {
    {{"1.d4 d5", 0, 3, "rnbqkbnr/ppp1pppp/8/3p4/3P4/8/PPP1PPPP/RNBQKBNR w KQkq -"}, "b1c3 g8f6 ", "g2h3"},
    {{"two queens mate", 0, 4, "8/8/8/3k4/8/8/8/5QQK w - -"}, "f1f5 d5c6 g1c5 ", "c6b5 g1g5 b5b6 h1g1"},
    {{"rook and king", 0, 4, "8/8/4k3/8/2R5/8/8/4K3 w - -"}, "e1e2 e6d5 e2d3 ", "d7e7"},
    {{"knightmate 1.e4 e5", 1, 5, "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -"},
     "d2d4 d8h4 c1g5 h7h6 ", "d4c5"},
    {{"knightmate four knights", 1, 4, "r1bqkb1r/pppp1ppp/2n2n2/4p3/4P3/2N2N2/PPPP1PPP/R1BQKB1R w KQkq -"},
     "d2d4 f8d6 ", "d4c5 f8c5"},
};

TEST(ThinkingLine, LinesThatRanIntoUnplayableMovesEndBeforeThem)
{
    for (const cut_line& c : cut_lines) {
        set_up(c.search.fen, c.search.knightmate);
        const std::vector<thinking_line> lines = lines_of_search(c.search.depth);
        ASSERT_FALSE(lines.empty()) << c.search.name;
        std::string deepest;
        for (const std::string& move : lines.back().moves)
            deepest += move + " ";
        EXPECT_EQ(deepest, c.moves) << c.search.name << " once went on with " << c.cut_after;
        // The line stops at the first unplayable move, not sooner.
        std::vector<std::string> once = lines.back().moves;
        std::istringstream rest(c.cut_after);
        for (std::string move; rest >> move;)
            once.push_back(move);
        EXPECT_EQ(playable_moves(once), lines.back().moves.size()) << c.search.name;
        expect_playable_lines(c.search);
    }
}

TEST(ThinkingLine, EveryLineOfTheBenchIsPlayable)
{
    for (const bench_position& p : bench_positions)
        expect_playable_lines({p.name, p.knightmate, p.depth, p.fen});
}

}  // namespace
