#include "interface/pgn.h"

#include <cstdio>
#include <cstring>

#include "board/attacks.h"
#include "board/move_order.h"
#include "board/position.h"
#include "interface/game_record.h"
#include "interface/settings.h"

namespace {

constexpr int line_width = 79;

// The recorded end, or what the position says: the side to move without
// a legal move is mated or stalemated; otherwise the game goes on.
const char* game_result()
{
    if (game.result)
        return game.result;
    compute_all_attacks();
    if (has_legal_move())
        return "*";
    if (!side_to_move_in_check())
        return "1/2-1/2";
    return ply & 1 ? "1-0" : "0-1";
}

void print_tag(const char* name, const char* value) { std::printf("[%s \"%s\"]\n", name, value); }

const char* player(int side)
{
    return game.computer_side[side] || computer_plays[side] ? "Tovelin" : "?";
}

// Movetext words, each after a blank or a line break, so that no line
// runs past the width.
int column;
void print_word(const char* word)
{
    const int length = static_cast<int>(std::strlen(word));
    if (column && column + 1 + length > line_width) {
        std::putchar('\n');
        column = 0;
    }
    if (column) {
        std::putchar(' ');
        ++column;
    }
    std::fputs(word, stdout);
    column += length;
}

}  // namespace

void pgn_command(std::string_view)
{
    const char* const result = game_result();
    print_tag("Event", "?");
    print_tag("Site", "?");
    print_tag("Date", game.date);
    print_tag("Round", "?");
    print_tag("White", player(0));
    print_tag("Black", player(1));
    print_tag("Result", result);
    if (knightmate)
        print_tag("Variant", "knightmate");
    if (game.from_set_up) {
        print_tag("SetUp", "1");
        print_tag("FEN", game.start_fen);
    }
    std::putchar('\n');

    column = 0;
    for (int32_t p = game.start_ply; p < ply && p < hash_history_size; ++p) {
        // A move number stays on the line of its move.
        char word[32];
        if (!(p & 1) || p == game.start_ply)
            std::snprintf(word, sizeof word, p & 1 ? "%d... %s" : "%d. %s", p / 2 + 1, game_san[p]);
        else
            std::snprintf(word, sizeof word, "%s", game_san[p]);
        print_word(word);
    }
    print_word(result);
    std::fputs("\n\n", stdout);
}
