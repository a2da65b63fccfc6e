// Putting a position on the board: FEN set-up, a new game, the tables that
// every game shares, and the one pseudo-random generator.
#pragma once

#include <cstdint>
#include <string_view>

constexpr std::string_view start_fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

extern int32_t random_state;

int32_t next_random(int32_t state);  // Park-Miller minimal standard step
void prepare_tables(int32_t seed);   // keys drawn from `seed`, steps, castle_mask
void prepare_start_up();
void new_game(std::string_view line);
bool read_fen(std::string_view text);  // false: refused, nothing changed
void reset_stacks();
