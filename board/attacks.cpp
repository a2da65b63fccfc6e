#include "board/attacks.h"

#include <cstring>

#include "board/position.h"
#include "interface/settings.h"

attack_block white_block, black_block;
attack_block* own_block = &white_block;
attack_block* enemy_block = &black_block;
std::array<int8_t, 129> king_step;
std::array<int8_t, 129> knight_step;

void write_step_tables()
{
    constexpr int8_t king_steps[8] = {1, 9, 8, 7, -1, -9, -8, -7};
    constexpr int8_t knight_steps[8] = {-6, 10, 17, 15, -10, 6, -15, -17};
    for (int d = 0; d < 8; ++d) {
        king_step[1u << d] = king_steps[d];
        knight_step[1u << d] = knight_steps[d];
    }
}

namespace {

inline unsigned lowest_bit(unsigned mask) { return mask & (0u - mask); }

inline void add_steps(uint8_t* attacks, int square, unsigned dirs, const int8_t* steps)
{
    while (dirs) {
        const unsigned d = lowest_bit(dirs);
        dirs ^= d;
        ++attacks[square + steps[d]];
    }
}

inline void add_rays(uint8_t* attacks, int square, unsigned dirs)
{
    while (dirs) {
        const unsigned d = lowest_bit(dirs);
        dirs ^= d;
        const int step = king_step[d];
        int target = square;
        do {
            target += step;
            ++attacks[target];
        } while (!board[target] && (king_dirs[target] & d));
    }
}

}  // namespace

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
    const bool royal_jumps = knightmate != 0;
    for (int square = 0; square < square_count; ++square) {
        const int code = board[square];
        if (!code)
            continue;
        attack_block& side = code < 7 ? white_block : black_block;
        uint8_t* const attacks = side.attacks;
        const int file = file_of(square);
        switch (code) {
        case white_king:
        case black_king:
            side.king_square = square;
            if (royal_jumps)
                add_steps(attacks, square, knight_dirs[square], knight_step.data());
            else
                add_steps(attacks, square, king_dirs[square], king_step.data());
            break;
        case white_queen:
        case black_queen:
            add_rays(attacks, square, king_dirs[square]);
            break;
        case white_rook:
        case black_rook:
            add_rays(attacks, square, king_dirs[square] & rook_directions);
            break;
        case white_bishop:
        case black_bishop:
            add_rays(attacks, square, king_dirs[square] & bishop_directions);
            break;
        case white_knight:
        case black_knight:
            if (royal_jumps)
                add_steps(attacks, square, king_dirs[square], king_step.data());
            else
                add_steps(attacks, square, knight_dirs[square], knight_step.data());
            break;
        case white_pawn:
            ++side.pawns_on_file[file + 1];
            if (file < 7)
                ++attacks[square + 9];
            if (file > 0)
                ++attacks[square - 7];
            break;
        case black_pawn:
            ++side.pawns_on_file[file + 1];
            if (file < 7)
                ++attacks[square + 7];
            if (file > 0)
                ++attacks[square - 9];
            break;
        default:
            break;
        }
    }
}
