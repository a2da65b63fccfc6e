/*
 * Reads a move by elimination: scan_move splits the text into optional constraints without looking
 * at the pieces, and parse_move then runs the legal moves of the current position through fits.
 * Text that leaves several candidates gives 0 instead of a guess, except that a lone pawn move
 * wins when no piece letter was given. The shared move stack serves as scratch space and is back
 * at its old height on return.
 */
#include "notation/parse.h"

#include "board/movegen.h"
#include "board/position.h"
#include "board/text.h"

namespace {

bool is_member(char c, std::string_view set) { return c && set.find(c) != std::string_view::npos; }

// What the text says of the move; 0 means absent.
struct move_constraints {
    char piece = 0, from_file = 0, from_rank = 0, to_file = 0, to_rank = 0, promotion = 0;
};

move_constraints scan_move(std::string_view text, size_t& i)
{
    move_constraints c;
    auto at = [&](size_t k) { return k < text.size() ? text[k] : '\0'; };
    auto take = [&](std::string_view set) {
        const char ch = at(i);
        if (!is_member(ch, set))
            return '\0';
        ++i;
        return ch;
    };
    auto begins_with = [&](std::string_view word) { return text.substr(i).starts_with(word); };

    while (i < text.size() && is_blank(text[i]))
        ++i;
    bool castling = false;
    // The long form has to be tried first: "o-o" also begins "o-o-o", and would take it for the
    // short castling with "-o" left over.
    for (std::string_view word : {"o-o-o", "O-O-O", "0-0-0"})
        if (!castling && begins_with(word)) {
            c.piece = 'K', c.from_file = 'e', c.to_file = 'c';
            i += 5;
            castling = true;
        }
    for (std::string_view word : {"o-o", "O-O", "0-0"})
        if (!castling && begins_with(word)) {
            c.piece = 'K', c.from_file = 'e', c.to_file = 'g';
            i += 3;
            castling = true;
        }
    if (!castling) {
        constexpr std::string_view files = "abcdefgh", ranks = "12345678";
        // Only capitals name a piece, so "b4" starts with a file and "Bb4" with a piece.
        c.piece = take(knightmate ? "KQRBNPM" : "KQRBNP");
        if (c.piece == gui_stepper_letter)
            c.piece = 'N';
        const char file1 = take(files);
        const char rank1 = take(ranks);
        take("-x");
        const char file2 = take(files);
        const char rank2 = take(ranks);
        take("=");
        c.promotion = take(knightmate ? "QRBNqrbnMm" : "QRBNqrbn");
        if (to_upper(c.promotion) == gui_stepper_letter)
            c.promotion = 'N';
        // With a second file the first square is the origin: "Nbd7" gives from_file b and target
        // d7. Without one, what was read is the target: "e4" gives e4, and in "e2-4" the later
        // rank wins, again e4.
        if (file2) {
            c.from_file = file1, c.from_rank = rank1, c.to_file = file2, c.to_rank = rank2;
        } else {
            c.to_file = file1;
            c.to_rank = rank2 ? rank2 : rank1;
        }
    }
    // Check and comment marks are skipped without being verified. Blanks after them stay unread;
    // the next scan skips them, which lets read_book_line walk along a line by `consumed`.
    while (is_member(at(i), "+#!?"))
        ++i;
    return c;
}

bool fits(const move_constraints& c, unsigned move)
{
    const int to = static_cast<int>(move_to(move)), from = static_cast<int>(move_from(move));
    if (c.piece && to_upper(piece_letters[board[from]]) != c.piece)
        return false;
    if (c.to_file && c.to_file - 'a' != file_of(to))
        return false;
    if (c.to_rank && c.to_rank - '1' != rank_of(to))
        return false;
    if (c.from_file && c.from_file - 'a' != file_of(from))
        return false;
    if (c.from_rank && c.from_rank - '1' != rank_of(from))
        return false;
    // A promotion letter names the piece of a promotion; every other move's
    // field reads as a queen.
    if (c.promotion) {
        // Without a letter, "e7e8" fits each promotion of that pawn, so parse_move finds more than
        // one and returns 0.
        if (!is_promotion(move) || to_upper(c.promotion) != "QRBN"[move_promotion(move)])
            return false;
    }
    return true;
}

}  // namespace

unsigned parse_move(std::string_view text, int& consumed)
{
    size_t i = 0;
    const move_constraints c = scan_move(text, i);
    consumed = static_cast<int>(i);
    // Empty constraints would fit every move, and with a single legal move on the board any
    // unreadable text would play it.
    if (!c.piece && !c.from_file && !c.from_rank && !c.to_file && !c.to_rank && !c.promotion)
        return 0;

    // Generated moves lie above this mark; each way out must bring move_sp back to it.
    const int mark = move_sp;
    generate_legal_moves();
    unsigned pawn_choice = 0, other_choice = 0;
    int pawn_count = 0, other_count = 0;
    while (move_sp > mark) {
        const unsigned move = move_stack[--move_sp].move;
        if (!fits(c, move))
            continue;
        const int code = board[move_from(move)];
        // Without a piece letter a pawn move outranks every other move.
        const bool pawn = !c.piece && (code == white_pawn || code == black_pawn);
        // The pawn counters also serve every fit when a piece letter was given, since both kinds
        // must be unique: "Nd2" with two knights able to go there returns 0.
        if (pawn || c.piece) {
            if (++pawn_count > 1) {
                move_sp = mark;
                return 0;
            }
            pawn_choice = move;
        } else {
            ++other_count;
            other_choice = move;
        }
    }
    if (pawn_count == 1)
        return pawn_choice;
    // Reached when no pawn fits: "e4" still finds a knight's move there if it is the only one.
    return other_count == 1 ? other_choice : 0;
}
