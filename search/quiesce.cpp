#include "board/attacks.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/setup.h"
#include "notation/print.h"
#include "search/eval_grids.h"
#include "search/search.h"

namespace {

constexpr int doubled_pawn_penalty = 15;
constexpr int pawn_weakness_unit = 5;  // times the square of the weakness count
constexpr int open_file_rook_bonus = 20, half_open_file_rook_bonus = 10;
constexpr int noise_span = 17, noise_offset = 8;

}  // namespace

int evaluate(uint32_t key)
{
    const uint8_t* const white_pawns = white_block.pawns_on_file;
    const uint8_t* const black_pawns = black_block.pawns_on_file;
    int score = 0;
    for (int s = 0; s < square_count; ++s) {
        const int code = board[s];
        if (!code)
            continue;
        score += piece_square_value[code - 1][s];
        const int f = file_of(s) + 1;  // index into pawns_on_file
        switch (code) {
        case white_pawn: {
            if (white_pawns[f] > 1)
                score -= doubled_pawn_penalty;
            const int n = (white_pawns[f - 1] == 0) + (white_pawns[f + 1] == 0) + (black_pawns[f] == 0);
            score -= pawn_weakness_unit * n * n;
            break;
        }
        case black_pawn: {
            if (black_pawns[f] > 1)
                score += doubled_pawn_penalty;
            const int n = (black_pawns[f - 1] == 0) + (black_pawns[f + 1] == 0) + (white_pawns[f] == 0);
            score += pawn_weakness_unit * n * n;
            break;
        }
        case white_rook:
            if (!white_pawns[f])
                score += black_pawns[f] ? half_open_file_rook_bonus : open_file_rook_bonus;
            break;
        case black_rook:
            if (!black_pawns[f])
                score -= white_pawns[f] ? half_open_file_rook_bonus : open_file_rook_bonus;
            break;
        default:
            break;
        }
    }
    for (int s = 0; s < square_count; ++s) {
        const int white = white_block.attacks[s], black = black_block.attacks[s];
        if (white > black)
            score += control_bonus[s];
        else if (black > white)
            score -= control_bonus[s ^ 7];
    }
    score += static_cast<int>((key ^ static_cast<uint32_t>(random_state)) % noise_span) - noise_offset;
    return score;
}

int quiesce(int alpha, int beta)
{
    ++nodes;
    const uint32_t key = compute_hash();
    hash_history[ply] = key;
    int best = evaluate(key);
    if (ply & 1)
        best = -best;
    // Stand pat. The bound on the line length never binds in a real game:
    // every quiescence move captures, promotes or castles.
    if (best >= beta || ply >= hash_history_size - 1)
        return best;

    const int mark = move_sp;
    generate_moves(quiescence_min_score);
    sort_moves(mark, move_sp);
    while (move_sp > mark) {
        const unsigned move = move_stack[--move_sp].move;
        make_move(move);
        compute_attacks();
        if (own_block->attacks[enemy_block->king_square]) {
            unmake_move();
            continue;
        }
        const int value = -quiesce(-beta, -alpha);
        unmake_move();
        if (value > best) {
            best = value;
            if (value > alpha) {
                alpha = value;
                if (value >= beta) {
                    move_sp = mark;
                    break;
                }
            }
        }
    }
    return best;
}
