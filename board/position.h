// The one position of the game and of the search, the move word, and
// making and taking back moves.
#pragma once

#include <array>
#include <cstdint>

// Square = file * 8 + rank: a1 = 0, a2 = 1, ..., h8 = 63.
constexpr int square_count = 64;
constexpr int file_of(int square) { return square >> 3; }
constexpr int rank_of(int square) { return square & 7; }

// Piece codes; a non-empty code is white exactly when it is below 7.
constexpr uint8_t empty_square = 0;
constexpr uint8_t white_king = 1, white_queen = 2, white_rook = 3, white_bishop = 4,
                  white_knight = 5, white_pawn = 6;
constexpr uint8_t black_king = 7, black_queen = 8, black_rook = 9, black_bishop = 10,
                  black_knight = 11, black_pawn = 12;
constexpr uint8_t black_offset = 6;  // black code = white code + 6
constexpr const char piece_letters[] = "-KQRBNPkqrbnp";
constexpr bool is_white_piece(int code) { return code != 0 && code < 7; }

// The position record: the three state bytes follow the board so that an
// undo record can name any of the 67 bytes by one location number.
struct position_record {
    uint8_t board[64];
    uint8_t castle_flags;      // 1 white short, 2 white long, 4 black short, 8 black long
    uint8_t ep_square;         // square of the pawn that may be taken en passant, 0 = none
    uint8_t irreversible_ply;  // low 8 bits of the ply of the last capture or pawn move
};
static_assert(sizeof(position_record) == 67);
constexpr int castle_flags_location = 64;
constexpr int ep_square_location = 65;
constexpr int irreversible_ply_location = 66;

// Move word: to (bits 0-5), from (6-11), special (12), promotion piece (13-14).
constexpr unsigned special_bit = 0x1000;
constexpr unsigned move_to(unsigned move) { return move & 63; }
constexpr unsigned move_from(unsigned move) { return (move >> 6) & 63; }
constexpr unsigned move_promotion(unsigned move) { return (move >> 13) & 3; }
constexpr unsigned white_short_castle = 0x1830, white_long_castle = 0x1810;
constexpr unsigned black_short_castle = 0x19F7, black_long_castle = 0x19D7;

struct move_entry {
    uint16_t move;
    uint16_t score;
};

// Room. A game is at most `game_ply_limit` plies long; a search line from
// there can go at most `max_line_plies` further (full width, check
// extensions and quiescence together; the search guards that bound).
constexpr int game_ply_limit = 1000;
constexpr int max_line_plies = 280;
constexpr int hash_history_size = game_ply_limit + max_line_plies + 8;
constexpr int max_position_moves = 328;  // more than any position can generate
constexpr int move_stack_size = (max_line_plies + 8) * max_position_moves;
constexpr int max_undo_record = 15;
constexpr int undo_game_room = game_ply_limit * max_undo_record;
constexpr int undo_stack_size = undo_game_room + (max_line_plies + 8) * max_undo_record;
constexpr uint8_t undo_record_start = 255;

extern position_record position;
inline uint8_t (&board)[64] = position.board;
extern int32_t ply;  // half-move counter; its low bit is the side to move (0 white)

extern std::array<uint8_t, 64> castle_mask;
extern std::array<uint32_t, 768> zobrist;  // index (code - 1) * 64 + square

extern std::array<move_entry, move_stack_size> move_stack;
extern int move_sp;  // next free entry of move_stack
extern std::array<uint8_t, undo_stack_size> undo_stack;
extern int undo_sp;  // next free byte of undo_stack
extern std::array<uint32_t, hash_history_size> hash_history;

// Bit s is set when square s holds a piece. Iterating over it visits the
// occupied squares in ascending order, as a scan of the board does.
inline uint64_t occupied_squares();

void make_move(unsigned move);
void unmake_move();
uint32_t compute_hash();

// The search's key: the same value as compute_hash, kept up to date by
// make_move and unmake_move instead of scanning the board at every node.
// A set-up (reset_stacks) and the root search start it from the board.
extern uint32_t board_key;  // the pieces' part, without the side to move
inline uint32_t current_key() { return board_key ^ (ply & 1 ? 0u : 1u); }
void sync_key();
// Likewise the sum of piece_square_value over the board, which the
// evaluation starts from; the evaluation tables start it afresh.
extern int32_t board_value;
int32_t sum_board_value();
void sync_board_value();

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

// Bit s is set when square s holds a white piece (codes 1 to 6).
inline uint64_t white_squares();
// Bit s is set when square s holds the piece `code`.
inline uint64_t squares_of(uint8_t code);

