// The one position of the game and of the search, the move word, and
// making and taking back moves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "board/codegen.h"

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
constexpr int code_count = 13;  // the empty square and the twelve pieces
constexpr bool is_white_piece(int code) { return code != 0 && code < 7; }

// The position record: the board, then the three state bytes and a zero,
// which a move reads, changes and writes as one word, and which an undo
// record copies in one go.
struct position_record {
    uint8_t board[64];
    uint8_t castle_flags;      // 1 white short, 2 white long, 4 black short, 8 black long
    uint8_t ep_square;         // square of the pawn that may be taken en passant, 0 = none
    uint8_t irreversible_ply;  // low 8 bits of the ply of the last capture or pawn move
    uint8_t zero;              // always 0
};
static_assert(sizeof(position_record) == 68);

// Move word: to (bits 0-5), from (6-11), special (12), promotion piece (13-14).
constexpr unsigned special_bit = 0x1000;
constexpr unsigned move_to(unsigned move) { return move & 63; }
constexpr unsigned move_from(unsigned move) { return (move >> 6) & 63; }
constexpr unsigned move_promotion(unsigned move) { return (move >> 13) & 3; }

struct move_entry {
    uint16_t move;
    uint16_t score;
};
// Generation writes an entry and the move order reads it as one 32-bit
// word, the score in its high half: the layout of a little-endian machine.
static_assert(sizeof(move_entry) == 4 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

// Room. A game is at most `game_ply_limit` plies long; a search line from
// there can go at most `max_line_plies` further (full width, check
// extensions and quiescence together; the search guards that bound).
constexpr int game_ply_limit = 1000;
constexpr int max_line_plies = 280;
constexpr int max_quiescence_plies = 64;  // captures, promotions and castlings run out sooner
constexpr int hash_history_size = game_ply_limit + max_line_plies + 8;
constexpr int max_position_moves = 328;  // more than any position can generate
constexpr int move_stack_size = (max_line_plies + 8) * max_position_moves;
// One record per move made, of everything the move changes, so that
// taking it back copies instead of replaying: the sums and the state bytes
// before it, the two squares' codes, and for a special move the squares
// besides (the rook's two, the pawn taken en passant).
struct undo_record {
    uint32_t key;   // board_key before the move, and
    int32_t value;  // board_value: board_sums as it was
    uint8_t from, to;
    uint8_t piece, victim;  // what stood on from and on to; a promotion's pawn
    uint8_t state[3];       // castle_flags, ep_square, irreversible_ply, copied with kind as one word
    // 0 when the moved piece stands on `to` and nothing else changed on
    // the board (a double step too); else 1 + the number of extra squares:
    // 1 a promotion, 2 an en-passant capture, 3 a castling.
    uint8_t kind;
    uint8_t extra_square[2], extra_code[2];
};
static_assert(sizeof(undo_record) == 20 && offsetof(undo_record, value) == offsetof(undo_record, key) + 4);
constexpr int undo_game_room = game_ply_limit;
constexpr int undo_stack_size = undo_game_room + max_line_plies + 8;

// The rules in force: 0 normal chess, 1 knightmate, where the K jumps like
// a knight and the N steps like a king. Set by set_variant (board/variant.h)
// with the rules record that attacks and generation read.
extern int32_t knightmate;
// A GUI writes knightmate's king-stepping piece (the N) as M; readers take
// M and m for N and n in knightmate only.
constexpr char gui_stepper_letter = 'M';

extern position_record position;
inline uint8_t (&board)[64] = position.board;
extern int32_t ply;  // half-move counter; its low bit is the side to move (0 white)

extern std::array<uint8_t, 64> castle_mask;
extern std::array<uint32_t, 768> zobrist;  // index (code - 1) * 64 + square

extern std::array<move_entry, move_stack_size> move_stack;
extern int move_sp;  // next free entry of move_stack
extern std::array<undo_record, undo_stack_size> undo_stack;
extern int undo_sp;  // next free record of undo_stack
extern std::array<uint32_t, hash_history_size> hash_history;

TOVELIN_HOT_INLINE void make_move(unsigned move);
void unmake_move();
uint32_t compute_hash();

// A move of the game itself, as the prompt's and the computer's moves are:
// whether the game has room for one more, and making it with its key kept
// for the repetition scan.
inline bool game_has_room() { return ply < game_ply_limit && undo_sp < undo_game_room; }
void make_game_move(unsigned move);

constexpr bool on_last_rank(int square) { return rank_of(square) == 0 || rank_of(square) == 7; }
// Whether `move`, a move of the side to move, is a promotion.
inline bool is_promotion(unsigned move)
{
    const int code = board[move_from(move)];
    return (move & special_bit) && (code == white_pawn || code == black_pawn) &&
           on_last_rank(static_cast<int>(move_to(move)));
}

// The search's key: the same value as compute_hash, kept up to date by
// make_move and unmake_move instead of scanning the board at every node.
// A set-up (reset_stacks) and the root search start it from the board.
// The key and the value (below) side by side, so that a move's record
// takes both in one copy and its taking back restores both in one.
struct key_and_value {
    uint32_t key;
    int32_t value;
};
extern key_and_value board_sums;
inline uint32_t& board_key = board_sums.key;  // the pieces' part, without the side to move
inline uint32_t current_key() { return board_key ^ (ply & 1 ? 0u : 1u); }
void sync_key();
// Likewise the sum of piece_square_value over the board, which the
// evaluation starts from; the evaluation tables start it afresh.
// The values of each code (index code - 1) on each square: the search
// fills them at its root, the board only sums them.
extern std::array<std::array<int32_t, 64>, 12> piece_square_value;
inline int32_t& board_value = board_sums.value;
int32_t sum_board_value();
void sync_board_value();

// Where each code stands, entry 0 holding the empty squares: kept by
// make_move and unmake_move, so that attacks and generation read sets
// instead of scanning the board. Whatever writes the board directly starts
// them afresh (set-up, compute_all_attacks).
extern std::array<uint64_t, code_count> piece_squares;
void sync_piece_squares();
inline uint64_t occupied_set() { return ~piece_squares[empty_square]; }
// The six codes of one side: white_king + offset to white_pawn + offset.
inline uint64_t side_set(int offset)
{
    const uint64_t* const sets = piece_squares.data() + offset;
    return sets[white_king] | sets[white_queen] | sets[white_rook] | sets[white_bishop] |
           sets[white_knight] | sets[white_pawn];
}
