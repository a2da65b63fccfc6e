#include "board/attacks.h"

#include <utility>

#include "board/position.h"
#include "board/scan.h"
#include "board/sliders.h"
#include "board/variant.h"

std::array<attack_pair, undo_stack_size + 1> attack_stack;
attack_block* own_block = &attack_stack[0].side[0];
attack_block* enemy_block = &attack_stack[0].side[1];
attack_table white_table, black_table;

namespace {

// Attack counts of one side as bit planes, kept in registers while the
// pieces are visited: adding a set of squares is a ripple-carry addition.
struct count_planes {
    uint64_t bit0, bit1, bit2, bit3, bit4;
};

// Most squares have one or two attackers: the first carry is taken without
// a test (a test there would go either way, and be guessed wrong often),
// and the rarely needed higher planes only after one.
inline void add_reach(count_planes& counts, uint64_t reach)
{
    const uint64_t carry0 = counts.bit0 & reach;
    counts.bit0 ^= reach;
    uint64_t carry = counts.bit1 & carry0;
    counts.bit1 ^= carry0;
    if (!carry)
        return;
    reach = carry;
    carry = counts.bit2 & reach;
    counts.bit2 ^= reach;
    reach = carry;
    carry = counts.bit3 & reach;
    counts.bit3 ^= reach;
    counts.bit4 ^= carry;  // counts stay below 32
}

inline void store_counts(attack_block& side, const count_planes& counts)
{
    side.count_bits[0] = counts.bit0;
    side.count_bits[1] = counts.bit1;
    side.count_bits[2] = counts.bit2;
    side.count_bits[3] = counts.bit3;
    side.count_bits[4] = counts.bit4;
}

}  // namespace

namespace {

// The reaches of a set of pieces.
template <typename reach_from>
inline void add_pieces(count_planes& counts, uint64_t pieces, reach_from reach)
{
    for (; pieces; pieces &= pieces - 1)
        add_reach(counts, reach(lowest_square(pieces)));
}

// One side's pieces: their attacks as plane counts and K square, read from
// the piece sets. `offset` is 0 for White, black_offset for Black. A
// queen's rook and bishop reaches never share a square, so they are added
// as one.
template <int offset>
void count_side(attack_block& side, uint64_t occupied, const uint64_t* royal_reach,
                const uint64_t* knight_reach)
{
    const uint64_t* const sets = piece_squares.data() + offset;
    const uint64_t pawns = sets[white_pawn];
    // A white pawn attacks s + 9 off the h-file and s - 7 off the a-file,
    // a black one s + 7 and s - 9. The two sets start the counts.
    const uint64_t east = offset == 0 ? (pawns & ~file_h) << 9 : (pawns & ~file_h) << 7;
    const uint64_t west = offset == 0 ? (pawns & ~file_a) >> 7 : (pawns & ~file_a) >> 9;
    count_planes counts{east ^ west, east & west, 0, 0, 0};
    const uint64_t kings = sets[white_king];
    side.king_square = kings ? 63 - __builtin_clzll(kings) : 0;  // the highest, as a scan finds it
    // A side has one K in every game; a set-up with none or more takes the loop.
    if (kings && !(kings & (kings - 1)))
        add_reach(counts, royal_reach[side.king_square]);
    else
        add_pieces(counts, kings, [&](int square) { return royal_reach[square]; });
    add_pieces(counts, sets[white_knight], [&](int square) { return knight_reach[square]; });
    add_pieces(counts, sets[white_bishop], [&](int square) { return bishop_reach(square, occupied); });
    add_pieces(counts, sets[white_rook], [&](int square) { return rook_reach(square, occupied); });
    add_pieces(counts, sets[white_queen],
               [&](int square) { return rook_reach(square, occupied) | bishop_reach(square, occupied); });
    store_counts(side, counts);
}

}  // namespace

void select_current_attacks()
{
    attack_pair& blocks = current_attacks();
    own_block = &blocks.side[ply & 1];
    enemy_block = &blocks.side[(ply & 1) ^ 1];
}

void compute_attack_counts()
{
    select_current_attacks();
    attack_pair& blocks = current_attacks();
    const uint64_t* const royal_reach = rules.royal.reach;
    const uint64_t* const knight_reach = rules.knight.reach;
    const uint64_t occupied = occupied_set();
    count_side<0>(blocks.side[0], occupied, royal_reach, knight_reach);
    count_side<black_offset>(blocks.side[1], occupied, royal_reach, knight_reach);
    blocks.counted = true;
}

