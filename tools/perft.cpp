// tovelin-perft [--knightmate] DEPTH FEN: counts the leaves of the legal
// move tree with the engine's own generator and legality test, per root move.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/attacks.h"
#include "board/move_order.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/setup.h"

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

// The attack tables describe the current position on entry.
uint64_t count_leaves(int depth)
{
    const int mark = move_sp;
    generate_moves(0);
    uint64_t leaves = 0;
    while (move_sp > mark) {
        const unsigned move = move_stack[--move_sp].move;
        if (depth > 1) {
            if (make_if_legal(move)) {
                leaves += count_leaves(depth - 1);
                unmake_move();
            }
        } else {
            make_move(move);
            leaves += !mover_left_in_check();
            unmake_move();
        }
    }
    return leaves;
}

int usage()
{
    std::fputs("usage: tovelin-perft [--knightmate] DEPTH FEN\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int arg = 1;
    if (arg < argc && std::strcmp(argv[arg], "--knightmate") == 0) {
        knightmate = 1;
        ++arg;
    }
    if (arg + 1 >= argc)
        return usage();
    char* end = nullptr;
    const long depth = std::strtol(argv[arg++], &end, 10);
    if (*end || depth < 0 || depth > 20)
        return usage();
    std::string fen;
    for (; arg < argc; ++arg)
        fen += std::string(argv[arg]) + " ";

    prepare_start_up();
    if (!read_fen(fen)) {
        std::fputs("fen error\n", stderr);
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    uint64_t total = depth == 0 ? 1 : 0;
    if (depth > 0) {
        compute_attack_sets();
        generate_moves(0);
        const int count = move_sp;
        for (int i = 0; i < count; ++i) {
            const unsigned move = move_stack[i].move;
            if (!make_if_legal(move))
                continue;
            const uint64_t leaves = depth > 1 ? count_leaves(static_cast<int>(depth) - 1) : 1;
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
