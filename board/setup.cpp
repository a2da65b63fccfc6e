#include "board/setup.h"

#include <ctime>

#include "board/attacks.h"
#include "board/castling.h"
#include "board/position.h"
#include "board/sliders.h"
#include "board/text.h"

int32_t random_state = initial_random_state;

int32_t next_random(int32_t state)
{
    // Schrage's method keeps 16807 * s mod (2^31 - 1) within 32 bits.
    constexpr int32_t modulus = 2147483647, multiplier = 16807, q = 127773, r = 2836;
    state = multiplier * (state % q) - r * (state / q);
    if (state < 0)
        state += modulus;
    return state;
}

namespace {

int32_t fill_keys(int32_t state)
{
    for (uint32_t& key : zobrist) {
        key = 0;
        for (int byte = 0; byte < 4; ++byte) {
            state = next_random(state);
            key |= static_cast<uint32_t>(state & 0xFF) << (8 * byte);
        }
    }
    return state;
}


int code_of_letter(char c)
{
    if (knightmate && to_upper(c) == gui_stepper_letter)
        return c == gui_stepper_letter ? white_knight : black_knight;
    for (int code = 1; code <= 12; ++code)
        if (piece_letters[code] == c)
            return code;
    return 0;
}

// Reads the board field into `board`; returns the index just past it, or -1.
int read_board_field(std::string_view text, size_t start)
{
    int rank = 7, file = 0;
    size_t i = start;
    for (;;) {
        if (i >= text.size())
            return -1;
        const char c = text[i++];
        if (c == '/') {
            if (--rank < 0)
                return -1;
            file = 0;
            continue;
        }
        if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 8)
                return -1;
        } else if (const int code = code_of_letter(c)) {
            if (file > 7)
                return -1;
            board[file * 8 + rank] = static_cast<uint8_t>(code);
            ++file;
        } else {
            return -1;
        }
        if (rank == 0 && file >= 8)
            return static_cast<int>(i);
    }
}

// A board the rules can work with: one K a side, no pawn on its last rank,
// and the side that has just moved not left in check.
bool board_is_playable()
{
    int kings[2] = {0, 0};
    for (int square = 0; square < square_count; ++square) {
        const int code = board[square];
        if (code == white_king)
            ++kings[0];
        if (code == black_king)
            ++kings[1];
        if ((code == white_pawn || code == black_pawn) &&
            on_last_rank(square))
            return false;
    }
    if (kings[0] != 1 || kings[1] != 1)
        return false;
    compute_all_attacks();
    return !mover_in_check();
}

// Rights whose K or rook is not on its starting square are dropped, and an
// en-passant square that no double step can have made.
void drop_impossible_rights()
{
    for (const castling& c : castlings) {
        const bool white = c.king_from == e1;
        if (board[c.king_from] != (white ? white_king : black_king) ||
            board[c.rook_from] != (white ? white_rook : black_rook))
            position.castle_flags = static_cast<uint8_t>(position.castle_flags & ~c.right);
    }

    const int ep = position.ep_square;
    if (!ep)
        return;
    const bool white_to_move = !(ply & 1);
    const int pawn = white_to_move ? black_pawn : white_pawn;
    const int behind = white_to_move ? 1 : -1;  // towards the pawn's starting rank
    if (board[ep] != pawn || board[ep + behind] || board[ep + 2 * behind])
        position.ep_square = 0;
}

}  // namespace

void prepare_tables(int32_t seed)
{
    random_state = fill_keys(seed);
    write_step_tables();
    castle_mask = castle_rights_cleared;
}

void prepare_start_up()
{
    fill_slider_tables();
    // The same tables and position as "new", but the generator keeps its
    // initial state, so the first "new" still draws the same keys.
    const int32_t initial_state = random_state;
    prepare_tables(random_state);
    random_state = initial_state;
    read_fen(start_fen);
}

void set_up_new_game()
{
    prepare_tables(random_state);
    read_fen(start_fen);
}

void reseed_random() { random_state = static_cast<int32_t>(static_cast<uint32_t>(std::time(nullptr))); }

bool read_fen(std::string_view text)
{
    const position_record saved_position = position;
    const int32_t saved_ply = ply;
    auto refuse = [&] {
        position = saved_position;
        ply = saved_ply;
        sync_piece_squares();
        return false;
    };

    size_t i = 0;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    position = position_record{};
    const int field_end = read_board_field(text, i);
    if (field_end < 0)
        return refuse();
    i = static_cast<size_t>(field_end);

    // One separator is assumed before the side letter.
    ply = (i + 1 < text.size() && text[i + 1] == 'b') ? 1 : 0;
    position.irreversible_ply = static_cast<uint8_t>(ply);
    for (i += 2; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case 'K': position.castle_flags |= 1; break;
        case 'Q': position.castle_flags |= 2; break;
        case 'k': position.castle_flags |= 4; break;
        case 'q': position.castle_flags |= 8; break;
        default:
            if (c >= 'a' && c <= 'h')
                position.ep_square = static_cast<uint8_t>((c - 'a') * 8 + ((ply & 1) ? 3 : 4));
            break;
        }
    }
    if (!board_is_playable())
        return refuse();
    drop_impossible_rights();
    reset_stacks();
    return true;
}

void reset_stacks()
{
    move_sp = 0;
    undo_sp = 0;
    sync_piece_squares();
    sync_key();
    sync_board_value();
    hash_history[ply] = compute_hash();
}
