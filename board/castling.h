// Every castling fact in one place: the rights bits, the squares that clear
// them, the king's and the rook's moves, and the squares that must be empty
// or safe.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "board/position.h"

constexpr int square_at(int file, int rank) { return file * 8 + rank; }

constexpr int a1 = square_at(0, 0), b1 = square_at(1, 0), c1 = square_at(2, 0), d1 = square_at(3, 0),
              e1 = square_at(4, 0), f1 = square_at(5, 0), g1 = square_at(6, 0), h1 = square_at(7, 0);
constexpr int a8 = square_at(0, 7), b8 = square_at(1, 7), c8 = square_at(2, 7), d8 = square_at(3, 7),
              e8 = square_at(4, 7), f8 = square_at(5, 7), g8 = square_at(6, 7), h8 = square_at(7, 7);

// Rights bits of castle_flags.
constexpr uint8_t white_short_right = 1, white_long_right = 2;
constexpr uint8_t black_short_right = 4, black_long_right = 8;

constexpr unsigned plain_move(int from, int to) { return static_cast<unsigned>(from * 64 + to); }

struct castling {
    uint8_t right;
    int king_from, king_to, rook_from, rook_to;
    uint64_t must_be_empty;  // between the king and the rook
    int passed;              // the square the king crosses, which must not be attacked
    unsigned king_move;      // the move word, special bit set
    unsigned rook_move;      // the plain rook move made inside it
};

namespace detail {
constexpr uint64_t squares(std::initializer_list<int> list)
{
    uint64_t set = 0;
    for (int s : list)
        set |= uint64_t{1} << s;
    return set;
}
constexpr castling make_castling(uint8_t right, int king_from, int king_to, int rook_from, int rook_to,
                                 std::initializer_list<int> empty)
{
    return {right, king_from, king_to, rook_from, rook_to, squares(empty), rook_to,
            plain_move(king_from, king_to) | special_bit, plain_move(rook_from, rook_to)};
}
}  // namespace detail

// White's two, then Black's; short before long.
constexpr std::array<castling, 4> castlings = {
    detail::make_castling(white_short_right, e1, g1, h1, f1, {f1, g1}),
    detail::make_castling(white_long_right, e1, c1, a1, d1, {d1, c1, b1}),
    detail::make_castling(black_short_right, e8, g8, h8, f8, {f8, g8}),
    detail::make_castling(black_long_right, e8, c8, a8, d8, {d8, c8, b8}),
};

constexpr unsigned white_short_castle = castlings[0].king_move, white_long_castle = castlings[1].king_move;
constexpr unsigned black_short_castle = castlings[2].king_move, black_long_castle = castlings[3].king_move;
static_assert(white_short_castle == 0x1830 && white_long_castle == 0x1810);
static_assert(black_short_castle == 0x19F7 && black_long_castle == 0x19D7);
static_assert(castlings[0].rook_move == 0x0E28 && castlings[1].rook_move == 0x0018);
static_assert(castlings[2].rook_move == 0x0FEF && castlings[3].rook_move == 0x01DF);

// The rook's move inside the castling whose king goes to `king_to`.
constexpr unsigned castling_rook_move(unsigned king_to)
{
    for (const castling& c : castlings)
        if (static_cast<unsigned>(c.king_to) == king_to)
            return c.rook_move;
    return 0;
}

// The rights that a move from or to each square removes.
constexpr std::array<uint8_t, 64> make_castle_mask()
{
    std::array<uint8_t, 64> mask{};
    for (const castling& c : castlings) {
        mask[c.king_from] |= c.right;
        mask[c.rook_from] |= c.right;
    }
    return mask;
}
constexpr std::array<uint8_t, 64> castle_rights_cleared = make_castle_mask();
