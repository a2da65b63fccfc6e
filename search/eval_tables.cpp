/*
 * Prices each piece on each square for the root position, so that evaluations can start from a
 * plain sum of table entries. White's entries are positive and Black's negative, which makes the
 * sum White's lead. Weights that depend on king squares and pawn files are worked out here and not
 * adjusted as the search moves pieces. The attack tables are recomputed before those reads, and
 * the board's sum is rebuilt last.
 */
#include "search/eval_tables.h"

#include <cstdlib>

#include "board/attacks.h"
#include "board/position.h"
#include "search/eval_grids.h"
#include "search/search.h"

namespace {

constexpr int king_value = 400, knightmate_king_value = 2000;
constexpr int white_queen_value = 920, black_queen_value = 900;
constexpr int rook_value = 520, minor_value = 325, knightmate_knight_value = 280;
constexpr int pawn_value = 100, castled_king_bonus = 100;
// Compared with ply / 2, so plies 0 to 77 count as opening.
constexpr int knightmate_opening_moves = 39;

int distance(int a, int b) { return std::abs(a - b); }

}  // namespace

void build_eval_tables()
{
    compute_all_attacks();
    const int white_king_square = white_block().king_square;
    const int black_king_square = black_block().king_square;
    const bool opening = knightmate && ply / 2 < knightmate_opening_moves;

    for (int s = 0; s < square_count; ++s) {
        // Flipping the three rank bits turns e2, 33, into e7, 38.
        const int file = file_of(s), rank = rank_of(s), mirror = s ^ 7;
        const bool black_pawn_on_file = black_table.pawns_on_file[file + 1] != 0;
        const bool white_pawn_on_file = white_table.pawns_on_file[file + 1] != 0;
        const int centre = centre_bonus[s];
        auto& v = piece_square_value;

        const int king = opening ? knightmate_king_value + knightmate_king_bonus[s]
                                 : king_value + centre;
        v[white_king - 1][s] = king;
        v[black_king - 1][s] = -king;
        v[white_queen - 1][s] = white_queen_value + centre;
        v[black_queen - 1][s] = -(black_queen_value + centre);
        v[white_rook - 1][s] = rook_value + distance(file, file_of(black_king_square));
        v[black_rook - 1][s] = -(rook_value + distance(file, file_of(white_king_square)));
        v[white_bishop - 1][s] = minor_value;
        v[black_bishop - 1][s] = -minor_value;
        if (!knightmate) {
            // With Black's king on g8, a knight on f5 gets 325 + 7 - 1 - 3 = 328.
            v[white_knight - 1][s] = minor_value + centre - distance(file, file_of(black_king_square)) -
                                     distance(rank, rank_of(black_king_square));
            v[black_knight - 1][s] = -(minor_value + centre - distance(file, file_of(white_king_square)) -
                                       distance(rank, rank_of(white_king_square)));
        } else {
            const int knight = (opening ? knightmate_knight_value : minor_value) + centre;
            v[white_knight - 1][s] = knight;
            v[black_knight - 1][s] = -knight;
        }
        const auto& pawn_table = opening ? knightmate_pawn_bonus : pawn_bonus;
        // Outside the knightmate opening, a pawn on e5 is worth 108, or 116 when no black pawn
        // stands on its file.
        v[white_pawn - 1][s] = pawn_value + pawn_table[s] + (black_pawn_on_file ? 0 : pawn_bonus[s]);
        v[black_pawn - 1][s] =
            -(pawn_value + pawn_table[mirror] + (white_pawn_on_file ? 0 : pawn_bonus[mirror]));
    }
    // Added after the loop, whose assignments would overwrite it.
    piece_square_value[white_king - 1][48] += castled_king_bonus;  // g1
    piece_square_value[black_king - 1][55] -= castled_king_bonus;  // g8
    // The kept sum still reflects the old entries, and quiesce hands it to evaluate_from.
    sync_board_value();
}
