// The one position of the game and of the search, the move word, and
// making and taking back moves.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// Making and taking back a move, in line where the search and perft call
// them: a call would save and restore registers for the few moves that
// take the special path, which stays out of line.
// Copies of the keys and the square values with a row of zeros for the
// empty square, so that a move updates both sums without a test; each
// key beside its value, so that one address reaches both.
struct square_sum {
    uint32_t key;
    int32_t value;
};
extern std::array<std::array<square_sum, square_count>, code_count> square_sums;

namespace detail {

// The four state bytes as one word, in the machine's byte order; the
// masks below are built the same way.
struct state_bytes {
    uint8_t castle_flags, ep_square, irreversible_ply, zero;
};
constexpr uint32_t state_word(state_bytes bytes) { return std::bit_cast<uint32_t>(bytes); }
inline uint8_t* state_bytes_of(position_record& record)
{
    return reinterpret_cast<uint8_t*>(&record) + offsetof(position_record, castle_flags);
}
inline uint32_t read_state()
{
    uint32_t word;
    std::memcpy(&word, state_bytes_of(position), sizeof word);
    return word;
}
inline void write_state(uint32_t word) { std::memcpy(state_bytes_of(position), &word, sizeof word); }
static_assert(offsetof(position_record, zero) == offsetof(position_record, castle_flags) + 3);

// What a move from or to a square keeps of the state: the rights that
// square does not clear, no en-passant square, the irreversible ply. And
// by the codes of its mover and of what it takes, whether it resets the
// irreversible ply: a pawn's move, a capture.
struct state_masks {
    uint32_t kept[64];
    uint32_t reset_by_mover[code_count], reset_by_victim[code_count];
};
extern const state_masks state_tables;
constexpr uint32_t irreversible_unit = state_word({0, 0, 1, 0});

// The record's opening: the sums and state before the move, its squares'
// codes, and kind 0 (the state word's zero).
inline undo_record& open_record(unsigned from, unsigned to, unsigned piece, unsigned victim, uint32_t state)
{
    undo_record& record = undo_stack[undo_sp++];
    std::memcpy(reinterpret_cast<uint8_t*>(&record) + offsetof(undo_record, key), &board_sums, sizeof board_sums);
    std::memcpy(reinterpret_cast<uint8_t*>(&record) + offsetof(undo_record, state), &state, sizeof state);
    record.from = static_cast<uint8_t>(from);
    record.to = static_cast<uint8_t>(to);
    record.piece = static_cast<uint8_t>(piece);
    record.victim = static_cast<uint8_t>(victim);
    return record;
}

// One piece from one square to another, perhaps capturing, with the sums,
// sets and state updated in one go: every move, after its special part if
// any, from the state word before it. Every move ends the en-passant right
// of the one before.
inline void move_piece(unsigned from, unsigned to, unsigned piece, unsigned victim, uint32_t state)
{
    const unsigned now = static_cast<unsigned>(++ply);
    // A promoted pawn has become its piece by now, so a promotion that
    // captures nothing leaves the irreversible ply where it was. By mask,
    // not by branch: captures and pawn moves come mixed with the others,
    // and a branch on them is guessed wrong often.
    const uint32_t reset = state_tables.reset_by_mover[piece] | state_tables.reset_by_victim[victim];
    state &= state_tables.kept[from] & state_tables.kept[to];
    write_state(state ^ ((state ^ now * irreversible_unit) & reset));
    const square_sum &leaving = square_sums[piece][from], &arriving = square_sums[piece][to],
                     &taken = square_sums[victim][to];
    board_key ^= leaving.key ^ arriving.key ^ taken.key;
    board_value += arriving.value - leaving.value - taken.value;
    const uint64_t from_bit = uint64_t{1} << from, to_bit = uint64_t{1} << to;
    piece_squares[victim] ^= to_bit;
    piece_squares[empty_square] ^= from_bit;
    piece_squares[piece] ^= from_bit | to_bit;
    board[to] = static_cast<uint8_t>(piece);
    board[from] = empty_square;
}

// Castlings, promotions, en-passant captures and the double steps that
// allow one: the record's kind tells unmake_move to take the same path.
[[gnu::noinline]] void make_special_move(unsigned move);
[[gnu::noinline]] void unmake_special_part(const undo_record& record);

}  // namespace detail

inline void make_move(unsigned move)
{
    if (move & special_bit) {
        detail::make_special_move(move);
        return;
    }
    const unsigned to = move_to(move), from = move_from(move);
    const unsigned piece = board[from], victim = board[to];
    const uint32_t state = detail::read_state();
    detail::open_record(from, to, piece, victim, state);
    detail::move_piece(from, to, piece, victim, state);
}

inline void unmake_move()
{
    const undo_record& record = undo_stack[--undo_sp];
    if (record.kind) {
        detail::unmake_special_part(record);
    } else {
        const unsigned from = record.from, to = record.to, piece = record.piece, victim = record.victim;
        const uint64_t from_bit = uint64_t{1} << from, to_bit = uint64_t{1} << to;
        piece_squares[victim] ^= to_bit;
        piece_squares[empty_square] ^= from_bit;
        piece_squares[piece] ^= from_bit | to_bit;
        board[to] = static_cast<uint8_t>(victim);
        board[from] = static_cast<uint8_t>(piece);
    }
    // Kind 0 or not, the zero byte stays 0.
    uint32_t state;
    std::memcpy(&state, reinterpret_cast<const uint8_t*>(&record) + offsetof(undo_record, state), sizeof state);
    detail::write_state(state & ~detail::state_word({0, 0, 0, 0xFF}));
    std::memcpy(&board_sums, reinterpret_cast<const uint8_t*>(&record) + offsetof(undo_record, key), sizeof board_sums);
    --ply;
}
