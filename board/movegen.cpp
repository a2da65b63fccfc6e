#include "board/movegen.h"

#include "board/attacks.h"
#include "board/castling.h"
#include "board/position.h"
#include "board/scan.h"

uint16_t min_score;
std::array<uint16_t, 4096> history;

namespace {

inline unsigned lowest_bit(unsigned mask) { return mask & (0u - mask); }

inline void push_move(unsigned move, unsigned score)
{
    move_stack[move_sp].move = static_cast<uint16_t>(move);
    move_stack[move_sp].score = static_cast<uint16_t>(score | history[move & 4095]);
    ++move_sp;
}

// The scoring every ordinary move goes through; `enemy_attacks` is the
// opponent's attack table.
inline void score_and_push(int from, int to, uint64_t enemy_attacks)
{
    unsigned score = board[to] ? capture_base_score + piece_value[board[to]] : quiet_score;
    if (enemy_attacks >> to & 1)
        score = (score - piece_value[board[from]]) & 0xFFFF;
    if (score >= min_score)
        push_move(static_cast<unsigned>(from) * 64 + static_cast<unsigned>(to), score);
}

inline void push_promotions(int from, int to)
{
    const unsigned word = static_cast<unsigned>(from) * 64 + static_cast<unsigned>(to) + special_bit;
    for (unsigned piece = 0; piece < 4; ++piece)
        push_move(word + (piece << 13), quiet_score);
}

inline bool is_opponent(int code, bool white_to_move)
{
    return code && (code < 7) != white_to_move;
}

// Steps (king or knight pattern) to empty or enemy squares.
inline void generate_steps(int from, unsigned dirs, const int8_t* steps, bool white_to_move,
                           uint64_t enemy_attacks)
{
    while (dirs) {
        const unsigned d = lowest_bit(dirs);
        dirs ^= d;
        const int to = from + steps[d];
        const int code = board[to];
        if (!code || (code < 7) != white_to_move)
            score_and_push(from, to, enemy_attacks);
    }
}

inline void generate_rays(int from, unsigned dirs, bool white_to_move,
                          uint64_t enemy_attacks)
{
    while (dirs) {
        const unsigned d = lowest_bit(dirs);
        dirs ^= d;
        const int step = king_step[d];
        int to = from;
        for (;;) {
            to += step;
            const int code = board[to];
            if (code) {
                if ((code < 7) != white_to_move)
                    score_and_push(from, to, enemy_attacks);
                break;
            }
            score_and_push(from, to, enemy_attacks);
            if (!(king_dirs[to] & d))
                break;
        }
    }
}

inline void generate_double_step(int from, int to, int passed, uint64_t enemy_attacks)
{
    unsigned score = quiet_score;
    if (enemy_attacks >> to & 1)
        score -= static_cast<unsigned>(piece_value[white_pawn]);
    if (score >= min_score) {
        unsigned word = static_cast<unsigned>(from) * 64 + static_cast<unsigned>(to);
        if (enemy_attacks >> passed & 1)
            word |= special_bit;  // only then can the double step be answered en passant
        push_move(word, score);
    }
}

// An en-passant capture scores like a quiet move to its empty destination.
inline void generate_ep(int from, int to, uint64_t enemy_attacks)
{
    unsigned score = quiet_score;
    if (enemy_attacks >> to & 1)
        score -= static_cast<unsigned>(piece_value[white_pawn]);
    if (score >= min_score)
        push_move((static_cast<unsigned>(from) * 64 + static_cast<unsigned>(to)) | special_bit,
                  score);
}

}  // namespace

int add_move(int from, int to)
{
    const attack_block& enemy = (ply & 1) ? white_block : black_block;
    unsigned score = board[to] ? capture_base_score + piece_value[board[to]] : quiet_score;
    if (is_attacked(enemy, to))
        score = (score - piece_value[board[from]]) & 0xFFFF;
    if (score < min_score)
        return 0;
    push_move(static_cast<unsigned>(from) * 64 + static_cast<unsigned>(to), score);
    return 1;
}

void add_pawn_move(int from, int to)
{
    if (rank_of(to) == 0 || rank_of(to) == 7)
        push_promotions(from, to);
    else
        add_move(from, to);
}

