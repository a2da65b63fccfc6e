#include "board/movegen.h"

#include "board/attacks.h"
#include "board/castling.h"
#include "board/geometry.h"
#include "board/position.h"
#include "board/scan.h"
#include "board/sliders.h"
#include "board/variant.h"

std::array<uint16_t, 4096> history;

namespace {

// What a move scores by the square it lands on, before any threat: a quiet
// move, or a capture above every quiet move by the victim's value.
constexpr std::array<uint16_t, code_count> make_landing_scores()
{
    std::array<uint16_t, code_count> scores{};
    scores[empty_square] = quiet_score;
    for (int code = 1; code <= 12; ++code)
        scores[code] = static_cast<uint16_t>(capture_base_score + piece_value[code]);
    return scores;
}
constexpr std::array<uint16_t, code_count> landing_score = make_landing_scores();

// One generation's output and what its scores read, kept in locals rather
// than in the globals. With `keep_all` the minimum is 0, which every score
// passes, so no move is tested against it.
template <bool keep_all>
struct move_writer {
    move_entry* out;
    uint64_t enemy_attacks;  // the opponent's attacked squares
    uint64_t own, enemy;     // the pieces of the side to move and of the other
    unsigned minimum;

    void write(unsigned move, unsigned score)
    {
        if (keep_all || score >= minimum) {
            out->move = static_cast<uint16_t>(move);
            out->score = static_cast<uint16_t>(score | history[move & 4095]);
            ++out;
        }
    }
    // Promotions and castlings get in at the quiet score whatever the minimum.
    void write_always(unsigned move, unsigned score)
    {
        out->move = static_cast<uint16_t>(move);
        out->score = static_cast<uint16_t>(score | history[move & 4095]);
        ++out;
    }
    // The scoring every ordinary move goes through: the mover's value comes
    // off when the opponent attacks the destination.
    void scored(int from, int to, unsigned mover_value)
    {
        const unsigned threatened = static_cast<unsigned>(enemy_attacks >> to & 1);
        const unsigned score = (landing_score[board[to]] - (mover_value & (0u - threatened))) & 0xFFFF;
        write(static_cast<unsigned>(from) * 64 + static_cast<unsigned>(to), score);
    }
    void promotions(int from, int to)
    {
        const unsigned word = static_cast<unsigned>(from) * 64 + static_cast<unsigned>(to) + special_bit;
        for (unsigned piece = 0; piece < 4; ++piece)
            write_always(word + (piece << 13), quiet_score);
    }
    void pawn_capture(int from, int to)
    {
        if (on_last_rank(to))
            promotions(from, to);
        else
            scored(from, to, piece_value[white_pawn]);
    }
    // Steps (king or knight pattern) to empty or enemy squares, in the
    // order of the direction bits.
    void steps(int from, unsigned dirs, const int8_t* step, unsigned mover_value)
    {
        for (; dirs; dirs &= dirs - 1) {
            const int to = from + step[__builtin_ctz(dirs)];
            if (!(own >> to & 1))
                scored(from, to, mover_value);
        }
    }
    // The squares of `targets` ray by ray, nearest first on each: the order
    // of a walk along the rays.
    void rays_of(int from, unsigned dirs, uint64_t targets, unsigned mover_value)
    {
        for (; dirs; dirs &= dirs - 1) {
            const int k = __builtin_ctz(dirs);
            uint64_t on_ray = targets & rays.squares[from][k];
            if (k < 4) {
                for (; on_ray; on_ray &= on_ray - 1)
                    scored(from, lowest_square(on_ray), mover_value);
            } else {
                while (on_ray) {
                    const int to = 63 - __builtin_clzll(on_ray);
                    on_ray ^= uint64_t{1} << to;
                    scored(from, to, mover_value);
                }
            }
        }
    }
    // At most one square of `targets` on each ray: captures of a slider.
    void first_on_rays(int from, unsigned dirs, uint64_t targets, unsigned mover_value)
    {
        for (; dirs; dirs &= dirs - 1) {
            const uint64_t on_ray = targets & rays.squares[from][__builtin_ctz(dirs)];
            if (on_ray)
                scored(from, lowest_square(on_ray), mover_value);
        }
    }
};

inline void generate_double_step(int from, int to, int passed, uint64_t enemy_attacks, auto& w)
{
    unsigned score = quiet_score;
    if (enemy_attacks >> to & 1)
        score -= static_cast<unsigned>(piece_value[white_pawn]);
    unsigned word = static_cast<unsigned>(from) * 64 + static_cast<unsigned>(to);
    if (enemy_attacks >> passed & 1)
        word |= special_bit;  // only then can the double step be answered en passant
    w.write(word, score);
}

}  // namespace

