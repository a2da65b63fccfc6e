// The static evaluation: square values, pawn structure, rooks on open
// files, square control and a small noise term.
#include "search/evaluate.h"

#include <array>
#include <bit>
#include <cstdlib>

#include "board/attacks.h"
#include "board/position.h"
#include "board/scan.h"
#include "board/setup.h"
#include "search/eval_grids.h"
#include "search/search.h"

namespace {

constexpr int doubled_pawn_penalty = 15;
constexpr int pawn_weakness_unit = 5;  // times the square of the weakness count
constexpr int open_file_rook_bonus = 20, half_open_file_rook_bonus = 10;
constexpr int noise_span = 17, noise_offset = 8;

// The control bonuses as bit planes: bit i of the bonus of square s is bit s
// of plane i; Black's planes hold the mirrored bonus.
struct control_planes {
    uint64_t white[3], black[3];
};

constexpr control_planes make_control_planes()
{
    control_planes planes{};
    for (int s = 0; s < 64; ++s)
        for (int i = 0; i < 3; ++i) {
            planes.white[i] |= static_cast<uint64_t>(control_bonus[s] >> i & 1) << s;
            planes.black[i] |= static_cast<uint64_t>(control_bonus[s ^ 7] >> i & 1) << s;
        }
    return planes;
}
constexpr control_planes control = make_control_planes();
static_assert([] {
    for (int s = 0; s < 64; ++s)
        if (control_bonus[s] < 0 || control_bonus[s] > 7)
            return false;
    return true;
}());

// The top plane holds the four centre squares alone.
static_assert(std::popcount(control.white[2]) == 4 && std::popcount(control.black[2]) == 4);
#if defined(__POPCNT__) || defined(__wasm__)
int weighted_count(uint64_t squares, const uint64_t (&planes)[3])
{
    return count_squares(squares & planes[0]) + 2 * count_squares(squares & planes[1]) +
           4 * count_few_squares(squares & planes[2]);
}
inline int white_bonus(uint64_t squares) { return weighted_count(squares, control.white); }
inline int black_bonus(uint64_t squares) { return weighted_count(squares, control.black); }
#else
// Without the machine's bit count, six counts by shifts and masks cost more
// than a table: the bonus of a set's squares on one file, by the file's byte.
struct file_bonus_table {
    uint8_t white[8][256], black[8][256];
};
constexpr file_bonus_table make_file_bonus_table()
{
    file_bonus_table table{};
    for (int file = 0; file < 8; ++file)
        for (int byte = 0; byte < 256; ++byte)
            for (int rank = 0; rank < 8; ++rank)
                if (byte >> rank & 1) {
                    table.white[file][byte] = static_cast<uint8_t>(table.white[file][byte] + control_bonus[file * 8 + rank]);
                    table.black[file][byte] =
                        static_cast<uint8_t>(table.black[file][byte] + control_bonus[(file * 8 + rank) ^ 7]);
                }
    return table;
}
constexpr file_bonus_table file_bonus = make_file_bonus_table();

int weighted_count(uint64_t squares, const uint8_t (&by_file)[8][256])
{
    int sum = 0;
    for (int file = 0; file < 8; ++file)
        sum += by_file[file][squares >> (8 * file) & 0xFF];
    return sum;
}
inline int white_bonus(uint64_t squares) { return weighted_count(squares, file_bonus.white); }
inline int black_bonus(uint64_t squares) { return weighted_count(squares, file_bonus.black); }
#endif

// + the bonus of every square where White has more attackers, - the
// mirrored bonus where Black has: the counts are compared plane by plane
// from the lowest bit up, a higher plane deciding wherever the two differ
// in it. Counts of eight or more are rare, so the top planes are read only
// when either side has one.
int square_control()
{
    const uint64_t* const white = white_block().count_bits;
    const uint64_t* const black = black_block().count_bits;
    uint64_t white_more = white[0] & ~black[0], differ = white[0] ^ black[0];
    auto compare_plane = [&](int i) {
        const uint64_t apart = white[i] ^ black[i];
        white_more ^= (white_more ^ white[i]) & apart;
        differ |= apart;
    };
    compare_plane(1);
    compare_plane(2);
    if (white[3] | white[4] | black[3] | black[4]) {
        compare_plane(3);
        compare_plane(4);
    }
    const uint64_t black_more = differ & ~white_more;
    return white_bonus(white_more) - black_bonus(black_more);
}

// The squares of the files whose bits are set in `files`.
constexpr std::array<uint64_t, 256> make_file_squares()
{
    std::array<uint64_t, 256> squares{};
    for (int files = 0; files < 256; ++files)
        for (int f = 0; f < 8; ++f)
            if (files >> f & 1)
                squares[files] |= uint64_t{0xFF} << (8 * f);
    return squares;
}
constexpr std::array<uint64_t, 256> file_squares = make_file_squares();

int count_on_files(uint64_t pawns, unsigned files) { return count_squares(pawns & file_squares[files & 0xFF]); }

// A bit per file that holds any of `pawns`.
unsigned files_of(uint64_t pawns)
{
    pawns |= pawns >> 4;
    pawns |= pawns >> 2;
    pawns |= pawns >> 1;
    return static_cast<unsigned>(((pawns & 0x0101010101010101) * 0x0102040810204080) >> 56);
}

// What `side`'s pawns pay: 15 for each pawn on a file with more than one,
// and 5 n^2 for each pawn, n counting the neighbouring files without a pawn
// of its own side and its own file without a pawn of the other side. Every
// pawn of a file pays the same, so the pawns are counted file group by group.
int pawn_structure_penalty(uint64_t pawns, uint64_t other_pawns)
{
    // Pawns stand on ranks 2 to 7, so bit 7 of every file byte is free to
    // stop the borrow of the per-file b & (b - 1): nonzero with two or more.
    constexpr uint64_t top_bits = 0x8080808080808080, low_bits = 0x0101010101010101;
    const uint64_t crowded = pawns & ((pawns | top_bits) - low_bits);
    const int doubled = count_on_files(pawns, files_of(crowded));

    const unsigned own_files = files_of(pawns), other_files = files_of(other_pawns);
    const unsigned left = ~(own_files << 1), right = ~(own_files >> 1), open = ~other_files;
    const unsigned three = left & right & open;
    const unsigned two_or_more = (left & right) | (left & open) | (right & open);
    const unsigned two = two_or_more & ~three;
    const unsigned one = (left | right | open) & ~two_or_more;
    const int weakness = count_on_files(pawns, one) + 4 * count_on_files(pawns, two) +
                         9 * count_on_files(pawns, three);
    return doubled_pawn_penalty * doubled + pawn_weakness_unit * weakness;
}

// The pawn terms depend on the pawns alone, which seldom move in a search:
// their value is remembered by pawn placement, with the files that hold
// pawns of each side, which the rooks' terms read. An empty slot holds the
// placement without pawns, whose value is 0.
struct pawn_memo {
    uint64_t white, black;
    int32_t score;
    uint8_t white_files, black_files;
};
constexpr int pawn_memo_bits = 12;
std::array<pawn_memo, 1 << pawn_memo_bits> pawn_memos;

void fill_pawn_memo(pawn_memo& memo, uint64_t white_pawns, uint64_t black_pawns)
{
    memo = {white_pawns, black_pawns,
            pawn_structure_penalty(black_pawns, white_pawns) - pawn_structure_penalty(white_pawns, black_pawns),
            static_cast<uint8_t>(files_of(white_pawns)), static_cast<uint8_t>(files_of(black_pawns))};
}

pawn_memo& pawn_slot(uint64_t white_pawns, uint64_t black_pawns)
{
    const uint64_t mix = (white_pawns ^ (black_pawns * 0x9E3779B97F4A7C15)) * 0xD6E8FEB86659FD93;
    return pawn_memos[mix >> (64 - pawn_memo_bits)];
}

// A rook on a file without a pawn of its own side earns the half-open
// bonus, and as much again when no enemy pawn stands there either.
static_assert(open_file_rook_bonus == 2 * half_open_file_rook_bonus);
int rook_files(uint64_t rooks, uint64_t own_open, uint64_t other_open)
{
    const uint64_t half_open = rooks & own_open;
    return half_open_file_rook_bonus * (count_few_squares(half_open) + count_few_squares(half_open & other_open));
}

}  // namespace

