/*
 * Keeps the single game record in step with the board. begin_game_record opens it from the current
 * position, and play_game_move adds each move's SAN at its ply. Taking a move back leaves its text
 * in place, to be overwritten by the next move played at that ply.
 */
#include "interface/game_record.h"

#include <cstdio>
#include <ctime>

#include "interface/settings.h"

game_record game;
char game_san[hash_history_size][san_size];

void begin_game_record(bool from_set_up)
{
    write_fen(game.start_fen);
    game.start_ply = ply;
    game.from_set_up = from_set_up;
    game.computer_side[0] = game.computer_side[1] = false;
    game.result = nullptr;
    const std::time_t now = std::time(nullptr);
    const std::tm* const day = std::localtime(&now);
    if (!day || !std::strftime(game.date, sizeof game.date, "%Y.%m.%d", day))
        std::snprintf(game.date, sizeof game.date, "????.??.??");
}

void play_game_move(unsigned move, bool by_computer)
{
    // The SAN is written before the move is made, while ply still gives its slot.
    if (ply >= 0 && ply < hash_history_size)
        write_move_san(move, game_san[ply]);
    if (by_computer)
        game.computer_side[ply & 1] = true;
    game.result = nullptr;
    make_game_move(move);
}

void take_back_game_move()
{
    unmake_move();
    game.result = nullptr;
}

void end_game_record(const char* result)
{
    game.result = result;
    // The computer that was to play on played that side, moved or not.
    for (int side = 0; side < 2; ++side)
        game.computer_side[side] = game.computer_side[side] || computer_plays[side];
}
