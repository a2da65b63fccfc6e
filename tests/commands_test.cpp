// The command loop's pieces: the line reader, the numbers after a command
// word, and the moves typed at the prompt.
#include <cstdio>
#include <string>
#include <unistd.h>

#include "interface/commands.h"
#include "interface/game_control.h"
#include "test_util.h"

namespace {

// Each line `read_line` gives for `input`, and how many characters it kept.
std::string lines_read(const std::string& input)
{
    std::FILE* stream = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
    std::string lines;
    char buffer[line_size];
    for (int length; (length = read_line(buffer, stream)) >= 0;)
        lines += std::to_string(length) + ":" + std::string(buffer, static_cast<size_t>(length)) + "|";
    std::fclose(stream);
    return lines;
}

TEST(ReadLine, CarriageReturnBeforeTheNewlineOnly)
{
    const std::string cut(126, 'a');
    struct cr_case {
        std::string input, lines;
    };
    const cr_case cases[] = {
        {"ls\r\n", "2:ls|"},
        {"a\rb\n", "3:a\rb|"},
        {"\r\r\n", "1:\r|"},
        // The 127th character is a CR and the line goes on: the kept CR stays.
        {cut + "\rxyz\r\n", "127:" + cut + "\r|"},
        {cut + "\r\n", "126:" + cut + "|"},
        {cut + "b\r\n", "127:" + cut + "b|"},
        {"last line\r", ""},
    };
    for (const cr_case& c : cases)
        EXPECT_EQ(lines_read(c.input), c.lines) << testing::PrintToString(c.input);
}

TEST(ReadLine, GivesUpAfterAHundredErrorsInARow)
{
    // A folder opens but cannot be read: every read fails.
    char folder[] = "/tmp/tovelin-read-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::FILE* stream = std::fopen(folder, "r");
    ASSERT_NE(stream, nullptr);
    int result = 0;
    char buffer[line_size];
    const std::string printed = output_of([&] { result = read_line(buffer, stream); });
    std::fclose(stream);
    rmdir(folder);
    EXPECT_EQ(result, -1);
    std::string expected;
    for (int i = 0; i < max_read_errors; ++i)
        expected += "error: Is a directory\n";
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(max_read_errors, 100);
}

TEST(ScanNumbers, HoldsNumbersOutsideTheRangeAtItsEnds)
{
    struct sd_case {
        const char* line;
        int32_t depth;
    };
    const sd_case cases[] = {
        {"sd 2147483648", 8},
        {"sd 99999999999999999999", 8},
        {"sd -2147483649", 1},
        {"sd 3", 3},
        {"sd", 4},
        {"sd x3", 4},
    };
    for (const sd_case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
        output_of([&] { sd_command(c.line); });
        EXPECT_EQ(max_depth, c.depth) << c.line;
    }
    int values[2] = {0, 0};
    EXPECT_EQ(scan_numbers("level 2147483648 -2147483649", values, 2), 2);
    EXPECT_EQ(values[0], 2147483647);
    EXPECT_EQ(values[1], -2147483647 - 1);
}

TEST(EnterMove, RecordsEachPositionForTheRepetitionRule)
{
    // Knights out and back twice: the start position stands for the third
    // time, which the search scores as a draw at once.
    ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
    for (const char* move : {"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1", "Ng8"})
        EXPECT_EQ(output_of([&] { enter_move(move); }), "") << move;
    ASSERT_EQ(ply, 8);
    build_eval_tables();
    compute_attack_counts();
    nodes = 0;
    EXPECT_EQ(search(2, -infinite_score, infinite_score), 0);
    EXPECT_EQ(nodes, 1);
}

}  // namespace
