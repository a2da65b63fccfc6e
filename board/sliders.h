// The squares a rook or a bishop reaches from a square, up to and including
// the first piece in each direction, by one table lookup.
#pragma once

#include <cstdint>

struct slider_lookup {
    uint64_t mask;   // the squares whose occupancy matters
    uint64_t magic;  // maps each occupancy of `mask` to its own slot
    const uint64_t* reach;
    int shift;
};

extern slider_lookup rook_lookup[64];
extern slider_lookup bishop_lookup[64];
void fill_slider_tables();  // before any attack is computed

inline uint64_t slider_reach(const slider_lookup& lookup, uint64_t occupied)
{
    return lookup.reach[((occupied & lookup.mask) * lookup.magic) >> lookup.shift];
}
inline uint64_t rook_reach(int square, uint64_t occupied) { return slider_reach(rook_lookup[square], occupied); }
inline uint64_t bishop_reach(int square, uint64_t occupied) { return slider_reach(bishop_lookup[square], occupied); }
