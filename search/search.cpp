#include "search/search.h"

#include <cstdlib>
#include <cstring>

#include "board/attacks.h"
#include "board/move_order.h"
#include "board/movegen.h"
#include "board/position.h"
#include "notation/book.h"

std::array<uint16_t, pv_size> pv_buffer;
int pv_top;
int64_t nodes;

namespace {

constexpr uint16_t history_limit = 511;
constexpr int history_shift = 4;
// Beyond this ply the full-width search hands over to quiescence, so no line
// can outgrow hash_history, move_stack or undo_stack.
constexpr int full_width_ply_limit = game_ply_limit + max_line_plies - max_quiescence_plies;

void add_history(unsigned move, int depth)
{
    uint16_t& counter = history[move & 4095];
    counter = static_cast<uint16_t>(counter + depth * depth);
    if (counter > history_limit)
        for (uint16_t& entry : history)
            entry = static_cast<uint16_t>(entry >> history_shift);
}

// The self-checks of a checking build: what make/unmake and the attack
// updates keep matches the board.
inline void check_kept_state([[maybe_unused]] uint32_t key)
{
#ifdef TOVELIN_CHECKS
    if (!attack_sets_current(true))
        std::abort();
    const std::array<uint64_t, code_count> kept_sets = piece_squares;
    sync_piece_squares();
    compute_attack_counts();  // they stay counted for the children
    if (key != compute_hash() || kept_sets != piece_squares)
        std::abort();
#endif
}

bool is_third_occurrence(uint32_t key)
{
    int occurrences = 0;
    for (int earlier = ply - 4; earlier >= position.irreversible_ply; earlier -= 2)
        if (hash_history[earlier] == key && ++occurrences == 2)
            return true;
    return false;
}

// Narrows the window by a stored bound deep enough for this node, and takes
// the stored move as the hint; true when the window closes, at the stored
// score.
inline bool probe_closes_window(const tt_entry& slot, uint32_t key, int depth, int& alpha, int& beta,
                                unsigned& hint)
{
    if (slot.check != (key & 0xFFFF))
        return false;
    if (slot.depth >= depth) {
        if (slot.bound >= 0 && slot.score > alpha)
            alpha = slot.score;
        if (slot.bound <= 0 && slot.score < beta)
            beta = slot.score;
        if (alpha >= beta)
            return true;
    }
    hint = slot.move & 4095;
    return false;
}

inline void store_result(tt_entry& slot, uint32_t key, unsigned best_move, int result, int depth,
                         int entry_alpha, int entry_beta)
{
    slot.check = static_cast<uint16_t>(key);
    slot.move = static_cast<uint16_t>(best_move);
    slot.score = static_cast<int16_t>(result);
    slot.depth = static_cast<int8_t>(depth);
    slot.bound = static_cast<int8_t>((result > entry_alpha) - (result < entry_beta));
}

}  // namespace

void clear_trans_table()
{
    // Slots are the keys' upper 16 bits, so the rest of the region is never
    // read as a table.
    std::memset(shared_region, 0, sizeof(tt_entry) * tt_slots);
}

void clear_search_memory()
{
    end_book();
    clear_trans_table();
    history.fill(0);
}

void append_to_pv(unsigned move)
{
    if (pv_top < pv_size)  // a longer line is cut, never written past the end
        pv_buffer[pv_top++] = static_cast<uint16_t>(move);
}

int search(int depth, int alpha, int beta)
{
    if (++nodes >= next_clock_reading && out_of_time())
        return 0;
    const int entry_alpha = alpha, entry_beta = beta;
    const bool open_window = alpha < beta - 1;
    if (open_window)
        pv_top = 0;

    const uint32_t key = current_key();
    check_kept_state(key);
    hash_history[ply] = key;

    // Step 1. A third occurrence of the position is a draw.
    if (is_third_occurrence(key))
        return 0;

    // Step 2. Probe; while the book holds the region there is no table.
    tt_entry* const slot = book_size ? nullptr : &tt_slot(key);
    unsigned hint = 0;
    if (slot && probe_closes_window(*slot, key, depth, alpha, beta, hint))
        return slot->score;

    // Step 3. The moves in order, the table's move first.
    const bool in_check = side_to_move_in_check();
    const int child_depth = ply + 1 >= full_width_ply_limit ? 0 : in_check ? depth : depth - 1;
    move_picker picker = start_picking(hint, child_depth == 0);

    // Step 4. Search every legal move; checks are not counted against depth.
    int best = -infinite_score;
    unsigned best_move = 0;
    // Searches the move just made and takes it back; true on a cutoff.
    auto cuts_off = [&](unsigned made) {
        int value = child_depth > 0 ? -search(child_depth, -beta, -alpha) : -quiesce(-beta, -alpha);
        if (value < -mate_threshold)
            ++value;  // one ply further from the mate
        unmake_move();
        if (search_stopped)
            return true;
        if (value > best) {
            best = value;
            best_move = made;
            if (value > alpha) {
                alpha = value;
                if (value >= beta)
                    return true;
            }
        }
        return false;
    };
    // A child that searches full width probes the table first.
    const auto fetch_child_slot = [child_depth] {
        if (child_depth > 0)
            __builtin_prefetch(&tt_slot(current_key()));
    };
    bool cut = false;
    if (picker.first_capture) {
        cut = make_if_legal(picker.first_capture, fetch_child_slot) && cuts_off(picker.first_capture);
        if (!cut)
            make_rest_of_list(picker);
    }
    unsigned move;
    while (!cut && make_next_move(picker.mark, picker.picked, move, fetch_child_slot))
        cut = cuts_off(move);
    move_sp = picker.mark;
    if (search_stopped)
        return 0;  // nothing of an unfinished node is kept
    int result = best;
    if (best == -infinite_score) {
        result = in_check ? mated_score : 0;
        best_move = 0;
    }

    // Step 5. History, table store and the line of moves.
    add_history(best_move, depth);
    if (slot)
        store_result(*slot, key, best_move, result, depth, entry_alpha, entry_beta);
    if (open_window && best_move)
        append_to_pv(best_move);
    return result;
}
