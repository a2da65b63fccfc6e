/*
 * Writes squares and moves as text, in coordinate form directly to stdout and in SAN through a
 * bounded buffer. SAN must be asked for before the move is played, because the moving piece and
 * the capture are read from the board. It borrows the move stack to find rival pieces, then makes
 * and unmakes the move to see whether it gives check.
 */
#include "notation/print.h"

#include <cstdio>

#include "board/attacks.h"
#include "board/castling.h"
#include "board/move_order.h"
#include "board/movegen.h"
#include "board/text.h"

namespace {

char file_letter(int square) { return static_cast<char>('a' + file_of(square)); }
char rank_digit(int square) { return static_cast<char>('1' + rank_of(square)); }
// Indexed by move_promotion, in the same order as the letters in parse.cpp's fits; the two must
// stay alike for printed promotions to be read back.
constexpr const char promotion_letters[] = "QRBN";
constexpr unsigned knight_promotion = 3;

bool is_pawn(int code) { return code == white_pawn || code == black_pawn; }

char upper_letter(int code) { return to_upper(piece_letters[code]); }

// Characters written into a caller's buffer, never past its end.
struct text_writer {
    char* next;
    char* last;  // the place of the terminating zero
    void put(char c)
    {
        if (next < last)
            *next++ = c;
    }
    void put(const char* text)
    {
        while (*text)
            put(*text++);
    }
    void put_square(int square)
    {
        put(file_letter(square));
        put(rank_digit(square));
    }
};

void write_disambiguation(unsigned move, text_writer& out)
{
    const int from = static_cast<int>(move_from(move)), to = static_cast<int>(move_to(move));
    unsigned rank_bits = 0, file_shared = 0;
    const int mark = move_sp;
    generate_legal_moves();
    while (move_sp > mark) {
        const unsigned rival = move_stack[--move_sp].move;
        const int rival_from = static_cast<int>(move_from(rival));
        // A rival is another legal move of the same kind of piece to the same square; pinned
        // pieces do not count, as their moves are not generated.
        if (rival == move || static_cast<int>(move_to(rival)) != to || board[rival_from] != board[from])
            continue;
        rank_bits |= rank_of(rival_from) == rank_of(from) ? 2 : 1;
        if (file_of(rival_from) == file_of(from))
            file_shared = 1;
    }
    // No rival gives 0 and 0, and nothing is written. Knights on b1 and f3 give 1 and 0, so the
    // file: "Nbd2". Rooks on e1 and e3 give 1 and 1, so only the rank: "R1e2". Queens on a1, a3
    // and c1 give 3 and 1 for the first, so both: "Qa1b2".
    if (rank_bits != file_shared)
        out.put(file_letter(from));
    if (file_shared)
        out.put(rank_digit(from));
}

}  // namespace

int32_t gui_letters;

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
    if (is_promotion(move)) {
        std::putchar('=');
        const unsigned piece = move_promotion(move);
        // Only this coordinate form follows gui_letters; write_move_san keeps N.
        std::putchar(knightmate && gui_letters && piece == knight_promotion ? gui_stepper_letter
                                                                            : promotion_letters[piece]);
    }
}

void write_move_san(unsigned move, char (&text)[san_size])
{
    text_writer out{text, text + san_size - 1};
    const int from = static_cast<int>(move_from(move)), to = static_cast<int>(move_to(move));
    if (move == white_short_castle || move == black_short_castle) {
        out.put("O-O");
    } else if (move == white_long_castle || move == black_long_castle) {
        out.put("O-O-O");
    } else if (is_pawn(board[from])) {
        // A change of file marks the capture, not a piece on the target, because en passant lands
        // on an empty square. The origin file also tells rival pawns apart.
        if (file_of(from) != file_of(to)) {
            out.put(file_letter(from));
            out.put('x');
        }
        out.put_square(to);
        if (is_promotion(move)) {
            out.put('=');
            out.put(promotion_letters[move_promotion(move)]);
        }
    } else {
        out.put(upper_letter(board[from]));
        write_disambiguation(move, out);
        if (board[to])
            out.put('x');
        out.put_square(to);
    }

    // This comes last because the text above needs the board before the move. Afterwards the
    // opponent is to move: in check with a reply gives "+", without one "#". Stalemate gets no
    // mark, since check is tested first.
    make_move(move);
    compute_all_attacks();
    if (side_to_move_in_check())
        out.put(has_legal_move() ? '+' : '#');
    unmake_move();
    *out.next = '\0';
}

void print_move_san(unsigned move)
{
    char text[san_size];
    write_move_san(move, text);
    std::fputs(text, stdout);
}

void list_moves(std::string_view)
{
    std::fputs("moves are:\n", stdout);
    const int mark = move_sp;
    generate_legal_moves();
    // The loop below pops from the top, so moves are printed in the reverse of their stack order,
    // and move_sp ends at the mark again.
    sort_moves(mark, move_sp);
    int count = 0;
    while (move_sp > mark) {
        const unsigned move = move_stack[--move_sp].move;
        print_move_coord(move);
        std::putchar('\n');
        ++count;
    }
    std::printf("%d move%s\n", count, count == 1 ? "" : "s");
}
