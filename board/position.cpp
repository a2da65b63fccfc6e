#include "board/position.h"

#include "board/castling.h"
#include "board/scan.h"

position_record position;
int32_t ply;
std::array<uint8_t, 64> castle_mask;
std::array<uint32_t, 768> zobrist;
std::array<move_entry, move_stack_size> move_stack;
int move_sp;
std::array<uint8_t, undo_stack_size> undo_stack;
int undo_sp;
std::array<uint32_t, hash_history_size> hash_history;
uint32_t board_key;
std::array<std::array<int32_t, 64>, 12> piece_square_value;
int32_t board_value;
std::array<uint64_t, code_count> piece_squares;

namespace {

uint8_t* position_bytes() { return reinterpret_cast<uint8_t*>(&position); }

// The board key and value before each move, by the undo byte that opens
// its record.
struct board_sums {
    uint32_t key;
    int32_t value;
};
std::array<board_sums, undo_stack_size> sums_before;

// Copies of the keys and the square values with a row of zeros for the
// empty square, so that a move updates both sums without a test; each
// key beside its value, so that one address reaches both.
struct square_sum {
    uint32_t key;
    int32_t value;
};
std::array<std::array<square_sum, square_count>, code_count> square_sums;

inline void put_piece(int square, int code)
{
    const int old = board[square];
    board_key ^= square_sums[old][square].key ^ square_sums[code][square].key;
    board_value += square_sums[code][square].value - square_sums[old][square].value;
    const uint64_t bit = uint64_t{1} << square;
    piece_squares[old] ^= bit;
    piece_squares[code] ^= bit;
    board[square] = static_cast<uint8_t>(code);
}

// The undo record of a move: the opening byte, then the old value and the
// location of every byte the move changes, which unmake_move writes back
// from the top down.
inline void push_undo(uint8_t*& top, unsigned value, unsigned location)
{
    top[0] = static_cast<uint8_t>(value);
    top[1] = static_cast<uint8_t>(location);
    top += 2;
}

// Every move's record opens with the sums before it, and every move ends
// the en-passant right of the one before.
inline uint8_t* open_undo_record()
{
    sums_before[undo_sp] = {board_key, board_value};
    uint8_t* top = undo_stack.data() + undo_sp;
    *top++ = undo_record_start;
    if (position.ep_square) {
        push_undo(top, position.ep_square, ep_square_location);
        position.ep_square = 0;
    }
    return top;
}

// The rights that a move from or to these squares takes away.
inline void clear_castle_rights(uint8_t*& top, unsigned from, unsigned to)
{
    const unsigned mask = castle_mask[from] | castle_mask[to];
    if (position.castle_flags & mask) {
        push_undo(top, position.castle_flags, castle_flags_location);
        position.castle_flags = static_cast<uint8_t>(position.castle_flags & ~mask);
    }
}

// What a castling, a promotion, an en-passant capture or a double step does
// besides moving its piece: the rook's plain move (its record and its rights
// before the king's), the pawn turned into its new piece where it stands,
// the pawn taken, the new en-passant right.
// It hands back the record's new top, so that the plain path keeps its own
// in a register.
[[gnu::noinline]] uint8_t* make_special_part(unsigned move, uint8_t* top)
{
    const int to = static_cast<int>(move_to(move)), from = static_cast<int>(move_from(move));
    const int piece = board[from];
    if (piece == white_king || piece == black_king) {
        const unsigned rook_move = castling_rook_move(static_cast<unsigned>(to));
        const int rook_from = static_cast<int>(move_from(rook_move)), rook_to = static_cast<int>(move_to(rook_move));
        push_undo(top, board[rook_to], static_cast<unsigned>(rook_to));
        push_undo(top, board[rook_from], static_cast<unsigned>(rook_from));
        put_piece(rook_to, board[rook_from]);
        put_piece(rook_from, empty_square);
        clear_castle_rights(top, static_cast<unsigned>(rook_from), static_cast<unsigned>(rook_to));
    } else if (on_last_rank(to)) {
        // The new piece is of the pawn's colour: queen to knight, by the move's field.
        push_undo(top, static_cast<unsigned>(piece), static_cast<unsigned>(from));
        put_piece(from, piece - white_pawn + white_queen + static_cast<int>(move_promotion(move)));
    } else if (file_of(to) != file_of(from)) {
        const int victim = square_at(file_of(to), rank_of(from));
        push_undo(top, board[victim], static_cast<unsigned>(victim));
        put_piece(victim, empty_square);
    } else {
        push_undo(top, 0, ep_square_location);
        position.ep_square = static_cast<uint8_t>(to);
    }
    return top;
}

}  // namespace

