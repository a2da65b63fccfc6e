// Putting a position on the board: FEN set-up, a new game, the tables that
// every game shares, and the one pseudo-random generator.
#pragma once

#include <cstdint>
#include <string_view>

constexpr std::string_view start_fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

constexpr int32_t initial_random_state = 1;
extern int32_t random_state;

int32_t next_random(int32_t state);  // Park-Miller minimal standard step
void prepare_tables(int32_t seed);   // keys drawn from `seed`, steps, castle_mask
void prepare_start_up();
// A new game's board: keys drawn from random_state, the start position.
void set_up_new_game();
// The keys of the next new game come from the clock.
void reseed_random();
bool read_fen(std::string_view text);  // false: refused, nothing changed
void reset_stacks();
