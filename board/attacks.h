// Attack counts, K squares and pawn files of both sides, rebuilt from the
// board after every move.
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
    uint64_t pawns, rooks;  // where this side's pawns and rooks stand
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

void write_step_tables();
void compute_attacks();
// The search's version: everything but the `attacks` and `pawns_on_file`
// bytes, which keep whatever they held; the search reads the bitboards.
void compute_attack_sets();

inline bool is_attacked(const attack_block& side, int square) { return side.attacked >> square & 1; }
// Valid right after computing the tables for the current position.
inline bool side_to_move_in_check() { return is_attacked(*enemy_block, own_block->king_square); }
// After a move: its mover's K is attacked, so the move was illegal.
inline bool mover_in_check() { return is_attacked(*own_block, enemy_block->king_square); }
