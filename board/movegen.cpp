#include "board/movegen.h"

#include <cstring>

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
// passes, so no move is tested against it; `unscored` writes every move
// with score 0 and computes no score.
template <bool keep_all, bool unscored = false>
struct move_writer {
    move_entry* out;
    uint64_t enemy_attacks;  // the opponent's attacked squares
    uint64_t own, enemy;     // the pieces of the side to move and of the other
    unsigned minimum;

    void write(unsigned move, unsigned score)
    {
        if constexpr (unscored)
            *out++ = move_entry{static_cast<uint16_t>(move), 0};
        else if (keep_all || score >= minimum)
            write_always(move, score);
    }
    // Promotions and castlings get in at the quiet score whatever the minimum.
    // The entry is written whole, in one store: the move word in its low
    // half, the score in its high one.
    void write_always(unsigned move, unsigned score)
    {
        if constexpr (unscored) {
            write(move, score);
        } else {
            const uint32_t scored_move = (score | history[move & 4095]) << 16 | (move & 0xFFFF);
            std::memcpy(out++, &scored_move, sizeof scored_move);
        }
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
    TOVELIN_HOT_INLINE void pawn_capture(int from, int to)
    {
        if (on_last_rank(to))
            promotions(from, to);
        else
            scored(from, to, piece_value[white_pawn]);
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

// Lists are picked by score and move word alone, so the order in which a
// generation writes its moves does not matter: they come kind by kind, each
// piece's straight from its reach, the pawns' as shifted sets.

// The pawns' captures (or the promotions they make) and their steps to the
// last rank; with `quiet_steps` their other steps and double steps too.
template <bool white, bool quiet_steps, typename writer>
void generate_pawn_moves(writer& caller_writer, uint64_t occupied)
{
    writer w = caller_writer;  // in registers, as in generate_piece_moves
    using p = pawn_steps<white>;
    constexpr uint64_t last_rank_squares = first_rank << p::last_rank;
    const uint64_t pawns = piece_squares[white ? white_pawn : black_pawn];
    for (uint64_t up = (p::up_file == 9 ? (pawns & ~file_h) << 9 : (pawns & ~file_h) << 7) & w.enemy; up;
         up &= up - 1) {
        const int to = lowest_square(up);
        w.pawn_capture(to - p::up_file, to);
    }
    for (uint64_t down = (p::down_file == -7 ? (pawns & ~file_a) >> 7 : (pawns & ~file_a) >> 9) & w.enemy; down;
         down &= down - 1) {
        const int to = lowest_square(down);
        w.pawn_capture(to - p::down_file, to);
    }
    const uint64_t steps = (white ? pawns << 1 : pawns >> 1) & ~occupied;
    for (uint64_t promoting = steps & last_rank_squares; promoting; promoting &= promoting - 1) {
        const int to = lowest_square(promoting);
        w.promotions(to - p::forward, to);
    }
    if constexpr (quiet_steps) {
        for (uint64_t plain = steps & ~last_rank_squares; plain; plain &= plain - 1) {
            const int to = lowest_square(plain);
            w.scored(to - p::forward, to, piece_value[white_pawn]);
        }
        const uint64_t passed = steps & (first_rank << (p::start_rank + p::forward));
        for (uint64_t doubles = (white ? passed << 1 : passed >> 1) & ~occupied; doubles; doubles &= doubles - 1) {
            const int to = lowest_square(doubles);
            generate_double_step(to - 2 * p::forward, to, to - p::forward, w.enemy_attacks, w);
        }
    }
    caller_writer.out = w.out;
}

// The moves of the pieces but the pawns onto `targets`.
template <bool white, typename writer>
TOVELIN_HOT_INLINE void generate_piece_moves(writer& caller_writer, uint64_t occupied, uint64_t targets)
{
    // A copy, which stays in registers: the writer itself is in memory, and
    // every entry written would store and load its pointer there again.
    // Inlined under clang, the caller's writer needs no frame in
    // WebAssembly's stack in memory either.
    writer w = caller_writer;
    const uint64_t* const own = piece_squares.data() + (white ? 0 : black_offset);
    auto moves_onto = [&](int from, uint64_t reach, unsigned mover_value) {
        for (reach &= targets; reach; reach &= reach - 1)
            w.scored(from, lowest_square(reach), mover_value);
    };
    for (uint64_t pieces = own[white_knight]; pieces; pieces &= pieces - 1) {
        const int from = lowest_square(pieces);
        moves_onto(from, rules.knight.reach[from], piece_value[white_knight]);
    }
    for (uint64_t pieces = own[white_bishop]; pieces; pieces &= pieces - 1) {
        const int from = lowest_square(pieces);
        moves_onto(from, bishop_reach(from, occupied), piece_value[white_bishop]);
    }
    for (uint64_t pieces = own[white_rook]; pieces; pieces &= pieces - 1) {
        const int from = lowest_square(pieces);
        moves_onto(from, rook_reach(from, occupied), piece_value[white_rook]);
    }
    for (uint64_t pieces = own[white_queen]; pieces; pieces &= pieces - 1) {
        const int from = lowest_square(pieces);
        moves_onto(from, rook_reach(from, occupied) | bishop_reach(from, occupied), piece_value[white_queen]);
    }
    for (uint64_t pieces = own[white_king]; pieces; pieces &= pieces - 1) {
        const int from = lowest_square(pieces);
        moves_onto(from, rules.royal.reach[from], 0);
    }
    caller_writer.out = w.out;
}

// Every move of the pieces, each scored on the way.
template <bool white, typename writer>
void generate_all_moves(writer& w, uint64_t occupied)
{
    generate_pawn_moves<white, true>(w, occupied);
    generate_piece_moves<white>(w, occupied, ~w.own);
}

// Above the quiet score only captures, promotions and castling get in: the
// same list as the full generation, without visiting the empty squares.
template <bool white>
void generate_captures(move_writer<false>& w, uint64_t occupied)
{
    generate_pawn_moves<white, false>(w, occupied);
    generate_piece_moves<white>(w, occupied, w.enemy);
}

// Castling and en passant, after the pieces' moves.
template <typename writer>
void generate_specials(writer& w, uint64_t occupied, bool white_to_move)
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

template <bool keep_all, bool unscored = false>
void generate_with(uint16_t minimum)
{
    const bool white_to_move = !(ply & 1);
    const uint64_t occupied = occupied_set();
    const uint64_t own = side_set(white_to_move ? 0 : black_offset);
    move_writer<keep_all, unscored> w{move_stack.data() + move_sp, attacked_squares(*enemy_block),
                                      own, occupied & ~own, minimum};
    if (!keep_all && minimum > quiet_score) {
        if constexpr (!keep_all)
            white_to_move ? generate_captures<true>(w, occupied) : generate_captures<false>(w, occupied);
    } else {
        white_to_move ? generate_all_moves<true>(w, occupied) : generate_all_moves<false>(w, occupied);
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

void generate_unscored_moves() { generate_with<true, true>(0); }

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