namespace {

inline int highest_king(int offset)
{
    const uint64_t kings = piece_squares[white_king + offset];
    return kings ? 63 - __builtin_clzll(kings) : 0;
}

// An update copies the blocks before the move and adds and takes reaches
// on the copy's planes in place. The planes count modulo 32 and every count
// ends in range, so the order of additions and removals does not matter.
inline void add_squares(uint64_t* planes, uint64_t squares)
{
    const uint64_t carry0 = planes[0] & squares;
    planes[0] ^= squares;
    const uint64_t carry = planes[1] & carry0;
    planes[1] ^= carry0;
    if (carry) {
        const uint64_t carry2 = planes[2] & carry;
        planes[2] ^= carry;
        const uint64_t carry3 = planes[3] & carry2;
        planes[3] ^= carry2;
        planes[4] ^= carry3;  // counts stay below 32
    }
}

inline void take_squares(uint64_t* planes, uint64_t squares)
{
    const uint64_t borrow0 = squares & ~planes[0];
    planes[0] ^= squares;
    const uint64_t borrow = borrow0 & ~planes[1];
    planes[1] ^= borrow0;
    if (borrow) {
        const uint64_t borrow2 = borrow & ~planes[2];
        planes[2] ^= borrow;
        const uint64_t borrow3 = borrow2 & ~planes[3];
        planes[3] ^= borrow2;
        planes[4] ^= borrow3;
    }
}

// Which codes slide, and along which lines.
constexpr unsigned slider_codes = 1u << white_queen | 1u << white_rook | 1u << white_bishop | 1u << black_queen |
                                  1u << black_rook | 1u << black_bishop;
constexpr std::array<uint64_t, code_count> straight_mask = {0, 0, ~0ull, ~0ull, 0, 0, 0, 0, ~0ull, ~0ull, 0, 0, 0};
constexpr std::array<uint64_t, code_count> diagonal_mask = {0, 0, ~0ull, 0, ~0ull, 0, 0, 0, ~0ull, 0, ~0ull, 0, 0};

// What the piece `code` attacks from `square`.
inline uint64_t piece_reach(unsigned code, int square, uint64_t occupied)
{
    if (slider_codes >> code & 1)
        return (rook_reach(square, occupied) & straight_mask[code]) |
               (bishop_reach(square, occupied) & diagonal_mask[code]);
    return rules.leaper_reach[code][square];
}

// The sliders of `sliders` whose lines crossed a changed square: the part
// of their reach along those lines, by `line_reach`, before and after, on
// the planes of their own colour's block, picked by index: a choice between
// two pointers would be a branch guessed wrong often, and an array of them
// would live in memory in the WebAssembly build.
template <typename reach_along>
inline void shift_lines(attack_pair& after, uint64_t sliders, uint64_t occupied_before, uint64_t occupied,
                        reach_along line_reach)
{
    for (; sliders; sliders &= sliders - 1) {
        const int square = lowest_square(sliders);
        // Black's codes lie above black_offset.
        uint64_t* const side = after.side[board[square] > black_offset].count_bits;
        const uint64_t old_reach = line_reach(square, occupied_before), new_reach = line_reach(square, occupied);
        add_squares(side, new_reach & ~old_reach);
        take_squares(side, old_reach & ~new_reach);
    }
}

// The blocks after a plain move of `white_moved`'s side, from those before.
// Only the mover's reach, the victim's, and the reach of the sliders whose
// lines cross a square that changed (the one left; the one entered, when it
// was empty) can differ. A queen's straight and diagonal reaches are
// separate parts, each changing only with its own lines.
template <bool white_moved>
void update_after(const undo_record& record, const attack_pair& before, attack_pair& after)
{
    constexpr int mover_side = white_moved ? 0 : 1, other_side = 1 - mover_side;
    after.side[0] = before.side[0];
    after.side[1] = before.side[1];
    uint64_t* const mover = after.side[mover_side].count_bits;
    uint64_t* const other = after.side[other_side].count_bits;

    const unsigned piece = record.piece, victim = record.victim;
    const int from = record.from, to = record.to;
    const uint64_t from_bit = uint64_t{1} << from, to_bit = uint64_t{1} << to;
    const uint64_t occupied = occupied_set();
    const uint64_t occupied_before = victim ? occupied | from_bit : occupied ^ from_bit ^ to_bit;
    // The lines through the square left, also the first test of the sliders crossing it.
    uint64_t straight = rook_reach(from, occupied_before), diagonal = bishop_reach(from, occupied_before);
    // Both kinds of reach, masked by the piece's kind: which kind moved is
    // too often guessed wrong to be worth a branch.
    const uint64_t old_reach = rules.leaper_reach[piece][from] | (straight & straight_mask[piece]) |
                               (diagonal & diagonal_mask[piece]);
    const uint64_t new_reach = rules.leaper_reach[piece][to] | (rook_reach(to, occupied) & straight_mask[piece]) |
                               (bishop_reach(to, occupied) & diagonal_mask[piece]);
    take_squares(mover, old_reach & ~new_reach);
    add_squares(mover, new_reach & ~old_reach);
    if (victim) {
        take_squares(other, piece_reach(victim, to, occupied_before));
    } else {
        straight |= rook_reach(to, occupied_before);
        diagonal |= bishop_reach(to, occupied_before);
    }

    // The mover and the victim stand on the changed squares, so they are not among these.
    const uint64_t queens = piece_squares[white_queen] | piece_squares[black_queen];
    const uint64_t elsewhere = ~(from_bit | to_bit);
    straight &= elsewhere & (piece_squares[white_rook] | piece_squares[black_rook] | queens);
    diagonal &= elsewhere & (piece_squares[white_bishop] | piece_squares[black_bishop] | queens);
    if (straight | diagonal) {
        const auto rook_lines = [](int square, uint64_t occupancy) { return rook_reach(square, occupancy); };
        const auto bishop_lines = [](int square, uint64_t occupancy) { return bishop_reach(square, occupancy); };
        shift_lines(after, straight, occupied_before, occupied, rook_lines);
        shift_lines(after, diagonal, occupied_before, occupied, bishop_lines);
    }

    if ((1u << piece | 1u << victim) & (1u << white_king | 1u << black_king)) {
        after.side[0].king_square = highest_king(0);
        after.side[1].king_square = highest_king(black_offset);
    }
    after.counted = true;
}

}  // namespace

