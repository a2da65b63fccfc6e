#include "board/position.h"

#include "board/castling.h"
#include "board/scan.h"

position_record position;
int32_t ply;
std::array<uint8_t, 64> castle_mask;
std::array<uint32_t, 768> zobrist;
std::array<move_entry, move_stack_size> move_stack;
int move_sp;
std::array<undo_record, undo_stack_size> undo_stack;
int undo_sp;
std::array<uint32_t, hash_history_size> hash_history;
key_and_value board_sums;
std::array<std::array<int32_t, 64>, 12> piece_square_value;
std::array<uint64_t, code_count> piece_squares;
std::array<std::array<square_sum, square_count>, code_count> square_sums;

namespace {

// A square's code replaced, the sums and sets with it.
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

// The same when taking back, where the record restores the sums.
inline void restore_square(int square, int code)
{
    const uint64_t bit = uint64_t{1} << square;
    piece_squares[board[square]] ^= bit;
    piece_squares[code] ^= bit;
    board[square] = static_cast<uint8_t>(code);
}

inline void record_extra(undo_record& record, int square)
{
    const int i = record.kind - 1;
    record.extra_square[i] = static_cast<uint8_t>(square);
    record.extra_code[i] = board[square];
    ++record.kind;
}

// What a castling, a promotion or an en-passant capture does besides moving
// its piece: the rook's plain move and the rights it takes, the pawn turned
// into its new piece where it stands, the pawn taken. A double step does
// nothing here; its en-passant right comes after the move.
inline void make_special_part(unsigned move, undo_record& record)
{
    const int to = static_cast<int>(move_to(move)), from = static_cast<int>(move_from(move));
    const int piece = board[from];
    if (piece == white_king || piece == black_king) {
        const unsigned rook_move = castling_rook_move(static_cast<unsigned>(to));
        const int rook_from = static_cast<int>(move_from(rook_move)), rook_to = static_cast<int>(move_to(rook_move));
        record.kind = 1;
        record_extra(record, rook_to);
        record_extra(record, rook_from);
        put_piece(rook_to, board[rook_from]);
        put_piece(rook_from, empty_square);
        position.castle_flags = static_cast<uint8_t>(position.castle_flags & ~(castle_mask[rook_from] | castle_mask[rook_to]));
    } else if (on_last_rank(to)) {
        // The new piece is of the pawn's colour: queen to knight, by the move's field.
        record.kind = 1;
        put_piece(from, piece - white_pawn + white_queen + static_cast<int>(move_promotion(move)));
    } else if (file_of(to) != file_of(from)) {
        const int victim = square_at(file_of(to), rank_of(from));
        record.kind = 1;
        record_extra(record, victim);
        put_piece(victim, empty_square);
    }
}

constexpr detail::state_masks make_state_masks()
{
    detail::state_masks masks{};
    for (int square = 0; square < square_count; ++square)
        masks.kept[square] = detail::state_word({static_cast<uint8_t>(~castle_rights_cleared[square]), 0, 0xFF, 0xFF});
    constexpr uint32_t irreversible_byte = detail::state_word({0, 0, 0xFF, 0});
    masks.reset_by_mover[white_pawn] = masks.reset_by_mover[black_pawn] = irreversible_byte;
    for (int code = 1; code < code_count; ++code)
        masks.reset_by_victim[code] = irreversible_byte;
    return masks;
}

}  // namespace

constinit const detail::state_masks detail::state_tables = make_state_masks();

void detail::unmake_special_part(const undo_record& record)
{
    restore_square(record.to, record.victim);
    restore_square(record.from, record.piece);
    for (int i = record.kind - 2; i >= 0; --i)
        restore_square(record.extra_square[i], record.extra_code[i]);
}

void detail::make_special_move(unsigned move)
{
    const unsigned to = move_to(move), from = move_from(move);
    const unsigned victim = board[to];
    undo_record& record = open_record(from, to, board[from], victim, read_state());
    make_special_part(move, record);
    const unsigned piece = board[from];  // a promotion's new piece by now
    move_piece(from, to, piece, victim, read_state());
    if (record.kind == 0)
        position.ep_square = static_cast<uint8_t>(to);  // a double step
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