// One piece from one square to another, perhaps capturing, with the sums
// and sets updated in one go: every move, after its special part if any.
void make_move(unsigned move)
{
    const unsigned to = move_to(move);
    const unsigned from = move_from(move);
    uint8_t* top = open_undo_record();
    if (move & special_bit)
        top = make_special_part(move, top);
    const unsigned piece = board[from], victim = board[to];
    ++ply;
    // A promoted pawn has become its piece by now, so a promotion that
    // captures nothing leaves the irreversible ply where it was.
    if (victim || piece == white_pawn || piece == black_pawn) {
        push_undo(top, position.irreversible_ply, irreversible_ply_location);
        position.irreversible_ply = static_cast<uint8_t>(ply);
    }
    push_undo(top, victim, to);
    push_undo(top, piece, from);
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
    clear_castle_rights(top, from, to);
    undo_sp = static_cast<int>(top - undo_stack.data());
}

void unmake_move()
{
    uint8_t* const bytes = position_bytes();
    const uint8_t* top = undo_stack.data() + undo_sp;
    // Location bytes are below 128; the record's opening 255 reads as -1.
    while (static_cast<int8_t>(top[-1]) >= 0) {
        top -= 2;
        const unsigned location = top[1];
        if (location < square_count) {
            const uint64_t bit = uint64_t{1} << location;
            piece_squares[bytes[location]] ^= bit;
            piece_squares[top[0]] ^= bit;
        }
        bytes[location] = top[0];
    }
    undo_sp = static_cast<int>(top - undo_stack.data()) - 1;
    board_key = sums_before[undo_sp].key;
    board_value = sums_before[undo_sp].value;
    --ply;
}

void make_game_move(unsigned move)
{
    make_move(move);
    hash_history[ply] = compute_hash();
}

uint32_t compute_hash()
{
    uint32_t key = 0;
    for (uint64_t pieces = occupied_squares(); pieces; pieces &= pieces - 1) {
        const int square = lowest_square(pieces);
        key ^= zobrist[(board[square] - 1) * 64 + square];
    }
    if (!(ply & 1))
        key ^= 1;
    return key;
}

void sync_key()
{
    for (int code = 1; code <= 12; ++code)
        for (int square = 0; square < square_count; ++square)
            square_sums[code][square].key = zobrist[(code - 1) * 64 + square];
    board_key = compute_hash() ^ (ply & 1 ? 0u : 1u);
}

int32_t sum_board_value()
{
    int32_t value = 0;
    for (uint64_t pieces = occupied_squares(); pieces; pieces &= pieces - 1) {
        const int square = lowest_square(pieces);
        value += piece_square_value[board[square] - 1][square];
    }
    return value;
}

void sync_board_value()
{
    for (int code = 1; code <= 12; ++code)
        for (int square = 0; square < square_count; ++square)
            square_sums[code][square].value = piece_square_value[code - 1][square];
    board_value = sum_board_value();
}

void sync_piece_squares()
{
    piece_squares.fill(0);
    for (int square = 0; square < square_count; ++square)
        piece_squares[board[square]] |= uint64_t{1} << square;
}
