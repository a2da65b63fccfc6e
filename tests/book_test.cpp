// The opening book: loading and merging, the lookup's line and draw, its
// ends, and the shipped book.txt.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "interface/commands.h"
#include "interface/computer.h"
#include "interface/game_control.h"
#include "interface/xboard.h"
#include "notation/parse.h"
#include "notation/print.h"
#include "test_util.h"

namespace {

// Loads a book file holding `text` from the start position of a fresh
// engine; the loader leaves the position as it found it and prints nothing.
void load(const std::string& text)
{
    set_up(start_fen);
    char path[] = "/tmp/tovelin-book-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(path, std::ios::binary) << text;
    const game_state before = current_state();
    EXPECT_EQ(output_of([&] { load_book(path); }), "");
    std::remove(path);
    expect_same_state(before);
}

// The records of the position `fen`: moves in coordinate form with counts.
std::string records_of(std::string_view fen)
{
    EXPECT_TRUE(read_fen(fen));
    const uint32_t key = compute_hash();
    std::string text;
    for (int32_t i = 0; i < book_size; ++i)
        if (book_records()[i].hash == key) {
            const unsigned move = book_records()[i].move;
            text += output_of([&] { print_move_coord(move); }) + "(" + std::to_string(book_records()[i].count) + ") ";
        }
    return text;
}

constexpr const char* after_e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -";
constexpr const char* after_e4_e5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -";
constexpr const char* after_e4_e5_nf3 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq -";

TEST(LoadBook, RecordsEveryMoveOfALineInItsPosition)
{
    load("e4 e5 Nf3\n");
    EXPECT_EQ(book_size, 3);
    EXPECT_EQ(records_of(start_fen), "e2e4(1) ");
    EXPECT_EQ(records_of(after_e4), "e7e5(1) ");
    EXPECT_EQ(records_of(after_e4_e5), "g1f3(1) ");
}

TEST(LoadBook, MergesSharedBeginningsAndTranspositions)
{
    load("e4 e5\ne4 c5\n");
    EXPECT_EQ(book_size, 3);
    EXPECT_EQ(records_of(start_fen), "e2e4(2) ");
    EXPECT_EQ(records_of(after_e4), "c7c5(1) e7e5(1) ");  // ascending move word

    load("e4 e5 Nf3 Nc6\nNf3 e5 e4 Nc6\n");
    EXPECT_EQ(records_of(after_e4_e5_nf3), "b8c6(2) ");
}

TEST(LoadBook, RecordsAreSortedAndDistinct)
{
    load("d4 d5 c4 e6\nd4 Nf6 c4 e6\ne4 c5 Nf3 d6\nd4 d5 c4 c6\ne2e4 c7c5 g1f3\n");
    for (int32_t i = 1; i < book_size; ++i)
        EXPECT_LT(compare_book_entries(book_records()[i - 1], book_records()[i]), 0) << i;
}

TEST(LoadBook, LinesEndAtTheirFirstUnusableText)
{
    struct cut_case {
        std::string text;
        int records;
    };
    const cut_case cases[] = {
        {"e4 e5 Ke3 Nc6\n", 2},                  // an illegal move
        {"e4 e5 1. Nf3\n", 2},                   // a move number
        {"e4 e5 Nf3\ne4 e5", 3},                 // a last line without its newline
        {"\n\n  \ne4\n", 1},                     // empty and blank lines
        {"zzz\n", 0},                            // nothing usable
        {"", 0},
        {std::string(124, ' ') + "e4 e5\n", 1},  // the 127th character ends the line
        {std::string(126, ' ') + "e4\n", 0},     // "e" alone names no move
        {"e4 e5 Nf3\r\n", 3},                    // CR LF
        {std::string("e4\0e5\n", 6), 1},         // a NUL ends the line
    };
    for (const cut_case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text.substr(0, 40)));
        load(c.text);
        EXPECT_EQ(book_size, c.records);
    }
}

TEST(LoadBook, UnreadableFilesGiveAnEmptyBook)
{
    set_up(start_fen);
    book_size = 5;
    EXPECT_EQ(output_of([] { load_book("/nonexistent/book.txt"); }), "");
    EXPECT_EQ(book_size, 0);

    // A folder cannot be read: one message, and the loading ends.
    char folder[] = "/tmp/tovelin-dir-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string printed = output_of([&] { load_book(folder); });
    rmdir(folder);
    EXPECT_EQ(printed, "error: Is a directory\n");
    EXPECT_EQ(book_size, 0);
}