void update_attack_counts()
{
    const attack_pair& before = element_base(attack_stack[static_cast<size_t>(undo_sp - 1)]);
    const undo_record& record = element_base(undo_stack[static_cast<size_t>(undo_sp - 1)]);
    if (!before.counted || record.kind) {
        compute_attack_counts();
        return;
    }
    attack_pair& after = element_base(current_attacks());
    if (ply & 1) {
        own_block = &after.side[1];
        enemy_block = &after.side[0];
        update_after<true>(record, before, after);
    } else {
        own_block = &after.side[0];
        enemy_block = &after.side[1];
        update_after<false>(record, before, after);
    }
}

namespace {

// The squares one side attacks, without counting them.
template <int offset>
uint64_t side_reach(uint64_t occupied, const uint64_t* royal_reach, const uint64_t* knight_reach)
{
    const uint64_t* const sets = piece_squares.data() + offset;
    const uint64_t pawns = sets[white_pawn];
    uint64_t reach = offset == 0 ? ((pawns & ~file_h) << 9) | ((pawns & ~file_a) >> 7)
                                 : ((pawns & ~file_h) << 7) | ((pawns & ~file_a) >> 9);
    for (uint64_t pieces = sets[white_king]; pieces; pieces &= pieces - 1)
        reach |= royal_reach[lowest_square(pieces)];
    for (uint64_t pieces = sets[white_knight]; pieces; pieces &= pieces - 1)
        reach |= knight_reach[lowest_square(pieces)];
    const uint64_t queens = sets[white_queen];
    for (uint64_t pieces = sets[white_bishop] | queens; pieces; pieces &= pieces - 1)
        reach |= bishop_reach(lowest_square(pieces), occupied);
    for (uint64_t pieces = sets[white_rook] | queens; pieces; pieces &= pieces - 1)
        reach |= rook_reach(lowest_square(pieces), occupied);
    return reach;
}

}  // namespace

void compute_enemy_reach()
{
    const bool black_to_move = ply & 1;
    const uint64_t* const royal_reach = rules.royal.reach;
    const uint64_t* const knight_reach = rules.knight.reach;
    const uint64_t occupied = occupied_set();
    select_current_attacks();
    white_block().king_square = highest_king(0);
    black_block().king_square = highest_king(black_offset);
    uint64_t* const planes = enemy_block->count_bits;
    planes[0] = black_to_move ? side_reach<0>(occupied, royal_reach, knight_reach)
                              : side_reach<black_offset>(occupied, royal_reach, knight_reach);
    planes[1] = planes[2] = planes[3] = planes[4] = 0;
}

