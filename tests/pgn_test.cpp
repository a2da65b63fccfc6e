// "pgn": the result of a game that ends at the ply limit, a result that an
// "undo" takes back, and movetext lines that stay within 79 characters.
#include <sstream>

#include "interface/commands.h"
#include "interface/computer.h"
#include "interface/game_control.h"
#include "interface/pgn.h"
#include "test_util.h"

namespace {

std::string pgn_text()
{
    return output_of([] { pgn_command("pgn"); });
}

// The movetext: what follows the blank line after the tags.
std::string movetext(const std::string& pgn)
{
    const size_t start = pgn.find("\n\n");
    return start == std::string::npos ? "" : pgn.substr(start + 2);
}

TEST(Pgn, AGameAtThePlyLimitIsADrawAndItsLinesStayShort)
{
    set_up(start_fen);
    output_of([] {
        for (int i = 0; i < game_ply_limit / 4; ++i)
            for (const char* move : {"Nf3", "Nf6", "Ng1", "Ng8"})
                enter_move(move);
        max_depth = 1;
        go_command("go");
        computer_move_loop();
    });
    ASSERT_EQ(ply, game_ply_limit);
    const std::string pgn = pgn_text();
    EXPECT_NE(pgn.find("[Result \"1/2-1/2\"]\n"), std::string::npos) << pgn;
    EXPECT_NE(pgn.find("[White \"Tovelin\"]\n[Black \"?\"]\n"), std::string::npos) << pgn;
    const std::string moves = movetext(pgn);
    EXPECT_EQ(moves.substr(0, 21), "1. Nf3 Nf6 2. Ng1 Ng8");
    EXPECT_NE(moves.find("500. Ng1 Ng8"), std::string::npos) << moves;
    EXPECT_EQ(moves.substr(moves.size() - 9), "1/2-1/2\n\n");
    std::istringstream lines(moves);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 79u) << line;
        EXPECT_TRUE(line.empty() || line.back() != '.') << "a move number apart from its move: " << line;
    }

    // Taken back, the game goes on.
    undo_command("undo");
    EXPECT_NE(pgn_text().find("[Result \"*\"]\n"), std::string::npos);
}

TEST(Pgn, AMateOrStalemateTheComputerHasNotSeenIsTheResult)
{
    set_up("6k1/5ppp/8/8/8/8/8/R5K1 w - -");
    force_command("force");
    enter_move("Ra8");
    const std::string mate = pgn_text();
    EXPECT_NE(mate.find("[Result \"1-0\"]\n"), std::string::npos) << mate;
    EXPECT_EQ(movetext(mate), "1. Ra8# 1-0\n\n");

    set_up("7k/8/8/8/8/8/8/K5Q1 w - -");
    enter_move("Qg6");
    EXPECT_EQ(movetext(pgn_text()), "1. Qg6 1/2-1/2\n\n");
}

}  // namespace