TEST(LoadBook, FullBookCompactsAndStopsRecording)
{
    const int32_t capacity = book_capacity;
    book_capacity = 4;
    // At the fourth record the book compacts and loading goes on; once four
    // distinct records fill it, the last move is made but not recorded.
    load("e4 e5\ne4 e5 Nf3\ne4 c5 Nf3\n");
    book_capacity = capacity;
    EXPECT_EQ(book_size, 4);
    EXPECT_EQ(records_of(start_fen), "e2e4(3) ");
    EXPECT_EQ(records_of(after_e4), "c7c5(1) e7e5(2) ");
    EXPECT_EQ(records_of(after_e4_e5), "g1f3(1) ");
}

TEST(LoadBook, HugeAndHostileFiles)
{
    // A million lines.
    std::string million;
    million.reserve(7000000);
    for (int i = 0; i < 1000000; ++i)
        million += i % 2 ? "d4 d5\n" : "e4\n";
    load(million);
    EXPECT_EQ(book_size, 3);

    // Lines of 10,000 characters: only the first 127 count.
    std::string long_lines;
    for (int i = 0; i < 50; ++i)
        long_lines += "e4 e5 Nf3 " + std::string(10000, i % 2 ? 'x' : ' ') + "Nc6\n";
    load(long_lines);
    EXPECT_EQ(book_size, 3);

    // Binary bytes, NULs and bytes above 127 between moves.
    std::string binary;
    uint32_t s = 7;
    for (int i = 0; i < 200000; ++i) {
        s = s * 1103515245 + 12345;
        binary += static_cast<char>(s >> 24);
    }
    load("e4 e5\n" + binary + "\n");
    EXPECT_GE(book_size, 2);
    for (int32_t i = 0; i < book_size; ++i)
        EXPECT_GE(book_records()[i].count, 1);
}

TEST(LoadBook, CountsStopAtTheirLimit)
{
    std::string text;
    for (int i = 0; i < 70000; ++i)
        text += "e4\n";
    load(text);
    ASSERT_EQ(book_size, 1);
    EXPECT_EQ(book_records()[0].count, 65535);
}

// The lookup as the computer's turn asks it.
std::string lookup(unsigned& move)
{
    return output_of([&] { move = book_lookup(); });
}

TEST(BookLookup, PrintsTheCandidatesAndDrawsByWeight)
{
    load("e4 e5\ne4 e5\ne4 e5\ne4 e5\ne4 e5\nd4 d5\nd4 d5\nd4 d5\nBb5\n");
    // Highest move word first; the draw advances the generator once per record.
    random_state = 1;
    unsigned move = 0;
    EXPECT_EQ(lookup(move), "book: (5)e4, (3)d4\n");
    EXPECT_EQ(random_state, next_random(next_random(1)));
    // 16807 % 5 = 2 < 5 takes e4; 282475249 % 8 = 1 < 3 takes d4.
    EXPECT_EQ(move, word("d2d4"));

    int chosen_e4 = 0;
    for (int i = 0; i < 800; ++i) {
        output_of([&] { move = book_lookup(); });
        chosen_e4 += move == word("e2e4");
    }
    EXPECT_NEAR(chosen_e4, 500, 60);
}

TEST(BookLookup, ShowsChecksInAlgebraicForm)
{
    load("e4 d6 Bb5+\ne4 d6 Bb5+\n");
    ASSERT_TRUE(read_fen("rnbqkbnr/ppp1pppp/3p4/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -"));
    unsigned move = 0;
    EXPECT_EQ(lookup(move), "book: (2)Bb5+\n");
    EXPECT_EQ(move, word("f1b5"));
}

TEST(BookLookup, OffersOnlyMovesLegalInThePositionOnTheBoard)
{
    // The castling was recorded with the rights; the same pieces without
    // them share the key, and there the book has nothing to offer.
    load("e4 e5 Nf3 Nc6 Bc4 Bc5 O-O\n");
    const char* castled_before = "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -";
    const char* no_rights = "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w kq -";
    unsigned move = 0;
    ASSERT_TRUE(read_fen(castled_before));
    EXPECT_EQ(lookup(move), "book: (1)O-O\n");
    EXPECT_EQ(move, white_short_castle);
    ASSERT_TRUE(read_fen(no_rights));
    EXPECT_EQ(lookup(move), "\n");
    EXPECT_EQ(move, 0u);

    // The unplayable record hides none that can be played there.
    load("e4 e5 Nf3 Nc6 Bc4 Bc5 O-O\ne4 e5 Nf3 Nc6 Bc4 Bc5 d3\ne4 e5 Nf3 Nc6 Bc4 Bc5 d3\n");
    ASSERT_TRUE(read_fen(no_rights));
    EXPECT_EQ(lookup(move), "book: (2)d3\n");
    EXPECT_EQ(move, word("d2d3"));
}

