#include "notation/fen.h"

#include <algorithm>
#include <cstdio>

#include "board/position.h"

void write_fen(char (&text)[fen_size])
{
    char* out = text;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int code = board[file * 8 + rank];
            if (!code) {
                ++empty;
                continue;
            }
            if (empty)
                *out++ = static_cast<char>('0' + empty);
            empty = 0;
            *out++ = piece_letters[code];
        }
        if (empty)
            *out++ = static_cast<char>('0' + empty);
        if (rank)
            *out++ = '/';
    }
    *out++ = ' ';
    *out++ = ply & 1 ? 'b' : 'w';
    *out++ = ' ';
    const char* const castling = "KQkq";
    for (int right = 0; right < 4; ++right)
        if (position.castle_flags & (1 << right))
            *out++ = castling[right];
    if (!(position.castle_flags & 15))
        *out++ = '-';
    *out++ = ' ';
    // The board keeps the square of the pawn that may be taken; FEN names
    // the square it passed.
    if (const int pawn = position.ep_square) {
        *out++ = static_cast<char>('a' + file_of(pawn));
        *out++ = ply & 1 ? '3' : '6';
    } else {
        *out++ = '-';
    }
    // Only the low byte of the last irreversible ply is kept, and a hand-over
    // of the move can leave it above the ply: the clock counts no further
    // back than the game.
    const int clock = std::min((ply - position.irreversible_ply) & 255, ply);
    std::snprintf(out, static_cast<size_t>(text + fen_size - out), " %d %d", clock, ply / 2 + 1);
}
