#include "board/attacks.h"

#include <cstring>

#include "board/position.h"
#include "interface/settings.h"

attack_block white_block, black_block;
attack_block* own_block = &white_block;
attack_block* enemy_block = &black_block;
std::array<int8_t, 129> king_step;
std::array<int8_t, 129> knight_step;

namespace {

constexpr int8_t king_steps[8] = {1, 9, 8, 7, -1, -9, -8, -7};
constexpr int8_t knight_steps[8] = {-6, 10, 17, 15, -10, 6, -15, -17};

// For each square and king direction (bit index 0..7): the squares of the
// ray to the edge, and its last square. Directions 0 to 3 step upwards, so
// the nearest piece on such a ray is its lowest square, on the others the
// highest.
struct ray_tables {
    uint64_t squares[64][8];
    uint8_t last[64][8];
};

constexpr ray_tables make_ray_tables()
{
    ray_tables rays{};
    for (int s = 0; s < 64; ++s)
        for (int k = 0; k < 8; ++k) {
            int t = s;
            rays.last[s][k] = static_cast<uint8_t>(s);
            while (king_dirs[t] & (1u << k)) {
                t += king_steps[k];
                rays.squares[s][k] |= uint64_t{1} << t;
                rays.last[s][k] = static_cast<uint8_t>(t);
            }
        }
    return rays;
}
constexpr ray_tables rays = make_ray_tables();

// Each square a king step or a knight jump from s, as one byte per square,
// so that a leaper's attacks are added to a block in a few wide additions.
struct alignas(16) leaper_patterns {
    uint8_t king[64][64];
    uint8_t knight[64][64];
};

constexpr leaper_patterns make_leaper_patterns()
{
    leaper_patterns patterns{};
    for (int s = 0; s < 64; ++s)
        for (int k = 0; k < 8; ++k) {
            if (king_dirs[s] & (1u << k))
                patterns.king[s][s + king_steps[k]] = 1;
            if (knight_dirs[s] & (1u << k))
                patterns.knight[s][s + knight_steps[k]] = 1;
        }
    return patterns;
}
constexpr leaper_patterns leapers = make_leaper_patterns();

// The squares a slider reaches along ray k, up to and including the first
// piece on it. Rays 0 to 3 step upwards, so their nearest piece is the
// lowest square; a sentinel bit stands for the edge, since no ray goes on
// from h8 upwards or from a1 downwards.
template <int k>
inline uint64_t ray_reach(int square, uint64_t occupied)
{
    const uint64_t ray = rays.squares[square][k];
    const uint64_t blockers = ray & occupied;
    const int first = k < 4 ? __builtin_ctzll(blockers | uint64_t{1} << 63)
                            : 63 - __builtin_clzll(blockers | 1);
    return ray ^ rays.squares[first][k];
}

inline uint64_t rook_reach(int square, uint64_t occupied)
{
    return ray_reach<0>(square, occupied) | ray_reach<2>(square, occupied) |
           ray_reach<4>(square, occupied) | ray_reach<6>(square, occupied);
}

inline uint64_t bishop_reach(int square, uint64_t occupied)
{
    return ray_reach<1>(square, occupied) | ray_reach<3>(square, occupied) |
           ray_reach<5>(square, occupied) | ray_reach<7>(square, occupied);
}

inline void add_squares(uint8_t* attacks, uint64_t squares)
{
    for (; squares; squares &= squares - 1)
        ++attacks[__builtin_ctzll(squares)];
}

#if defined(__SSE2__)
struct leaper_sums {
    __m128i part[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(),
                       _mm_setzero_si128()};
    void add(const uint8_t* pattern)
    {
        for (int i = 0; i < 4; ++i)
            part[i] = _mm_add_epi8(part[i], _mm_load_si128(reinterpret_cast<const __m128i*>(pattern + 16 * i)));
    }
    void add_to(uint8_t* attacks) const
    {
        for (int i = 0; i < 4; ++i) {
            __m128i* chunk = reinterpret_cast<__m128i*>(attacks + 16 * i);
            _mm_storeu_si128(chunk, _mm_add_epi8(_mm_loadu_si128(chunk), part[i]));
        }
    }
};
#else
struct leaper_sums {
    uint8_t sum[64] = {};
    void add(const uint8_t* pattern)
    {
        for (int i = 0; i < 64; ++i)
            sum[i] = static_cast<uint8_t>(sum[i] + pattern[i]);
    }
    void add_to(uint8_t* attacks) const
    {
        for (int i = 0; i < 64; ++i)
            attacks[i] = static_cast<uint8_t>(attacks[i] + sum[i]);
    }
};
#endif

}  // namespace

void write_step_tables()
{
    for (int d = 0; d < 8; ++d) {
        king_step[1u << d] = king_steps[d];
        knight_step[1u << d] = knight_steps[d];
    }
}

void compute_attacks()
{
    std::memset(&white_block, 0, sizeof white_block);
    std::memset(&black_block, 0, sizeof black_block);
    if (ply & 1) {
        own_block = &black_block;
        enemy_block = &white_block;
    } else {
        own_block = &white_block;
        enemy_block = &black_block;
    }
    // In knightmate the royal K jumps and the N steps.
    const uint8_t(*const royal_pattern)[64] = knightmate ? leapers.knight : leapers.king;
    const uint8_t(*const knight_pattern)[64] = knightmate ? leapers.king : leapers.knight;
    leaper_sums white_leapers, black_leapers;
    uint8_t* const white_attacks = white_block.attacks;
    uint8_t* const black_attacks = black_block.attacks;
    const uint64_t occupied = occupied_squares();

    for (uint64_t pieces = occupied; pieces; pieces &= pieces - 1) {
        const int square = lowest_square(pieces);
        const int file = file_of(square);
        switch (board[square]) {
        case white_king:
            white_block.king_square = square;
            white_leapers.add(royal_pattern[square]);
            break;
        case black_king:
            black_block.king_square = square;
            black_leapers.add(royal_pattern[square]);
            break;
        case white_knight:
            white_leapers.add(knight_pattern[square]);
            break;
        case black_knight:
            black_leapers.add(knight_pattern[square]);
            break;
        case white_queen:
            add_squares(white_attacks, rook_reach(square, occupied) | bishop_reach(square, occupied));
            break;
        case black_queen:
            add_squares(black_attacks, rook_reach(square, occupied) | bishop_reach(square, occupied));
            break;
        case white_rook:
            add_squares(white_attacks, rook_reach(square, occupied));
            break;
        case black_rook:
            add_squares(black_attacks, rook_reach(square, occupied));
            break;
        case white_bishop:
            add_squares(white_attacks, bishop_reach(square, occupied));
            break;
        case black_bishop:
            add_squares(black_attacks, bishop_reach(square, occupied));
            break;
        case white_pawn:
            ++white_block.pawns_on_file[file + 1];
            if (file < 7)
                ++white_attacks[square + 9];
            if (file > 0)
                ++white_attacks[square - 7];
            break;
        case black_pawn:
            ++black_block.pawns_on_file[file + 1];
            if (file < 7)
                ++black_attacks[square + 7];
            if (file > 0)
                ++black_attacks[square - 9];
            break;
        default:
            break;
        }
    }
    white_leapers.add_to(white_attacks);
    black_leapers.add_to(black_attacks);
}
