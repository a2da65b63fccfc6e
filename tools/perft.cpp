// tovelin-perft [--knightmate] DEPTH FEN: counts the leaves of the legal
// move tree with the engine's own generator and legality test, per root move.
// Flags may stand anywhere; the FEN is one argument or several words. Bad
// arguments and a FEN the board refuses get one line on standard error and
// exit status 2.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/attacks.h"
#include "board/move_order.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/setup.h"
#include "board/variant.h"

namespace {

// The root moves in coordinate form, promotions as e7e8=Q: the board's own
// words, so that perft needs nothing above the board.
void print_root_move(unsigned move)
{
    const unsigned from = move_from(move), to = move_to(move);
    const bool promotes = (move & special_bit) && (board[from] == white_pawn || board[from] == black_pawn) &&
                          (rank_of(static_cast<int>(to)) == 0 || rank_of(static_cast<int>(to)) == 7);
    std::printf("%c%c%c%c", 'a' + file_of(static_cast<int>(from)), '1' + rank_of(static_cast<int>(from)),
                'a' + file_of(static_cast<int>(to)), '1' + rank_of(static_cast<int>(to)));
    if (promotes)
        std::printf("=%c", "QRBN"[move_promotion(move)]);
}

// The attack tables describe the current position on entry, as far as
// generation reads them. The list is walked by a local index and dropped
// at the end, the children's lists above it.
uint64_t count_leaves(int depth)
{
    const int mark = move_sp;
    generate_unscored_moves();
    const move_entry* const first = move_stack.data() + mark;
    const move_entry* const last = move_stack.data() + move_sp;
    uint64_t leaves = 0;
    if (depth > 1) {
        for (const move_entry* entry = first; entry < last; ++entry)
            if (make_if_legal_to_generate(entry->move)) {
                leaves += count_leaves(depth - 1);
                unmake_move();
            }
        move_sp = mark;
        return leaves;
    }
    // The last ply: every move is made; the full test is needed only for
    // the moves that pinned_pieces does not vouch for.
    const uint64_t needs_test = side_to_move_in_check() ? ~uint64_t{0}
                                                        : pinned_pieces() | uint64_t{1} << own_block->king_square;
    for (const move_entry* entry = first; entry < last; ++entry) {
        const unsigned move = entry->move;
        make_move(move);
        if ((needs_test >> move_from(move) & 1) || (move & special_bit))
            leaves += !mover_in_check_from_sets();
        else
            ++leaves;
        unmake_move();
    }
    move_sp = mark;
    return leaves;
}

constexpr const char* usage_text = "usage: tovelin-perft [--knightmate] DEPTH FEN";

// Every refusal is one line on standard error and status 2; control
// characters in the quoted argument show as '?' to keep it one line.
int refuse(const char* what, const char* detail)
{
    std::fprintf(stderr, "tovelin-perft: %s", what);
    for (const char* c = detail; *c; ++c)
        std::fputc(static_cast<unsigned char>(*c) < ' ' || *c == 127 ? '?' : *c, stderr);
    std::fprintf(stderr, " (%s)\n", usage_text);
    return 2;
}

// A depth is decimal digits only, from 0 to 20.
bool read_depth(const char* text, int& depth)
{
    depth = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        depth = depth * 10 + (*c - '0');
        if (depth > 20)
            return false;
    }
    return *text != 0;
}

// A word that starts with "-" and a letter (or a second "-") is a flag; a
// lone "-" is a FEN field and "-1" a (negative) depth.
bool is_flag(const char* word)
{
    return word[0] == '-' && word[1] && (word[1] < '0' || word[1] > '9');
}

}  // namespace

int main(int argc, char** argv)
{
    // Flags go anywhere; the first other word is the depth, the rest the FEN.
    const char* depth_text = nullptr;
    std::string fen;
    for (int arg = 1; arg < argc; ++arg) {
        const char* word = argv[arg];
        if (is_flag(word)) {
            if (std::strcmp(word, "--knightmate") == 0) {
                set_variant(1);
            } else if (std::strcmp(word, "--help") == 0) {
                std::puts(usage_text);
                return 0;
            } else {
                return refuse("unknown option ", word);
            }
        } else if (!depth_text) {
            depth_text = word;
        } else {
            fen += std::string(word) + " ";
        }
    }
    if (!depth_text)
        return refuse("missing depth", "");
    int depth = 0;
    if (!read_depth(depth_text, depth))
        return refuse("depth must be a number from 0 to 20, not ", depth_text);
    if (fen.find_first_not_of(" \t") == std::string::npos)
        return refuse("missing FEN", "");

    prepare_start_up();
    if (!read_fen(fen)) {
        fen.pop_back();
        return refuse("the board refuses the FEN ", fen.c_str());
    }

    const auto start = std::chrono::steady_clock::now();
    uint64_t total = depth == 0 ? 1 : 0;
    if (depth > 0) {
        compute_attack_counts();
        generate_moves(0);
        const int count = move_sp;
        for (int i = 0; i < count; ++i) {
            const unsigned move = move_stack[i].move;
            if (!make_if_legal_to_generate(move))
                continue;
            const uint64_t leaves = depth > 1 ? count_leaves(depth - 1) : 1;
            unmake_move();
            print_root_move(move);
            std::printf(": %llu\n", static_cast<unsigned long long>(leaves));
            total += leaves;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%llu\n", static_cast<unsigned long long>(total));
    std::fprintf(stderr, "%.0f leaves per second\n", seconds > 0 ? total / seconds : 0.0);
    return 0;
}
