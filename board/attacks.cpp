#include "board/attacks.h"

#include <utility>

#include "board/position.h"
#include "board/scan.h"
#include "board/sliders.h"
#include "board/variant.h"

attack_block white_block, black_block;
attack_block* own_block = &white_block;
attack_block* enemy_block = &black_block;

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
    side.attacked = counts.bit0 | counts.bit1 | counts.bit2 | counts.bit3 | counts.bit4;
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

void compute_attack_counts()
{
    if (ply & 1) {
        own_block = &black_block;
        enemy_block = &white_block;
    } else {
        own_block = &white_block;
        enemy_block = &black_block;
    }
    const uint64_t* const royal_reach = rules.royal.reach;
    const uint64_t* const knight_reach = rules.knight.reach;
    const uint64_t occupied = occupied_set();
    count_side<0>(white_block, occupied, royal_reach, knight_reach);
    count_side<black_offset>(black_block, occupied, royal_reach, knight_reach);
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

inline int highest_king(int offset)
{
    const uint64_t kings = piece_squares[white_king + offset];
    return kings ? 63 - __builtin_clzll(kings) : 0;
}

}  // namespace

void compute_enemy_reach()
{
    const bool black_to_move = ply & 1;
    own_block = black_to_move ? &black_block : &white_block;
    enemy_block = black_to_move ? &white_block : &black_block;
    const uint64_t* const royal_reach = rules.royal.reach;
    const uint64_t* const knight_reach = rules.knight.reach;
    const uint64_t occupied = occupied_set();
    white_block.king_square = highest_king(0);
    black_block.king_square = highest_king(black_offset);
    enemy_block->attacked = black_to_move ? side_reach<0>(occupied, royal_reach, knight_reach)
                                          : side_reach<black_offset>(occupied, royal_reach, knight_reach);
}

bool attack_sets_current(bool counts)
{
    const attack_block white = white_block, black = black_block;
    const attack_block* const own = own_block;
    compute_attack_counts();
    if (own != own_block || white.king_square != white_block.king_square ||
        black.king_square != black_block.king_square || enemy_block->attacked != (own == &white_block ? black : white).attacked)
        return false;
    if (!counts)
        return true;
    for (const auto& [kept, fresh] : {std::pair{&white, &white_block}, std::pair{&black, &black_block}}) {
        if (kept->attacked != fresh->attacked)
            return false;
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
    for (const auto& [side, pawns] : {std::pair{&white_block, piece_squares[white_pawn]},
                                      std::pair{&black_block, piece_squares[black_pawn]}}) {
        side->pawns_on_file[0] = side->pawns_on_file[9] = 0;
        for (int file = 0; file < 8; ++file)
            side->pawns_on_file[file + 1] = static_cast<uint8_t>(__builtin_popcountll(pawns >> (8 * file) & 0xFF));
    }
    for (attack_block* side : {&white_block, &black_block})
        for (int square = 0; square < square_count; ++square) {
            unsigned count = 0;
            for (int i = 0; i < 5; ++i)
                count |= static_cast<unsigned>(side->count_bits[i] >> square & 1) << i;
            side->attacks[square] = static_cast<uint8_t>(count);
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