namespace {

// One side's pawn geometry: towards the last rank, and the two captures,
// towards the h-file first.
template <bool white>
struct pawn_steps {
    static constexpr int forward = white ? 1 : -1;
    static constexpr int up_file = white ? 9 : 7, down_file = white ? -7 : -9;
    static constexpr int start_rank = white ? 1 : 6, last_rank = white ? 7 : 0;
};

// A pawn's captures (or the promotions they make), in the order of pawn_steps.
template <bool white, bool keep_all>
inline void pawn_captures(move_writer<keep_all>& w, int from)
{
    using p = pawn_steps<white>;
    const int file = file_of(from);
    if (file < 7 && (w.enemy >> (from + p::up_file) & 1))
        w.pawn_capture(from, from + p::up_file);
    if (file > 0 && (w.enemy >> (from + p::down_file) & 1))
        w.pawn_capture(from, from + p::down_file);
}

// Its captures, then its step, promotion or double step.
template <bool white, bool keep_all>
inline void pawn_moves(move_writer<keep_all>& w, int from, uint64_t occupied)
{
    using p = pawn_steps<white>;
    pawn_captures<white>(w, from);
    const int ahead = from + p::forward;
    if (occupied >> ahead & 1)
        return;
    if (rank_of(ahead) == p::last_rank) {
        w.promotions(from, ahead);
    } else {
        w.scored(from, ahead, piece_value[white_pawn]);
        if (rank_of(from) == p::start_rank && !(occupied >> (ahead + p::forward) & 1))
            generate_double_step(from, ahead + p::forward, ahead, w.enemy_attacks, w);
    }
}

// Every move of the pieces, square by square, each scored on the way.
template <bool keep_all>
void generate_piece_moves(move_writer<keep_all>& w, uint64_t occupied, bool white_to_move)
{
    const int own_offset = white_to_move ? 0 : black_offset;
    const uint64_t free = ~w.own;
    for (uint64_t pieces = w.own; pieces; pieces &= pieces - 1) {
        const int from = lowest_square(pieces);
        switch (board[from] - own_offset) {
        case white_king:
            w.steps(from, rules.royal.dirs[from], rules.royal.steps, 0);
            break;
        case white_queen:
            w.rays_of(from, king_dirs[from],
                      (rook_reach(from, occupied) | bishop_reach(from, occupied)) & free,
                      piece_value[white_queen]);
            break;
        case white_rook:
            w.rays_of(from, king_dirs[from] & rook_directions, rook_reach(from, occupied) & free,
                      piece_value[white_rook]);
            break;
        case white_bishop:
            w.rays_of(from, king_dirs[from] & bishop_directions, bishop_reach(from, occupied) & free,
                      piece_value[white_bishop]);
            break;
        case white_knight:
            w.steps(from, rules.knight.dirs[from], rules.knight.steps, piece_value[white_knight]);
            break;
        case white_pawn:
            if (white_to_move)
                pawn_moves<true>(w, from, occupied);
            else
                pawn_moves<false>(w, from, occupied);
            break;
        default:
            break;
        }
    }
}

// What of a pawn's moves gets in above the quiet score.
template <bool white>
inline void pawn_captures_and_promotion(move_writer<false>& w, int from, uint64_t occupied)
{
    pawn_captures<white>(w, from);
    const int ahead = from + pawn_steps<white>::forward;
    if (rank_of(ahead) == pawn_steps<white>::last_rank && !(occupied >> ahead & 1))
        w.promotions(from, ahead);
}

// Above the quiet score only captures, promotions and castling get in: the
// same list as the full generation, without visiting the empty squares.
// Pieces with nothing to take are passed over after one look at their
// reach, and pawns with nothing to take or promote are not visited at all.
void generate_captures(move_writer<false>& w, uint64_t occupied, bool white_to_move)
{
    const int own_offset = white_to_move ? 0 : black_offset;
    const uint64_t enemy = w.enemy;
    const uint64_t pawns = piece_squares[white_pawn + own_offset];
    const uint64_t busy_pawns =
        pawns & (white_to_move ? ((enemy >> 9) & ~file_h) | ((enemy << 7) & ~file_a) |
                                     ((first_rank << 6) & ~(occupied >> 1))
                               : ((enemy >> 7) & ~file_h) | ((enemy << 9) & ~file_a) |
                                     ((first_rank << 1) & ~(occupied << 1)));
    // The captures of a piece, in the order of its directions; one target
    // needs no order.
    auto capture_steps = [&](int from, uint64_t targets, unsigned dirs, const int8_t* steps,
                             unsigned mover_value) {
        if (!(targets & (targets - 1))) {
            if (targets)
                w.scored(from, lowest_square(targets), mover_value);
            return;
        }
        for (; dirs; dirs &= dirs - 1) {
            const int to = from + steps[__builtin_ctz(dirs)];
            if (enemy >> to & 1)
                w.scored(from, to, mover_value);
        }
    };
    auto capture_along = [&](int from, uint64_t targets, unsigned dirs, unsigned mover_value) {
        if (!(targets & (targets - 1))) {
            if (targets)
                w.scored(from, lowest_square(targets), mover_value);
            return;
        }
        w.first_on_rays(from, dirs, targets, mover_value);
    };
    for (uint64_t pieces = (w.own & ~pawns) | busy_pawns; pieces; pieces &= pieces - 1) {
        const int from = lowest_square(pieces);
        switch (board[from] - own_offset) {
        case white_king:
            capture_steps(from, rules.royal.reach[from] & enemy, rules.royal.dirs[from], rules.royal.steps, 0);
            break;
        case white_queen:
            capture_along(from, (rook_reach(from, occupied) | bishop_reach(from, occupied)) & enemy,
                          king_dirs[from], piece_value[white_queen]);
            break;
        case white_rook:
            capture_along(from, rook_reach(from, occupied) & enemy, king_dirs[from] & rook_directions,
                          piece_value[white_rook]);
            break;
        case white_bishop:
            capture_along(from, bishop_reach(from, occupied) & enemy, king_dirs[from] & bishop_directions,
                          piece_value[white_bishop]);
            break;
        case white_knight:
            capture_steps(from, rules.knight.reach[from] & enemy, rules.knight.dirs[from], rules.knight.steps,
                          piece_value[white_knight]);
            break;
        case white_pawn:
            if (white_to_move)
                pawn_captures_and_promotion<true>(w, from, occupied);
            else
                pawn_captures_and_promotion<false>(w, from, occupied);
            break;
        default:
            break;
        }
    }
}

// Castling and en passant, after the pieces' moves.
template <bool keep_all>
void generate_specials(move_writer<keep_all>& w, uint64_t occupied, bool white_to_move)
{
    const uint64_t enemy_attacks = w.enemy_attacks;
    const uint8_t flags = position.castle_flags;
    if (flags && !(enemy_attacks >> own_block->king_square & 1)) {
        const int first = white_to_move ? 0 : 2;  // the side's short castling, then its long
        for (int i = first; i < first + 2; ++i) {
            const castling& c = castlings[i];
            if ((flags & c.right) && !(occupied & c.must_be_empty) && !(enemy_attacks >> c.passed & 1))
                w.write_always(c.king_move, quiet_score);
        }
    }

    const int ep = position.ep_square;
    if (ep) {
        // An en-passant capture scores like a quiet move to its empty destination.
        const int own_pawn = white_to_move ? white_pawn : black_pawn;
        const int to = white_to_move ? ep + 1 : ep - 1;
        unsigned score = quiet_score;
        if (enemy_attacks >> to & 1)
            score -= static_cast<unsigned>(piece_value[white_pawn]);
        if (file_of(ep) > 0 && board[ep - 8] == own_pawn)
            w.write((static_cast<unsigned>(ep - 8) * 64 + static_cast<unsigned>(to)) | special_bit, score);
        if (file_of(ep) < 7 && board[ep + 8] == own_pawn)
            w.write((static_cast<unsigned>(ep + 8) * 64 + static_cast<unsigned>(to)) | special_bit, score);
    }
}

template <bool keep_all>
void generate_with(uint16_t minimum)
{
    const bool white_to_move = !(ply & 1);
    const uint64_t occupied = occupied_set();
    const uint64_t own = side_set(white_to_move ? 0 : black_offset);
    move_writer<keep_all> w{move_stack.data() + move_sp, ((ply & 1) ? white_block : black_block).attacked,
                            own, occupied & ~own, minimum};
    if constexpr (keep_all) {
        generate_piece_moves(w, occupied, white_to_move);
    } else {
        if (minimum > quiet_score)
            generate_captures(w, occupied, white_to_move);
        else
            generate_piece_moves(w, occupied, white_to_move);
    }
    generate_specials(w, occupied, white_to_move);
    move_sp = static_cast<int>(w.out - move_stack.data());
}

}  // namespace

void generate_moves(uint16_t minimum)
{
    if (minimum == 0)
        generate_with<true>(minimum);
    else
        generate_with<false>(minimum);
}

int generate_legal_moves()
{
    compute_attack_counts();
    const int mark = move_sp;
    generate_moves(0);
    int kept = mark;
    for (int i = mark; i < move_sp; ++i)
        if (!leaves_king_attacked(move_stack[i].move))
            move_stack[kept++] = move_stack[i];
    move_sp = kept;
    return kept - mark;
}

bool has_legal_move()
{
    const int mark = move_sp;
    const bool any = generate_legal_moves() > 0;
    move_sp = mark;
    return any;
}

bool is_legal_move(unsigned move)
{
    const int mark = move_sp;
    generate_legal_moves();
    bool found = false;
    for (int i = mark; i < move_sp && !found; ++i)
        found = move_stack[i].move == move;
    move_sp = mark;
    return found;
}

int leaves_king_attacked(unsigned move)
{
    // Straight from the board: no caller reads the tables of the position
    // after the move, and the look-aheads of the parser, the printer and
    // the book test many moves.
    make_move(move);
    const bool attacked = mover_in_check_from_sets();
    unmake_move();
    return attacked;
}