namespace {

// Every move of the pieces, square by square, each scored on the way.
void generate_piece_moves(uint64_t own_pieces, bool white_to_move, uint64_t enemy_attacks)
{
    const bool royal_jumps = knightmate != 0;
    const int own_offset = white_to_move ? 0 : black_offset;
    for (uint64_t pieces = own_pieces; pieces; pieces &= pieces - 1) {
        const int from = lowest_square(pieces);
        const int code = board[from];
        switch (code - own_offset) {
        case white_king:
            if (royal_jumps)
                generate_steps(from, knight_dirs[from], knight_step.data(), white_to_move,
                               enemy_attacks);
            else
                generate_steps(from, king_dirs[from], king_step.data(), white_to_move,
                               enemy_attacks);
            break;
        case white_queen:
            generate_rays(from, king_dirs[from], white_to_move, enemy_attacks);
            break;
        case white_rook:
            generate_rays(from, king_dirs[from] & rook_directions, white_to_move, enemy_attacks);
            break;
        case white_bishop:
            generate_rays(from, king_dirs[from] & bishop_directions, white_to_move,
                          enemy_attacks);
            break;
        case white_knight:
            if (royal_jumps)
                generate_steps(from, king_dirs[from], king_step.data(), white_to_move,
                               enemy_attacks);
            else
                generate_steps(from, knight_dirs[from], knight_step.data(), white_to_move,
                               enemy_attacks);
            break;
        case white_pawn: {
            const int file = file_of(from);
            if (white_to_move) {
                if (file < 7 && is_opponent(board[from + 9], true))
                    add_pawn_move(from, from + 9);
                if (file > 0 && is_opponent(board[from - 7], true))
                    add_pawn_move(from, from - 7);
                if (board[from + 1])
                    break;
                if (rank_of(from + 1) == 7) {
                    push_promotions(from, from + 1);
                } else {
                    score_and_push(from, from + 1, enemy_attacks);
                    if (rank_of(from) == 1 && !board[from + 2])
                        generate_double_step(from, from + 2, from + 1, enemy_attacks);
                }
            } else {
                if (file < 7 && is_opponent(board[from + 7], false))
                    add_pawn_move(from, from + 7);
                if (file > 0 && is_opponent(board[from - 9], false))
                    add_pawn_move(from, from - 9);
                if (board[from - 1])
                    break;
                if (rank_of(from - 1) == 0) {
                    push_promotions(from, from - 1);
                } else {
                    score_and_push(from, from - 1, enemy_attacks);
                    if (rank_of(from) == 6 && !board[from - 2])
                        generate_double_step(from, from - 2, from - 1, enemy_attacks);
                }
            }
            break;
        }
        default:
            break;
        }
    }
}

// Above the quiet score only captures, promotions and castling get in: the
// same list as the full generation, without visiting the empty squares.
void generate_captures(uint64_t own_pieces, uint64_t occupied, bool white_to_move,
                       uint64_t enemy_attacks)
{
    const bool royal_jumps = knightmate != 0;
    const int own_offset = white_to_move ? 0 : black_offset;
    auto capture_along = [&](int from, unsigned dirs) {
        while (dirs) {
            const int k = __builtin_ctz(dirs);
            dirs &= dirs - 1;
            const int to = first_piece_on_ray(from, k, occupied);
            if (to >= 0 && is_opponent(board[to], white_to_move))
                score_and_push(from, to, enemy_attacks);
        }
    };
    auto capture_steps = [&](int from, unsigned dirs, const int8_t* steps) {
        while (dirs) {
            const int k = __builtin_ctz(dirs);
            dirs &= dirs - 1;
            const int to = from + steps[k];
            if (is_opponent(board[to], white_to_move))
                score_and_push(from, to, enemy_attacks);
        }
    };
    for (uint64_t pieces = own_pieces; pieces; pieces &= pieces - 1) {
        const int from = lowest_square(pieces);
        switch (board[from] - own_offset) {
        case white_king:
            if (royal_jumps)
                capture_steps(from, knight_dirs[from], knight_steps);
            else
                capture_steps(from, king_dirs[from], king_steps);
            break;
        case white_queen:
            capture_along(from, king_dirs[from]);
            break;
        case white_rook:
            capture_along(from, king_dirs[from] & rook_directions);
            break;
        case white_bishop:
            capture_along(from, king_dirs[from] & bishop_directions);
            break;
        case white_knight:
            if (royal_jumps)
                capture_steps(from, king_dirs[from], king_steps);
            else
                capture_steps(from, knight_dirs[from], knight_steps);
            break;
        case white_pawn: {
            const int file = file_of(from);
            const int forward = white_to_move ? 1 : -1;
            const int up_file = white_to_move ? 9 : 7, down_file = white_to_move ? -7 : -9;
            if (file < 7 && is_opponent(board[from + up_file], white_to_move))
                add_pawn_move(from, from + up_file);
            if (file > 0 && is_opponent(board[from + down_file], white_to_move))
                add_pawn_move(from, from + down_file);
            const int ahead = from + forward;
            if (!board[ahead] && rank_of(ahead) == (white_to_move ? 7 : 0))
                push_promotions(from, ahead);
            break;
        }
        default:
            break;
        }
    }
}

}  // namespace

void generate_moves(uint16_t minimum)
{
    min_score = minimum;
    const bool white_to_move = !(ply & 1);
    const uint64_t enemy_attacks = ((ply & 1) ? white_block : black_block).attacked;
    const uint64_t occupied = occupied_set();
    const uint64_t own_pieces = side_set(white_to_move ? 0 : black_offset);

    if (minimum > quiet_score)
        generate_captures(own_pieces, occupied, white_to_move, enemy_attacks);
    else
        generate_piece_moves(own_pieces, white_to_move, enemy_attacks);

    const uint8_t flags = position.castle_flags;
    if (flags && !(enemy_attacks >> own_block->king_square & 1)) {
        const int first = white_to_move ? 0 : 2;  // the side's short castling, then its long
        for (int i = first; i < first + 2; ++i) {
            const castling& c = castlings[i];
            if ((flags & c.right) && !(occupied & c.must_be_empty) && !(enemy_attacks >> c.passed & 1))
                push_move(c.king_move, quiet_score);
        }
    }

    const int ep = position.ep_square;
    if (ep) {
        const int own_pawn = white_to_move ? white_pawn : black_pawn;
        const int to = white_to_move ? ep + 1 : ep - 1;
        if (file_of(ep) > 0 && board[ep - 8] == own_pawn)
            generate_ep(ep - 8, to, enemy_attacks);
        if (file_of(ep) < 7 && board[ep + 8] == own_pawn)
            generate_ep(ep + 8, to, enemy_attacks);
    }
}

int leaves_king_attacked(unsigned move)
{
    // Straight from the board: no caller reads the tables of the position
    // after the move, and the look-aheads of the parser, the printer and
    // the book test many moves.
    make_move(move);
    const bool attacked = mover_left_in_check();
    unmake_move();
    return attacked;
}
