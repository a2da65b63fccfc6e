// Sets of squares: the occupied squares read off the board, and counting
// and scanning the squares of a set.
#pragma once

#include <cstdint>

#include "board/position.h"

// Bit s is set when square s holds a piece, read off the board itself and
// not from the piece sets, so that the checks that compare them against the
// board see a fault in either. Iterating over it visits the occupied squares
// in ascending order, as a scan of the board does.
#if defined(__SSE2__)
#include <emmintrin.h>
inline uint64_t occupied_squares()
{
    const __m128i zero = _mm_setzero_si128();
    uint64_t empty = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(board + 16 * i));
        empty |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero))))
                 << (16 * i);
    }
    return ~empty;
}
#else
inline uint64_t occupied_squares()
{
    uint64_t occupied = 0;
    for (int square = 0; square < square_count; ++square)
        occupied |= static_cast<uint64_t>(board[square] != 0) << square;
    return occupied;
}
#endif

inline int lowest_square(uint64_t squares) { return __builtin_ctzll(squares); }

// The number of squares in a set: one instruction where the machine has it
// (WebAssembly always does), else a few shifts and masks in line, cheaper
// than the library's call.
inline int count_squares(uint64_t squares)
{
#if defined(__POPCNT__) || defined(__wasm__)
    return __builtin_popcountll(squares);
#else
    squares -= (squares >> 1) & 0x5555555555555555;
    squares = (squares & 0x3333333333333333) + ((squares >> 2) & 0x3333333333333333);
    squares = (squares + (squares >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<int>((squares * 0x0101010101010101) >> 56);
#endif
}

// The same for a set of a few squares at most, such as a side's rooks:
// without the machine's bit count a loop over them is shorter.
inline int count_few_squares(uint64_t squares)
{
#if defined(__POPCNT__) || defined(__wasm__)
    return __builtin_popcountll(squares);
#else
    int count = 0;
    for (; squares; squares &= squares - 1)
        ++count;
    return count;
#endif
}
