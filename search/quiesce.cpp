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

// Per square: + the bonus where White has more attackers, - the mirrored
// bonus where Black has.
#if defined(__SSE2__)
struct alignas(16) control_bytes {
    uint8_t white[64], black[64];
};
constexpr control_bytes make_control_bytes()
{
    control_bytes bytes{};
    for (int s = 0; s < 64; ++s) {
        bytes.white[s] = static_cast<uint8_t>(control_bonus[s]);
        bytes.black[s] = static_cast<uint8_t>(control_bonus[s ^ 7]);
    }
    return bytes;
}
constexpr control_bytes control_table = make_control_bytes();

int square_control()
{
    // Counts are at most 16, so the signed byte comparison is exact.
    __m128i gain = _mm_setzero_si128(), loss = _mm_setzero_si128();
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < 64; i += 16) {
        const __m128i white = _mm_loadu_si128(reinterpret_cast<const __m128i*>(white_block.attacks + i));
        const __m128i black = _mm_loadu_si128(reinterpret_cast<const __m128i*>(black_block.attacks + i));
        const __m128i white_bonus = _mm_load_si128(reinterpret_cast<const __m128i*>(control_table.white + i));
        const __m128i black_bonus = _mm_load_si128(reinterpret_cast<const __m128i*>(control_table.black + i));
        gain = _mm_add_epi64(gain, _mm_sad_epu8(_mm_and_si128(_mm_cmpgt_epi8(white, black), white_bonus), zero));
        loss = _mm_add_epi64(loss, _mm_sad_epu8(_mm_and_si128(_mm_cmpgt_epi8(black, white), black_bonus), zero));
    }
    const __m128i net = _mm_sub_epi64(gain, loss);
    return _mm_cvtsi128_si32(net) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(net, net));
}
#else
int square_control()
{
    int score = 0;
    for (int s = 0; s < square_count; ++s) {
        const int white = white_block.attacks[s], black = black_block.attacks[s];
        if (white > black)
            score += control_bonus[s];
        else if (black > white)
            score -= control_bonus[s ^ 7];
    }
    return score;
}
#endif

}  // namespace

int evaluate(uint32_t key)
{
    const uint8_t* const white_pawns = white_block.pawns_on_file;
    const uint8_t* const black_pawns = black_block.pawns_on_file;
    int score = 0;
    for (uint64_t pieces = occupied_squares(); pieces; pieces &= pieces - 1) {
        const int s = lowest_square(pieces);
        const int code = board[s];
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
    score += square_control();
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