namespace {

// Everything after the pawn terms' slot is found.
inline int evaluate_with(int score, uint32_t key, const pawn_memo& pawns)
{
    score += pawns.score;
    const uint64_t white_open = ~file_squares[pawns.white_files], black_open = ~file_squares[pawns.black_files];
    score += rook_files(piece_squares[white_rook], white_open, black_open) -
             rook_files(piece_squares[black_rook], black_open, white_open);

    score += square_control();
    score += static_cast<int>((key ^ static_cast<uint32_t>(random_state)) % noise_span) - noise_offset;
    return score;
}

// Out of line, and finishing the evaluation itself, so that the many
// evaluations that find their slot filled keep everything in scratch
// registers.
[[gnu::noinline]] int evaluate_filling(int score, uint32_t key, pawn_memo& memo)
{
    fill_pawn_memo(memo, piece_squares[white_pawn], piece_squares[black_pawn]);
    return evaluate_with(score, key, memo);
}

}  // namespace

int evaluate_from(int score, uint32_t key)
{
    const uint64_t white_pawns = piece_squares[white_pawn], black_pawns = piece_squares[black_pawn];
    pawn_memo& memo = pawn_slot(white_pawns, black_pawns);
    if (memo.white != white_pawns || memo.black != black_pawns)
        return evaluate_filling(score, key, memo);
    return evaluate_with(score, key, memo);
}

// For the tests alone.
int evaluate(uint32_t key) { return evaluate_from(sum_board_value(), key); }
