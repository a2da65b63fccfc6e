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

// Castling, promotion, en passant and a double step that opens en passant.
[[gnu::noinline]] void make_special_move(unsigned move)
{
    const unsigned to = move_to(move);
    const unsigned from = move_from(move);
    uint8_t* const record = undo_stack.data() + undo_sp;
    uint8_t* top = record;
    auto push = [&top](unsigned value, unsigned location) {
        top[0] = static_cast<uint8_t>(value);
        top[1] = static_cast<uint8_t>(location);
        top += 2;
    };

    sums_before[undo_sp] = {board_key, board_value};
    *top++ = undo_record_start;
    if (position.ep_square) {
        push(position.ep_square, ep_square_location);
        position.ep_square = 0;
    }
    if (move & special_bit) {
        switch (from & 7) {
        case 0:
        case 7:
            // Castling: undo the opening of this record and let the rook's
            // move open it instead; the king's move then continues it.
            if (top != record + 1)
                position.ep_square = record[1];
            --ply;
            make_move(castling_rook_move(to));
            top = undo_stack.data() + undo_sp;
            break;
        case 1:
            if (board[from] == white_pawn) {
                push(0, ep_square_location);
                position.ep_square = static_cast<uint8_t>(to);
            } else {
                push(board[from], from);
                put_piece(static_cast<int>(from), static_cast<int>(black_queen + move_promotion(move)));
            }
            break;
        case 6:
            if (board[from] == black_pawn) {
                push(0, ep_square_location);
                position.ep_square = static_cast<uint8_t>(to);
            } else {
                push(board[from], from);
                put_piece(static_cast<int>(from), static_cast<int>(white_queen + move_promotion(move)));
            }
            break;
        case 3:
        case 4: {
            const unsigned victim = (to & 0x38) | (from & 7);
            push(board[victim], victim);
            put_piece(static_cast<int>(victim), empty_square);
            break;
        }
        default:
            break;
        }
    }
    ++ply;
    if (board[to] || board[from] == white_pawn || board[from] == black_pawn) {
        push(position.irreversible_ply, irreversible_ply_location);
        position.irreversible_ply = static_cast<uint8_t>(ply);
    }
    push(board[to], to);
    push(board[from], from);
    put_piece(static_cast<int>(to), board[from]);
    put_piece(static_cast<int>(from), empty_square);
    const unsigned mask = castle_mask[from] | castle_mask[to];
    if (position.castle_flags & mask) {
        push(position.castle_flags, castle_flags_location);
        position.castle_flags = static_cast<uint8_t>(position.castle_flags & ~mask);
    }
    undo_sp = static_cast<int>(top - undo_stack.data());
}

}  // namespace

// Most moves are plain: one piece from one square to another, perhaps
// capturing. They write the same record as the general path, with the
// sums and sets updated in one go.
void make_move(unsigned move)
{
    if (move & special_bit) {
        make_special_move(move);
        return;
    }
    const unsigned to = move_to(move);
    const unsigned from = move_from(move);
    const unsigned piece = board[from], victim = board[to];
    uint8_t* top = undo_stack.data() + undo_sp;
    sums_before[undo_sp] = {board_key, board_value};
    *top++ = undo_record_start;
    if (position.ep_square) {
        top[0] = position.ep_square;
        top[1] = ep_square_location;
        top += 2;
        position.ep_square = 0;
    }
    ++ply;
    if (victim || piece == white_pawn || piece == black_pawn) {
        top[0] = position.irreversible_ply;
        top[1] = irreversible_ply_location;
        top += 2;
        position.irreversible_ply = static_cast<uint8_t>(ply);
    }
    top[0] = static_cast<uint8_t>(victim);
    top[1] = static_cast<uint8_t>(to);
    top[2] = static_cast<uint8_t>(piece);
    top[3] = static_cast<uint8_t>(from);
    top += 4;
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
    const unsigned mask = castle_mask[from] | castle_mask[to];
    if (position.castle_flags & mask) {
        top[0] = position.castle_flags;
        top[1] = castle_flags_location;
        top += 2;
        position.castle_flags = static_cast<uint8_t>(position.castle_flags & ~mask);
    }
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