TEST(BookLookup, SeesThePositionAfterTheEnteredMoves)
{
    // The moves typed at the prompt leave the attack state of a look-ahead
    // behind; the castling must be judged in the position they reach.
    load("e4 e5 Nf3 Nc6 Bc4 Bc5 O-O\n");
    for (const char* typed : {"e4", "e5", "Nf3", "Nc6", "Bc4", "Bc5"})
        EXPECT_EQ(output_of([typed] { enter_move(typed); }), "") << typed;
    unsigned move = 0;
    EXPECT_EQ(lookup(move), "book: (1)O-O\n");
    EXPECT_EQ(move, white_short_castle);
}

TEST(Variant, KnightmateLeavesTheTableRegionZero)
{
    load("e4 e5 Nf3 Nc6\nd4 d5 c4\n");
    ASSERT_GT(book_size, 0);
    output_of([] { variant_command("variant knightmate"); });
    EXPECT_EQ(book_size, 0);
    const unsigned char* const table = reinterpret_cast<const unsigned char*>(&tt_slot(0));
    const size_t bytes = sizeof(tt_entry) * tt_slots;
    EXPECT_EQ(std::count(table, table + bytes, 0), static_cast<std::ptrdiff_t>(bytes));
}

// "new" in the folder of the test book, with or without -book.
void new_game_in_book_folder(int32_t with_book)
{
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(TOVELIN_TEST_DATA "/book"), 0);
    book_enabled = with_book;
    new_game("new");
    ASSERT_EQ(chdir(here), 0);
}

TEST(NewGame, LoadsTheBookOnlyWithTheBookFlag)
{
    ASSERT_NO_FATAL_FAILURE(set_up(start_fen));
    new_game_in_book_folder(0);
    EXPECT_EQ(book_size, 0);
    new_game_in_book_folder(1);
    EXPECT_GT(book_size, 0);
    end_book();
}

TEST(BookLookup, UnknownPositionsAndNoBook)
{
    load("e4 e5\n");
    unsigned move = 1;
    ASSERT_TRUE(read_fen("rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq -"));
    EXPECT_EQ(lookup(move), "\n");
    EXPECT_EQ(move, 0u);

    book_size = 0;
    const int32_t state = random_state;
    EXPECT_EQ(lookup(move), "");
    EXPECT_EQ(random_state, state);
}

TEST(ComputerMoveLoop, LeavesTheBookForGoodAtTheFirstUnknownPosition)
{
    load("e4 e5\n");
    // The book's records lie where the table will be; they are zeroed.
    const int32_t records = book_size;
    ASSERT_TRUE(read_fen("rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq -"));
    max_depth = 1;
    computer_plays[1] = 1;
    const std::string printed = output_of(computer_move_loop);
    computer_plays[1] = 0;
    EXPECT_EQ(printed.substr(0, 1), "\n");  // the lookup's empty line, then the search
    EXPECT_NE(printed.find("\nmove "), std::string::npos);
    EXPECT_EQ(book_size, 0);
    for (int32_t i = 0; i < records; ++i)
        EXPECT_EQ(book_records()[i].hash, 0u) << i;
}

TEST(ComputerMoveLoop, BookMovesLeaveTheResignCountAndAnnounceNoMate)
{
    load("e4\n");
    resign_count = 2;
    root_score = mate_announcement;
    computer_plays[0] = 1;
    const std::string printed = output_of(computer_move_loop);
    computer_plays[0] = 0;
    EXPECT_EQ(printed, "book: (1)e4\n\nmove e2e4\n\n");
    EXPECT_EQ(resign_count, 2);
    EXPECT_EQ(hash_history[ply], compute_hash());
}

// The shipped book: every line is read to its end, and the counts add up.
std::vector<std::string> shipped_lines()
{
    std::ifstream file(TOVELIN_SOURCE_DIR "/book.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

int words_in(const std::string& line)
{
    std::istringstream words(line);
    int count = 0;
    for (std::string w; words >> w;)
        ++count;
    return count;
}

int counted_moves()
{
    int sum = 0;
    for (int32_t i = 0; i < book_size; ++i)
        sum += book_records()[i].count;
    return sum;
}

TEST(ShippedBook, EveryLineIsReadToItsEnd)
{
    const std::vector<std::string> lines = shipped_lines();
    ASSERT_GT(lines.size(), 100u);
    int total = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("book.txt line " + std::to_string(i + 1) + ": " + lines[i]);
        EXPECT_LE(lines[i].size(), 127u);
        load(lines[i] + "\n");
        EXPECT_EQ(counted_moves(), words_in(lines[i]));  // a line may repeat a position
        total += words_in(lines[i]);
    }

    // All lines at once: one record per position and move, the counts
    // summing to the moves of the file.
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    load(text);
    for (int32_t i = 1; i < book_size; ++i) {
        EXPECT_LT(compare_book_entries(book_records()[i - 1], book_records()[i]), 0);
    }
    EXPECT_EQ(counted_moves(), total);
    EXPECT_LT(book_size, total);  // shared beginnings merged
}

}  // namespace
