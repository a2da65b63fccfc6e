// The board's geometry: the king steps and knight jumps, the rays to the
// edge, and the squares each leaper reaches, as tables built at compile
// time. The attack counts, the sliders' tables and generation all read them.
#pragma once

#include <array>
#include <cstdint>

constexpr uint64_t file_a = 0xFF, file_h = uint64_t{0xFF} << 56;
constexpr uint64_t first_rank = 0x0101010101010101;

// Direction bits: 1, 4, 16, 64 are the rook directions (0x55), the others
// the bishop directions (0xAA). The steps are indexed by the bit itself.
constexpr unsigned rook_directions = 0x55, bishop_directions = 0xAA;

namespace detail {
struct step_offset {
    int file, rank;
};
constexpr step_offset king_offsets[8] = {{0, 1}, {1, 1}, {1, 0}, {1, -1},
                                         {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
constexpr step_offset knight_offsets[8] = {{-1, 2}, {1, 2}, {2, 1}, {2, -1},
                                           {-1, -2}, {1, -2}, {-2, 1}, {-2, -1}};
constexpr std::array<uint8_t, 64> directions_on_board(const step_offset (&offsets)[8])
{
    std::array<uint8_t, 64> dirs{};
    for (int square = 0; square < 64; ++square)
        for (int d = 0; d < 8; ++d) {
            const int file = (square >> 3) + offsets[d].file;
            const int rank = (square & 7) + offsets[d].rank;
            if (file >= 0 && file < 8 && rank >= 0 && rank < 8)
                dirs[square] = static_cast<uint8_t>(dirs[square] | (1u << d));
        }
    return dirs;
}
}  // namespace detail

// Bit d is set when the step d from the square stays on the board.
constexpr std::array<uint8_t, 64> king_dirs = detail::directions_on_board(detail::king_offsets);
constexpr std::array<uint8_t, 64> knight_dirs = detail::directions_on_board(detail::knight_offsets);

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
inline constexpr ray_tables rays = make_ray_tables();

// Each square a king step or a knight jump from s, and the squares a lone
// pawn of each side attacks (by the shifts that attack all of a side's
// pawns at once: a white pawn s + 9 off the h-file and s - 7 off the a-file,
// a black one s + 7 and s - 9).
struct leaper_tables {
    uint64_t king[64];
    uint64_t knight[64];
    uint64_t white_pawn[64];
    uint64_t black_pawn[64];
};

constexpr leaper_tables make_leaper_tables()
{
    leaper_tables leapers{};
    for (int s = 0; s < 64; ++s) {
        for (int k = 0; k < 8; ++k) {
            if (king_dirs[s] & (1u << k))
                leapers.king[s] |= uint64_t{1} << (s + king_steps[k]);
            if (knight_dirs[s] & (1u << k))
                leapers.knight[s] |= uint64_t{1} << (s + knight_steps[k]);
        }
        const uint64_t pawn = uint64_t{1} << s;
        leapers.white_pawn[s] = ((pawn & ~file_h) << 9) | ((pawn & ~file_a) >> 7);
        leapers.black_pawn[s] = ((pawn & ~file_h) << 7) | ((pawn & ~file_a) >> 9);
    }
    return leapers;
}
inline constexpr leaper_tables leaper_squares = make_leaper_tables();

// The steps again, indexed by a direction's bit (king_step[1u << d]):
// written at set-up, read today by the tests alone.
extern std::array<int8_t, 129> king_step;
extern std::array<int8_t, 129> knight_step;
void write_step_tables();
