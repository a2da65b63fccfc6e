// The game since the last set-up, kept for "pgn": where it began, its moves
// as the printer writes them in SAN, which sides the computer played and
// how it ended.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "notation/fen.h"
#include "notation/print.h"

struct game_record {
    char start_fen[fen_size];
    int32_t start_ply;
    bool from_set_up;        // "fen", "setboard" or a hand-over, not "new"
    bool computer_side[2];   // the computer made a move for that side
    char date[16];           // the day it began, "YYYY.MM.DD"
    const char* result;      // "1-0", "0-1", "1/2-1/2"; nullptr while it goes on
};
extern game_record game;
// The SAN of each move, by the ply it was played at.
extern char game_san[hash_history_size][san_size];

// The position on the board begins a new game.
void begin_game_record(bool from_set_up);
// Every move of the game comes here: recorded, made, its key stored.
void play_game_move(unsigned move, bool by_computer);
// "undo": the last move taken back, and the game goes on.
void take_back_game_move();
// The end of the game, before the computer stops playing.
void end_game_record(const char* result);
