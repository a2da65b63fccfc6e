#include "board/attacks.h"

#include <cstring>

#include "board/position.h"
#include "board/scan.h"
#include "board/sliders.h"

attack_block white_block, black_block;
attack_block* own_block = &white_block;
attack_block* enemy_block = &black_block;
std::array<int8_t, 129> king_step;
std::array<int8_t, 129> knight_step;

namespace {

// Each square a king step or a knight jump from s.
struct leaper_tables {
    uint64_t king[64];
    uint64_t knight[64];
};

constexpr leaper_tables make_leaper_tables()
{
    leaper_tables leapers{};
    for (int s = 0; s < 64; ++s)
        for (int k = 0; k < 8; ++k) {
            if (king_dirs[s] & (1u << k))
                leapers.king[s] |= uint64_t{1} << (s + king_steps[k]);
            if (knight_dirs[s] & (1u << k))
                leapers.knight[s] |= uint64_t{1} << (s + knight_steps[k]);
        }
    return leapers;
}
constexpr leaper_tables leapers = make_leaper_tables();

// Attack counts of one side as bit planes, kept in registers while the
// board is scanned: adding a set of squares is a ripple-carry addition.
struct count_planes {
    uint64_t bit0, bit1, bit2, bit3, bit4;
};

// Most squares have one or two attackers, so the carry rarely travels far.
inline void add_reach(count_planes& counts, uint64_t reach)
{
    uint64_t carry = counts.bit0 & reach;
    counts.bit0 ^= reach;
    if (!carry)
        return;
    reach = carry;
    carry = counts.bit1 & reach;
    counts.bit1 ^= reach;
    if (!carry)
        return;
    reach = carry;
    carry = counts.bit2 & reach;
    counts.bit2 ^= reach;
    if (!carry)
        return;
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

constexpr uint64_t file_a = 0xFF, file_h = uint64_t{0xFF} << 56;

}  // namespace

void write_step_tables()
{
    for (int d = 0; d < 8; ++d) {
        king_step[1u << d] = king_steps[d];
        knight_step[1u << d] = knight_steps[d];
    }
}

namespace {

// One side's pieces: their attacks as plane counts, K square, pawn files.
// `own` is the side's K code; the other codes follow it in the same order.
template <int own>
void count_side(attack_block& side, uint64_t pieces, uint64_t pawns, uint64_t occupied,
                const uint64_t* royal_reach, const uint64_t* knight_reach)
{
    count_planes counts{0, 0, 0, 0, 0};
    uint64_t rooks = 0;
    side.king_square = 0;
    for (pieces &= ~pawns; pieces; pieces &= pieces - 1) {
        const int square = lowest_square(pieces);
        switch (board[square] - own) {
        case white_king - white_king:
            side.king_square = square;
            add_reach(counts, royal_reach[square]);
            break;
        case white_queen - white_king:
            add_reach(counts, rook_reach(square, occupied) | bishop_reach(square, occupied));
            break;
        case white_rook - white_king:
            rooks |= uint64_t{1} << square;
            add_reach(counts, rook_reach(square, occupied));
            break;
        case white_bishop - white_king:
            add_reach(counts, bishop_reach(square, occupied));
            break;
        case white_knight - white_king:
            add_reach(counts, knight_reach[square]);
            break;
        default:
            break;
        }
    }
    // A white pawn attacks s + 9 off the h-file and s - 7 off the a-file,
    // a black one s + 7 and s - 9.
    if (own == white_king) {
        add_reach(counts, (pawns & ~file_h) << 9);
        add_reach(counts, (pawns & ~file_a) >> 7);
    } else {
        add_reach(counts, (pawns & ~file_h) << 7);
        add_reach(counts, (pawns & ~file_a) >> 9);
    }
    store_counts(side, counts);
    side.pawns = pawns;
    side.rooks = rooks;
}

}  // namespace

void compute_attack_sets()
{
    if (ply & 1) {
        own_block = &black_block;
        enemy_block = &white_block;
    } else {
        own_block = &white_block;
        enemy_block = &black_block;
    }
    // In knightmate the royal K jumps and the N steps.
    const uint64_t* const royal_reach = knightmate ? leapers.knight : leapers.king;
    const uint64_t* const knight_reach = knightmate ? leapers.king : leapers.knight;
    // The pawns come from one comparison of the board, so the piece loops
    // are left with the few pieces that need one.
    const board_sets sets = scan_board();
    count_side<white_king>(white_block, sets.white, sets.white_pawns, sets.occupied, royal_reach,
                           knight_reach);
    count_side<black_king>(black_block, sets.occupied & ~sets.white, sets.black_pawns, sets.occupied,
                           royal_reach, knight_reach);
}

void compute_attacks()
{
    compute_attack_sets();
    for (attack_block* side : {&white_block, &black_block}) {
        side->pawns_on_file[0] = side->pawns_on_file[9] = 0;
        for (int file = 0; file < 8; ++file)
            side->pawns_on_file[file + 1] = static_cast<uint8_t>(__builtin_popcountll(side->pawns >> (8 * file) & 0xFF));
    }
    for (attack_block* side : {&white_block, &black_block})
        for (int square = 0; square < square_count; ++square) {
            unsigned count = 0;
            for (int i = 0; i < 5; ++i)
                count |= static_cast<unsigned>(side->count_bits[i] >> square & 1) << i;
            side->attacks[square] = static_cast<uint8_t>(count);
        }
}

bool mover_left_in_check()
{
    // The side that has just moved is the one not to move now.
    const bool white_moved = ply & 1;
    const int offset = white_moved ? black_offset : 0;  // the attackers' codes
    const uint64_t kings = squares_of(white_moved ? white_king : black_king);
    const int king = kings ? 63 - __builtin_clzll(kings) : 0;  // as compute_attacks finds it
    const uint64_t target = uint64_t{1} << king;
    const uint64_t occupied = occupied_squares();
    const uint64_t* const royal_reach = knightmate ? leapers.knight : leapers.king;
    const uint64_t* const knight_reach = knightmate ? leapers.king : leapers.knight;

    const uint64_t pawns = squares_of(static_cast<uint8_t>(white_pawn + offset));
    const uint64_t pawn_reach = white_moved ? ((pawns & ~file_h) << 7) | ((pawns & ~file_a) >> 9)
                                            : ((pawns & ~file_h) << 9) | ((pawns & ~file_a) >> 7);
    if (pawn_reach & target)
        return true;
    const uint64_t queens = squares_of(static_cast<uint8_t>(white_queen + offset));
    return (knight_reach[king] & squares_of(static_cast<uint8_t>(white_knight + offset))) ||
           (royal_reach[king] & squares_of(static_cast<uint8_t>(white_king + offset))) ||
           (rook_reach(king, occupied) & (squares_of(static_cast<uint8_t>(white_rook + offset)) | queens)) ||
           (bishop_reach(king, occupied) & (squares_of(static_cast<uint8_t>(white_bishop + offset)) | queens));
}
