/*
 * Prints the global position as a diagram with its FEN and side to move, changing nothing.
 */
#include "interface/board_display.h"

#include <cstdio>

#include "board/position.h"
#include "notation/fen.h"

void board_command(std::string_view)
{
    // White at the bottom, as a person sits at the board.
    constexpr const char* files = "  a b c d e f g h\n";
    std::fputs(files, stdout);
    // Text runs from the top down, so rank 8 comes first although squares are numbered file by
    // file.
    for (int rank = 7; rank >= 0; --rank) {
        std::printf("%d", rank + 1);
        for (int file = 0; file < 8; ++file) {
            const int code = board[file * 8 + rank];
            // Empty squares print as a dot, not as the dash piece_letters holds for code 0.
            std::printf(" %c", code ? piece_letters[code] : '.');
        }
        std::printf(" %d\n", rank + 1);
    }
    std::fputs(files, stdout);
    if (knightmate)
        std::fputs("knightmate: K is royal and jumps like a knight, N steps like a king\n", stdout);
    char fen[fen_size];
    write_fen(fen);
    std::printf("FEN: %s\n%s to move\n", fen, ply & 1 ? "black" : "white");
}
