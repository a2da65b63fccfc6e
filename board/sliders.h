// The squares a rook or a bishop reaches from a square, up to and including
// the first piece in each direction, by one table lookup.
#pragma once

#include <cstdint>

#include "board/codegen.h"
#if defined(__BMI2__)
#include <immintrin.h>
#endif

struct slider_lookup {
    uint64_t mask;   // the squares whose occupancy matters
    uint64_t magic;  // maps each occupancy of `mask` to its own slot
    const uint64_t* reach;
    int shift;
};

extern slider_lookup rook_lookup[64];
extern slider_lookup bishop_lookup[64];
void fill_slider_tables();  // before any attack is computed

// The slot of an occupancy: where the machine extracts bits in one
// instruction, the bits of `mask` packed together, else the multiplier's
// product. The tables are filled through the same function.
inline uint64_t slider_slot(const slider_lookup& lookup, uint64_t occupied)
{
#if defined(__BMI2__)
    return _pext_u64(occupied, lookup.mask);
#else
    return ((occupied & lookup.mask) * lookup.magic) >> lookup.shift;
#endif
}

inline uint64_t slider_reach(const slider_lookup& lookup, uint64_t occupied)
{
    return lookup.reach[slider_slot(lookup, occupied)];
}
inline uint64_t rook_reach(int square, uint64_t occupied)
{
    return slider_reach(element_base(rook_lookup[square]), occupied);
}
inline uint64_t bishop_reach(int square, uint64_t occupied)
{
    return slider_reach(element_base(bishop_lookup[square]), occupied);
}
