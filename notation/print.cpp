#include "notation/print.h"

#include <algorithm>
#include <utility>
#include <cstdio>

#include "board/attacks.h"
#include "board/movegen.h"

namespace {

char file_letter(int square) { return static_cast<char>('a' + file_of(square)); }
char rank_digit(int square) { return static_cast<char>('1' + rank_of(square)); }
constexpr const char promotion_letters[] = "QRBN";

bool is_pawn(int code) { return code == white_pawn || code == black_pawn; }

char upper_letter(int code)
{
    const char c = piece_letters[code];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether any generated move of the side to move is legal; the stack top is
// left as found.
bool has_legal_move()
{
    const int mark = move_sp;
    generate_moves(0);
    while (move_sp > mark) {
        const unsigned move = move_stack[--move_sp].move;
        if (!leaves_king_attacked(move)) {
            move_sp = mark;
            return true;
        }
    }
    return false;
}

void print_disambiguation(unsigned move)
{
    const int from = static_cast<int>(move_from(move)), to = static_cast<int>(move_to(move));
    unsigned rank_bits = 0, file_shared = 0;
    compute_attacks();
    const int mark = move_sp;
    generate_moves(0);
    while (move_sp > mark) {
        const unsigned rival = move_stack[--move_sp].move;
        const int rival_from = static_cast<int>(move_from(rival));
        if (rival == move || static_cast<int>(move_to(rival)) != to ||
            board[rival_from] != board[from] || leaves_king_attacked(rival))
            continue;
        rank_bits |= rank_of(rival_from) == rank_of(from) ? 2 : 1;
        if (file_of(rival_from) == file_of(from))
            file_shared = 1;
    }
    if (rank_bits != file_shared)
        std::putchar(file_letter(from));
    if (file_shared)
        std::putchar(rank_digit(from));
}

}  // namespace

void print_square(int square)
{
    std::putchar(file_letter(square));
    std::putchar(rank_digit(square));
}

void print_move_coord(unsigned move)
{
    const int from = static_cast<int>(move_from(move)), to = static_cast<int>(move_to(move));
    print_square(from);
    print_square(to);
    if (move >= 4096 && ((board[from] == white_pawn && rank_of(to) == 7) ||
                         (board[from] == black_pawn && rank_of(to) == 0))) {
        std::putchar('=');
        std::putchar(promotion_letters[move_promotion(move)]);
    }
}

void print_move_san(unsigned move)
{
    const int from = static_cast<int>(move_from(move)), to = static_cast<int>(move_to(move));
    if (move == white_short_castle || move == black_short_castle) {
        std::fputs("O-O", stdout);
    } else if (move == white_long_castle || move == black_long_castle) {
        std::fputs("O-O-O", stdout);
    } else if (is_pawn(board[from])) {
        if (file_of(from) != file_of(to))
            std::printf("%cx", file_letter(from));
        print_square(to);
        if (move > 4095 && (rank_of(to) == 0 || rank_of(to) == 7)) {
            std::putchar('=');
            std::putchar(promotion_letters[move_promotion(move)]);
        }
    } else {
        std::putchar(upper_letter(board[from]));
        print_disambiguation(move);
        if (board[to])
            std::putchar('x');
        print_square(to);
    }

    make_move(move);
    compute_attacks();
    if (side_to_move_in_check())
        std::putchar(has_legal_move() ? '+' : '#');
    unmake_move();
}

int compare_moves(const move_entry& a, const move_entry& b)
{
    if (a.score != b.score)
        return a.score < b.score ? -1 : 1;
    return static_cast<int16_t>(a.move) - static_cast<int16_t>(b.move);
}

void sort_moves(int first, int last)
{
    // Scores and move words are distinct per list, so the order is total and
    // any sort gives the same sequence; one 32-bit key compares both halves.
    std::sort(move_stack.begin() + first, move_stack.begin() + last,
              [](const move_entry& a, const move_entry& b) {
                  return (static_cast<uint32_t>(a.score) << 16 | a.move) <
                         (static_cast<uint32_t>(b.score) << 16 | b.move);
              });
}

void lift_best_move(int first, int last)
{
    auto key = [](const move_entry& entry) { return static_cast<uint32_t>(entry.score) << 16 | entry.move; };
    int best = last - 1;
    uint32_t best_key = key(move_stack[best]);
    for (int i = first; i < last - 1; ++i)
        if (key(move_stack[i]) > best_key) {
            best = i;
            best_key = key(move_stack[i]);
        }
    std::swap(move_stack[best], move_stack[last - 1]);
}

void list_moves(std::string_view)
{
    std::fputs("moves are:\n", stdout);
    compute_attacks();
    const int mark = move_sp;
    generate_moves(0);
    sort_moves(mark, move_sp);
    int count = 0;
    while (move_sp > mark) {
        const unsigned move = move_stack[--move_sp].move;
        if (leaves_king_attacked(move))
            continue;
        print_move_coord(move);
        std::putchar('\n');
        ++count;
    }
    std::printf("%d move%s\n", count, count == 1 ? "" : "s");
}