bool attack_sets_current(bool counts)
{
    const attack_pair kept_blocks = current_attacks();
    const attack_block &white = kept_blocks.side[0], &black = kept_blocks.side[1];
    compute_attack_counts();
    if (white.king_square != white_block().king_square || black.king_square != black_block().king_square ||
        attacked_squares(*enemy_block) != attacked_squares(kept_blocks.side[(ply & 1) ^ 1]))
        return false;
    if (!counts)
        return true;
    if (!kept_blocks.counted)
        return false;
    for (const auto& [kept, fresh] : {std::pair{&white, &white_block()}, std::pair{&black, &black_block()}}) {
        for (int i = 0; i < 5; ++i)
            if (kept->count_bits[i] != fresh->count_bits[i])
                return false;
    }
    return true;
}

void compute_all_attacks()
{
    sync_piece_squares();  // the board may have been written directly
    compute_attack_counts();
    for (const auto& [side, pawns] : {std::pair{&white_table, piece_squares[white_pawn]},
                                      std::pair{&black_table, piece_squares[black_pawn]}}) {
        side->pawns_on_file[0] = side->pawns_on_file[9] = 0;
        for (int file = 0; file < 8; ++file)
            side->pawns_on_file[file + 1] = static_cast<uint8_t>(__builtin_popcountll(pawns >> (8 * file) & 0xFF));
    }
    for (int colour = 0; colour < 2; ++colour)
        for (int square = 0; square < square_count; ++square) {
            unsigned count = 0;
            for (int i = 0; i < 5; ++i)
                count |= static_cast<unsigned>(current_attacks().side[colour].count_bits[i] >> square & 1) << i;
            (colour ? black_table : white_table).attacks[square] = static_cast<uint8_t>(count);
        }
}

bool mover_in_check_from_sets()
{
    // The side that has just moved is the one not to move now.
    const bool white_moved = ply & 1;
    const uint64_t* const attackers = piece_squares.data() + (white_moved ? black_offset : 0);
    const uint64_t kings = piece_squares[white_moved ? white_king : black_king];
    const int king = kings ? 63 - __builtin_clzll(kings) : 0;  // as compute_all_attacks finds it
    const uint64_t target = uint64_t{1} << king;
    const uint64_t occupied = occupied_set();
    const uint64_t* const royal_reach = rules.royal.reach;
    const uint64_t* const knight_reach = rules.knight.reach;

    const uint64_t pawns = attackers[white_pawn];
    const uint64_t pawn_reach = white_moved ? ((pawns & ~file_h) << 7) | ((pawns & ~file_a) >> 9)
                                            : ((pawns & ~file_h) << 9) | ((pawns & ~file_a) >> 7);
    if (pawn_reach & target)
        return true;
    const uint64_t queens = attackers[white_queen];
    return (knight_reach[king] & attackers[white_knight]) || (royal_reach[king] & attackers[white_king]) ||
           (rook_reach(king, occupied) & (attackers[white_rook] | queens)) ||
           (bishop_reach(king, occupied) & (attackers[white_bishop] | queens));
}

namespace {

// The squares strictly between two squares on one line, else none.
struct between_table {
    uint64_t squares[64][64];
};

constexpr between_table make_between_table()
{
    between_table between{};
    for (int s = 0; s < 64; ++s)
        for (int k = 0; k < 8; ++k) {
            uint64_t passed = 0;
            for (int t = s; king_dirs[t] & (1u << k);) {
                t += king_steps[k];
                between.squares[s][t] = passed;
                passed |= uint64_t{1} << t;
            }
        }
    return between;
}
constexpr between_table between = make_between_table();

}  // namespace

uint64_t pinned_pieces()
{
    const bool black_to_move = ply & 1;
    const int own_offset = black_to_move ? black_offset : 0, enemy_offset = black_offset - own_offset;
    const uint64_t kings = piece_squares[white_king + own_offset];
    const int king = kings ? 63 - __builtin_clzll(kings) : 0;
    const uint64_t* const enemy = piece_squares.data() + enemy_offset;
    const uint64_t own = side_set(own_offset), occupied = occupied_set();
    uint64_t snipers = (rook_reach(king, 0) & (enemy[white_rook] | enemy[white_queen])) |
                       (bishop_reach(king, 0) & (enemy[white_bishop] | enemy[white_queen]));
    uint64_t pinned = 0;
    for (; snipers; snipers &= snipers - 1) {
        const uint64_t between_pieces = between.squares[king][lowest_square(snipers)] & occupied;
        if (between_pieces && !(between_pieces & (between_pieces - 1)))
            pinned |= between_pieces & own;
    }
    return pinned;
}
