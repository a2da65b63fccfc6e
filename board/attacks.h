// Attack counts, K squares and pawn files of both sides, rebuilt from the
// piece sets after every move.
#pragma once

#include <array>
#include <cstdint>

struct attack_block {
    uint8_t attacks[64];       // how many of this side's pieces attack each square
    int32_t king_square;       // the royal K; 0 when the side has none
    uint8_t pawns_on_file[10]; // [file + 1]; entries 0 and 9 stay 0
    // The same counts as bit planes (bit i of every square's count in
    // count_bits[i]) and the squares with any attacker: what the search reads.
    uint64_t attacked;
    uint64_t count_bits[5];
};

extern attack_block white_block, black_block;
extern attack_block* own_block;    // side to move when the tables were computed
extern attack_block* enemy_block;

// Direction bits: 1, 4, 16, 64 are the rook directions (0x55), the others
// the bishop directions (0xAA). The steps are indexed by the bit itself.
constexpr unsigned rook_directions = 0x55, bishop_directions = 0xAA;
extern std::array<int8_t, 129> king_step;
extern std::array<int8_t, 129> knight_step;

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
inline constexpr leaper_tables leaper_squares = make_leaper_tables();

// The first piece on ray k from `square`, or -1 when the ray is empty.
inline int first_piece_on_ray(int square, int k, uint64_t occupied)
{
    const uint64_t blockers = rays.squares[square][k] & occupied;
    if (!blockers)
        return -1;
    return k < 4 ? __builtin_ctzll(blockers) : 63 - __builtin_clzll(blockers);
}

void write_step_tables();
void compute_attacks();
// The search's version: everything but the `attacks` and `pawns_on_file`
// bytes, which keep whatever they held; the search reads the bitboards.
void compute_attack_sets();
// Lighter still, for a node that generates moves but does not evaluate:
// the block pointers, both K squares and the attacked squares of the side
// that has just moved. Everything else in the blocks keeps a stale value
// until the next full computation.
void compute_reach_sets();
// For the self-checks: whether the blocks hold what compute_attack_sets
// writes for the current position, all of it or (counts false) what
// compute_reach_sets keeps. Afterwards they hold all of it.
bool attack_sets_current(bool counts);

inline bool is_attacked(const attack_block& side, int square) { return side.attacked >> square & 1; }
// Valid right after computing the tables for the current position.
inline bool side_to_move_in_check() { return is_attacked(*enemy_block, own_block->king_square); }
// After a move: its mover's K is attacked, so the move was illegal.
inline bool mover_in_check() { return is_attacked(*own_block, enemy_block->king_square); }
// The same answer straight from the board, without building the tables:
// for the last ply of a perft, where nothing else needs them.
bool mover_left_in_check();
// The side to move's pieces that stand alone between its K and an enemy
// rook, bishop or queen. When the side is not in check, a move that is not
// special and moves neither the K nor one of these keeps the K safe.
uint64_t pinned_pieces();
