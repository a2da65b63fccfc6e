// Sets of squares read off the board with wide byte comparisons.
#pragma once

#include <cstdint>

#include "board/position.h"

// Bit s is set when square s holds a piece. Iterating over it visits the
// occupied squares in ascending order, as a scan of the board does.
inline uint64_t occupied_squares();
inline uint64_t white_squares();

// The sets the attack tables start from, in one pass over the board.
struct board_sets {
    uint64_t occupied, white, white_pawns, black_pawns;
};
inline uint64_t squares_of(uint8_t code);

#if defined(__AVX2__)
#include <immintrin.h>
inline board_sets scan_board()
{
    const __m256i zero = _mm256_setzero_si256(), five = _mm256_set1_epi8(5), one = _mm256_set1_epi8(1);
    const __m256i white_pawn_code = _mm256_set1_epi8(white_pawn), black_pawn_code = _mm256_set1_epi8(black_pawn);
    board_sets sets{0, 0, 0, 0};
    auto mask = [](__m256i bytes) { return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(bytes))); };
    for (int i = 0; i < 2; ++i) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(board + 32 * i));
        // code - 1 is at most 5 exactly for the white codes (0 wraps round).
        const __m256i minus_one = _mm256_sub_epi8(bytes, one);
        sets.occupied |= mask(_mm256_cmpeq_epi8(bytes, zero)) << (32 * i);
        sets.white |= mask(_mm256_cmpeq_epi8(_mm256_max_epu8(minus_one, five), five)) << (32 * i);
        sets.white_pawns |= mask(_mm256_cmpeq_epi8(bytes, white_pawn_code)) << (32 * i);
        sets.black_pawns |= mask(_mm256_cmpeq_epi8(bytes, black_pawn_code)) << (32 * i);
    }
    sets.occupied = ~sets.occupied;
    return sets;
}
#endif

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
inline uint64_t white_squares()
{
    const __m128i six = _mm_set1_epi8(6), one = _mm_set1_epi8(1);
    uint64_t white = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(board + 16 * i));
        // code - 1 is at most 5 exactly for the white codes (0 wraps round).
        const __m128i minus_one = _mm_sub_epi8(bytes, one);
        const __m128i is_white = _mm_cmpeq_epi8(_mm_max_epu8(minus_one, _mm_sub_epi8(six, one)),
                                                _mm_sub_epi8(six, one));
        white |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(is_white))) << (16 * i);
    }
    return white;
}
inline uint64_t squares_of(uint8_t code)
{
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(code));
    uint64_t squares = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(board + 16 * i));
        squares |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))))
                   << (16 * i);
    }
    return squares;
}
#if !defined(__AVX2__)
inline board_sets scan_board()
{
    const __m128i zero = _mm_setzero_si128(), five = _mm_set1_epi8(5), one = _mm_set1_epi8(1);
    const __m128i white_pawn_code = _mm_set1_epi8(white_pawn), black_pawn_code = _mm_set1_epi8(black_pawn);
    board_sets sets{0, 0, 0, 0};
    auto mask = [](__m128i bytes) { return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(bytes))); };
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(board + 16 * i));
        const __m128i minus_one = _mm_sub_epi8(bytes, one);
        sets.occupied |= mask(_mm_cmpeq_epi8(bytes, zero)) << (16 * i);
        sets.white |= mask(_mm_cmpeq_epi8(_mm_max_epu8(minus_one, five), five)) << (16 * i);
        sets.white_pawns |= mask(_mm_cmpeq_epi8(bytes, white_pawn_code)) << (16 * i);
        sets.black_pawns |= mask(_mm_cmpeq_epi8(bytes, black_pawn_code)) << (16 * i);
    }
    sets.occupied = ~sets.occupied;
    return sets;
}
#endif
#else
inline board_sets scan_board()
{
    return {occupied_squares(), white_squares(), squares_of(white_pawn), squares_of(black_pawn)};
}

inline uint64_t squares_of(uint8_t code)
{
    uint64_t squares = 0;
    for (int square = 0; square < square_count; ++square)
        squares |= static_cast<uint64_t>(board[square] == code) << square;
    return squares;
}

inline uint64_t white_squares()
{
    uint64_t white = 0;
    for (int square = 0; square < square_count; ++square)
        white |= static_cast<uint64_t>(board[square] >= 1 && board[square] <= 6) << square;
    return white;
}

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

// Bit s is set when square s holds a white piece (codes 1 to 6).
inline uint64_t white_squares();
// Bit s is set when square s holds the piece `code`.
inline uint64_t squares_of(uint8_t code);

