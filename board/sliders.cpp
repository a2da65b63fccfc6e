/*
 * Precomputes, for each square and each occupancy that matters to it, the squares a rook or bishop
 * reaches, so that a later query is one indexed read. For each square, fill derives the mask and
 * shift, claims the next slice of a shared reach array, then runs through the subsets of the mask
 * and stores what walk_rays finds at the slot slider_slot gives. The lookups keep pointers into
 * those arrays, and they are null until fill_slider_tables has run, so it has to come before the
 * first query.
 */
#include "board/sliders.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "board/geometry.h"

slider_lookup rook_lookup[64];
slider_lookup bishop_lookup[64];

namespace {

// Multipliers found once by a random search over sparse numbers: each maps
// every occupancy of its square's mask to a slot of its own or to one that
// shares the same reach.
constexpr uint64_t rook_magic_numbers[64] = {
    0x8080102040008000ull, 0x5440041000200048ull, 0x008020008010000aull, 0x0200084200100420ull,
    0x0200081020040200ull, 0x0600019002002824ull, 0x040050811008020cull, 0x0100004881000126ull,
    0x0005800440008020ull, 0x2882002042090880ull, 0x0002802000801004ull, 0x0240808010000800ull,
    0x4480800800040082ull, 0x0408808004000200ull, 0x00ba0004a8020001ull, 0x1106000042040091ull,
    0x0020208010400080ull, 0x0022060045028020ull, 0x0020008020100080ull, 0x0202020008102041ull,
    0x0c50808008000400ull, 0x0068808002000400ull, 0x00510400c8100201ull, 0x400006000100a444ull,
    0x483424818008400aull, 0x8840008080200040ull, 0x0800100080802000ull, 0x0440100080800800ull,
    0x4000080080040080ull, 0x9124040080020080ull, 0x0089000300040e00ull, 0x080001020020488cull,
    0x9040002040800080ull, 0x80d0002001400242ull, 0x0000401901002002ull, 0x0030220901001000ull,
    0x0080580005003100ull, 0x0022006c0a001008ull, 0x0802301144001248ull, 0x0020010042000084ull,
    0x4ac0400084228004ull, 0x0010004020004000ull, 0x3110004020010100ull, 0x0598100009050020ull,
    0x4200080011010004ull, 0x0818020004008080ull, 0x02a0708102040008ull, 0x5201010080420004ull,
    0x100b124063800100ull, 0x7808200240048980ull, 0x8800200010008080ull, 0x1099201001000900ull,
    0x0100050010080100ull, 0x0400800200040080ull, 0x2040280190020400ull, 0x00100c0100608200ull,
    0x0000201241088202ull, 0x1040002042801b01ull, 0x0124090010200041ull, 0x0831002004081001ull,
    0x2003000800021005ull, 0x80010002040008c1ull, 0x0208008122081004ull, 0x4000008844002102ull
};
constexpr uint64_t bishop_magic_numbers[64] = {
    0x0020011019010028ull, 0x0122100912208000ull, 0x1498082308200080ull, 0x0004106600000000ull,
    0x2082021000405600ull, 0x68508804c0820201ull, 0xa004140422080010ull, 0x0120402084202004ull,
    0x0000f0101014c080ull, 0x014002300a022041ull, 0x000084080a004020ull, 0x2061949202010083ull,
    0x0407820210050008ull, 0x00500101084008a2ull, 0x2000040404420880ull, 0x00090044041c0710ull,
    0x0804004030841140ull, 0x002580a001240100ull, 0x2081000214090200ull, 0x0812022c01220050ull,
    0x0602001012100010ull, 0x0003004080454024ull, 0x0000400088084800ull, 0x8000800040480850ull,
    0x1010040110602230ull, 0x8428204002044d32ull, 0x0340240028880200ull, 0x1804080018220040ull,
    0x0c10101041004001ull, 0x0422208008080100ull, 0x0010810610941000ull, 0x0302122002050140ull,
    0x8304104008054400ull, 0x1000ac5003a45026ull, 0x0202402080100508ull, 0xc801042008040100ull,
    0x00400020210a0080ull, 0x4010404200004104ull, 0x0401180120008c00ull, 0x0811450200110052ull,
    0xb10110825000a020ull, 0x8104008405001050ull, 0x0908094050030803ull, 0x000414c204800804ull,
    0x2000202414004042ull, 0x044001040020a100ull, 0x0008100400440082ull, 0x210101050a040102ull,
    0x8004442420080000ull, 0x0906008421080000ull, 0x0220208048081004ull, 0x0000004084240800ull,
    0x00080020a0864200ull, 0x40010484880e0000ull, 0x9040100440808008ull, 0x0010028089020002ull,
    0x100082004202c000ull, 0x4049051042022000ull, 0x010100010c110400ull, 0x8200000b02208810ull,
    0x0000001008210100ull, 0x0000180410241840ull, 0x0880100401680a01ull, 0x04021a0809040081ull
};

// The sum over all squares of 2 to the number of mask bits. For the rook: 4 corners with 12 bits,
// 24 other edge squares with 11 and 36 inner squares with 10 give 16384 + 49152 + 36864 = 102400.
constexpr int rook_reach_slots = 102400, bishop_reach_slots = 5248;
std::array<uint64_t, rook_reach_slots> rook_reaches;
std::array<uint64_t, bishop_reach_slots> bishop_reaches;

// The reach along the given rays, square by square: what the table holds.
uint64_t walk_rays(int square, uint64_t occupied, const int (&directions)[4])
{
    uint64_t reach = 0;
    for (int k : directions)
        for (int target = square; king_dirs[target] & (1u << k);) {
            // The loop condition has tested this direction on the square being left, which is what
            // ends a ray at the edge of the board.
            target += king_steps[k];
            reach |= uint64_t{1} << target;
            // Tested after the square is added, so the first piece met belongs to the reach
            // whatever its colour; a caller that wants moves has to take out its own side's
            // pieces.
            if (occupied >> target & 1)
                break;
        }
    return reach;
}

// The squares whose occupancy decides the reach: each ray without its last
// square, which is reached whatever stands on it.
uint64_t relevant_squares(int square, const int (&directions)[4])
{
    uint64_t squares = 0;
    // From a1 a rook's upward ray is a2 to a8; a8 is dropped and six squares remain. With six more
    // along the rank the mask has 12 bits, hence 4096 occupancies instead of 16384.
    for (int k : directions)
        squares |= rays.squares[square][k] & ~(uint64_t{1} << rays.last[square][k]);
    return squares;
}

// Fills one piece's 64 lookups and its reach array. Slices lie end to end in square order, each
// exactly as long as its mask has subsets.
void fill(slider_lookup (&lookups)[64], uint64_t* reaches, int slots, const uint64_t (&magics)[64],
          const int (&directions)[4])
{
    int used = 0;
    for (int square = 0; square < 64; ++square) {
        slider_lookup& lookup = lookups[square];
        lookup.mask = relevant_squares(square, directions);
        // Read only where slider_slot multiplies; with bit extraction the mask alone gives the
        // slot.
        lookup.magic = magics[square];
        // Keeps the top bits of the product, as many as the mask has: 12 bits give a shift of 52
        // and slots 0 to 4095, which stay inside the slice.
        lookup.shift = 64 - __builtin_popcountll(lookup.mask);
        lookup.reach = reaches + used;
        const int size = 1 << __builtin_popcountll(lookup.mask);
        // Checked before the slice is written, so a size that no longer fits stops the program
        // instead of writing past the array.
        if (used + size > slots) {
            std::fputs("slider tables too small\n", stderr);
            std::abort();
        }
        uint64_t subset = 0;
        do {
            const uint64_t reach = walk_rays(square, subset, directions);
            uint64_t& slot = reaches[used + static_cast<int>(slider_slot(lookup, subset))];
            // Zero can mark a free slot because a rook or bishop reaches at least one square from
            // anywhere. Occupancies may share a slot if their reach is equal; a differing one
            // would make lookups return wrong squares, so it aborts.
            if (slot && slot != reach) {
                std::fputs("slider multiplier does not fit\n", stderr);
                std::abort();
            }
            slot = reach;
            // Steps to the next subset of the mask, the borrow running through the bits outside
            // it. For mask 1010 the order is 0000, 0010, 1000, 1010, then 0000 again, which ends
            // the loop; the empty subset is handled first, hence do-while.
            subset = (subset - lookup.mask) & lookup.mask;
        } while (subset);
        used += size;
    }
}

// Direction numbers shared by king_dirs, king_steps and rays: the even ones run along files and
// ranks, the odd ones along diagonals.
constexpr int rook_rays[4] = {0, 2, 4, 6}, bishop_rays[4] = {1, 3, 5, 7};

}  // namespace

void fill_slider_tables()
{
    // The first pointer doubles as the mark that both tables are filled, so repeated calls cost
    // nothing.
    if (rook_lookup[0].reach)
        return;  // they never change
    fill(rook_lookup, rook_reaches.data(), rook_reach_slots, rook_magic_numbers, rook_rays);
    fill(bishop_lookup, bishop_reaches.data(), bishop_reach_slots, bishop_magic_numbers, bishop_rays);
}
