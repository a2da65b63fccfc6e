#include "board/position.h"

#include <cstddef>
#include <cstring>

#include "board/attacks.h"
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

namespace {

// Copies of the keys and the square values with a row of zeros for the
// empty square, so that a move updates both sums without a test; each
// key beside its value, so that one address reaches both.
struct square_sum {
    uint32_t key;
    int32_t value;
};
std::array<std::array<square_sum, square_count>, code_count> square_sums;

// The four state bytes as one word, as they lie in memory on the
// little-endian machines the engine runs on; the masks below are built the
// same way.
struct state_bytes {
    uint8_t castle_flags, ep_square, irreversible_ply, zero;
};
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
constexpr uint32_t state_word(state_bytes bytes)
{
    return uint32_t{bytes.castle_flags} | uint32_t{bytes.ep_square} << 8 | uint32_t{bytes.irreversible_ply} << 16 |
           uint32_t{bytes.zero} << 24;
}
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
constexpr state_masks make_state_masks()
{
    state_masks masks{};
    for (int square = 0; square < square_count; ++square)
        masks.kept[square] = state_word({static_cast<uint8_t>(~castle_rights_cleared[square]), 0, 0xFF, 0xFF});
    constexpr uint32_t irreversible_byte = state_word({0, 0, 0xFF, 0});
    masks.reset_by_mover[white_pawn] = masks.reset_by_mover[black_pawn] = irreversible_byte;
    for (int code = 1; code < code_count; ++code)
        masks.reset_by_victim[code] = irreversible_byte;
    return masks;
}
constexpr state_masks state_tables = make_state_masks();
constexpr uint32_t irreversible_unit = state_word({0, 0, 1, 0});

// The record's opening: the sums and state before the move, its squares'
// codes, and kind 0 (the state word's zero).
inline undo_record& open_record(unsigned from, unsigned to, unsigned piece, unsigned victim, uint32_t state)
{
    undo_record& record = element_base(undo_stack[undo_sp++]);
    std::memcpy(reinterpret_cast<uint8_t*>(&record) + offsetof(undo_record, key), &board_sums, sizeof board_sums);
    std::memcpy(reinterpret_cast<uint8_t*>(&record) + offsetof(undo_record, state), &state, sizeof state);
    record.from = static_cast<uint8_t>(from);
    record.to = static_cast<uint8_t>(to);
    record.piece = static_cast<uint8_t>(piece);
    record.victim = static_cast<uint8_t>(victim);
    attack_stack[static_cast<size_t>(undo_sp)].counted = false;  // a new position at this level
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
    const square_sum &leaving = element_base(square_sums[piece][from]),
                     &arriving = element_base(square_sums[piece][to]), &taken = element_base(square_sums[victim][to]);
    board_key ^= leaving.key ^ arriving.key ^ taken.key;
    board_value += arriving.value - leaving.value - taken.value;
    const uint64_t from_bit = uint64_t{1} << from, to_bit = uint64_t{1} << to;
    piece_squares[victim] ^= to_bit;
    piece_squares[empty_square] ^= from_bit;
    piece_squares[piece] ^= from_bit | to_bit;
    board[to] = static_cast<uint8_t>(piece);
    board[from] = empty_square;
}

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

// Taking back what make_special_move did on the board.
[[gnu::noinline]] void unmake_special_part(const undo_record& record)
{
    restore_square(record.to, record.victim);
    restore_square(record.from, record.piece);
    for (int i = record.kind - 2; i >= 0; --i)
        restore_square(record.extra_square[i], record.extra_code[i]);
}

// Castlings, promotions, en-passant captures and the double steps that
// allow one; apart, so that the plain moves' path saves no registers for
// them. The record's kind tells unmake_move to take the same path (a
// double step's is 0).
[[gnu::noinline]] void make_special_move(unsigned move)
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

}  // namespace

TOVELIN_HOT_INLINE void make_move(unsigned move)
{
    if (move & special_bit) {
        make_special_move(move);
        return;
    }
    const unsigned to = move_to(move), from = move_from(move);
    const unsigned piece = board[from], victim = board[to];
    const uint32_t state = read_state();
    open_record(from, to, piece, victim, state);
    move_piece(from, to, piece, victim, state);
}

void unmake_move()
{
    const undo_record& record = element_base(undo_stack[--undo_sp]);
    if (record.kind) {
        unmake_special_part(record);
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
    write_state(state & ~state_word({0, 0, 0, 0xFF}));
    std::memcpy(&board_sums, reinterpret_cast<const uint8_t*>(&record) + offsetof(undo_record, key), sizeof board_sums);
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
    current_attacks().counted = false;  // the board may have changed under them
    piece_squares.fill(0);
    for (int square = 0; square < square_count; ++square)
        piece_squares[board[square]] |= uint64_t{1} << square;
}
