// The constant square tables of the evaluation, written as a board is seen
// from White (rank 8 on top) and turned into square order at compile time.
#pragma once

#include <array>
#include <cstdint>

namespace detail {
using grid = int32_t[8][8];  // [8 - rank][file]
// A square is eight times its file plus its rank, both from zero, so the low three bits give the
// rank and the rest the file, while grid rows count down from rank 8. Square 48, g1, thus reads
// rows[7][6].
constexpr std::array<int32_t, 64> by_square(const grid& rows)
{
    std::array<int32_t, 64> table{};
    for (int square = 0; square < 64; ++square)
        table[square] = rows[7 - (square & 7)][square >> 3];
    return table;
}

// Keep this symmetric from top to bottom: build_eval_tables reads it at the same square for both
// colours, without mirroring.
constexpr grid centre_rows = {
    {0, 2, 3, 4, 4, 3, 2, 0},    {2, 3, 4, 5, 5, 4, 3, 2},    {3, 4, 5, 7, 7, 5, 4, 3},
    {4, 5, 7, 10, 10, 7, 5, 4},  {4, 5, 7, 10, 10, 7, 5, 4},  {3, 4, 5, 7, 7, 5, 4, 3},
    {2, 3, 4, 5, 5, 4, 3, 2},    {0, 2, 3, 4, 4, 3, 2, 0}};
// Pawns stand on ranks 2 to 7 alone, so the outer rows carry no weight. Black reads the square
// with its rank flipped.
constexpr grid pawn_rows = {
    {0, 0, 0, 0, 0, 0, 0, 0},         {50, 50, 50, 50, 50, 50, 50, 50},
    {30, 30, 30, 30, 30, 30, 30, 30}, {5, 5, 5, 8, 8, 5, 5, 5},
    {3, 3, 3, 8, 8, 3, 3, 3},         {2, 2, 2, 2, 2, 2, 2, 2},
    {0, 0, 0, -5, -5, 0, 0, 0},       {0, 0, 0, 0, 0, 0, 0, 0}};
constexpr grid knightmate_pawn_rows = {
    {0, 0, 0, 0, 0, -30, 70, 0},        {50, 50, 50, 50, -30, 70, 50, 50},
    {30, 30, 30, 30, 30, -30, 70, 30},  {5, 5, 5, 8, 8, 5, 5, 5},
    {3, 3, 3, 8, 8, 3, 3, 3},           {2, 2, 2, 2, 2, 2, 2, 2},
    {0, 0, 0, -5, -5, 0, 0, 0},         {0, 0, 0, 0, 0, 0, 0, 0}};
constexpr grid knightmate_king_rows = {
    {0, 2, 3, 4, 4, 3, 2, 0},      {2, 3, 4, 5, 5, 4, -30, 30},  {3, 4, 5, 7, 7, -30, 4, 3},
    {4, 5, 7, 10, 10, 7, 5, 4},    {4, 5, 7, 10, 10, -30, 5, 4}, {3, 4, 5, 7, 7, 5, -10, 30},
    {2, 3, 4, 5, 5, 4, 3, 2},      {0, 2, 3, 4, 4, 3, 2, 0}};
// Entries must stay within 0 to 7, because evaluate.cpp splits them into three bit planes, and
// exactly four may reach 4, here d4, e4, d5 and e5; its static assertions stop the build
// otherwise.
constexpr grid control_rows = {
    {2, 2, 2, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 2, 2, 2, 2}, {2, 2, 3, 3, 3, 3, 2, 2},
    {2, 2, 3, 6, 6, 3, 2, 2}, {1, 1, 2, 5, 5, 2, 1, 1}, {1, 1, 2, 2, 2, 2, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}};
}  // namespace detail

constexpr std::array<int32_t, 64> centre_bonus = detail::by_square(detail::centre_rows);
constexpr std::array<int32_t, 64> pawn_bonus = detail::by_square(detail::pawn_rows);
constexpr std::array<int32_t, 64> knightmate_pawn_bonus =
    detail::by_square(detail::knightmate_pawn_rows);
constexpr std::array<int32_t, 64> knightmate_king_bonus =
    detail::by_square(detail::knightmate_king_rows);
constexpr std::array<int32_t, 64> control_bonus = detail::by_square(detail::control_rows);
