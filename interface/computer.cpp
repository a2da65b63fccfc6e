#include "interface/computer.h"

#include <cstdio>

#include "board/attacks.h"
#include "board/position.h"
#include "interface/game_record.h"
#include "interface/settings.h"
#include "notation/book.h"
#include "notation/print.h"
#include "search/search.h"

int32_t resign_count;

namespace {

// No move, or the ply limit with a move in hand: the game is over and the
// computer stops playing.
void end_game(bool ply_limit)
{
    std::fputs("game over: ", stdout);
    compute_all_attacks();
    const bool draw = ply_limit || !side_to_move_in_check();
    const char* const result = draw ? "1/2-1/2" : ply & 1 ? "1-0" : "0-1";
    std::puts(result);
    if (draw)
        std::fputs("game is a draw\n", stdout);
    end_game_record(result);
    computer_plays[0] = computer_plays[1] = 0;
}

// Whether the searched move is the third in a row of a lost game; book moves
// have no score of their own and leave the count alone.
bool resigns()
{
    if (root_score < resign_threshold && resign_count < resign_after)
        return ++resign_count == resign_after;
    resign_count = 0;
    return false;
}

}  // namespace

void computer_move_loop()
{
    while (computer_plays[ply & 1]) {
        unsigned move = book_lookup();
        const bool searched = !move;
        if (searched) {
            clear_search_memory();
            move = root_search(max_depth);
            if (!move) {
                end_game(false);
                return;
            }
        }
        if (!game_has_room()) {
            end_game(true);
            return;
        }
        if (searched && resigns()) {
            // The move is not made: the board stays the one the opponent
            // sees, and the game is over.
            std::fputs("\nresign\n", stdout);
            end_game_record(ply & 1 ? "1-0" : "0-1");
            computer_plays[0] = computer_plays[1] = 0;
            return;
        }
        std::fputs("\nmove ", stdout);
        print_move_coord(move);
        std::putchar('\n');
        if (searched && root_score == mate_announcement)
            std::fputs("computer mates\n", stdout);
        std::putchar('\n');
        play_game_move(move, true);
    }
}
