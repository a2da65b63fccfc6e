// The evaluation's tables, built afresh at the root of every search.
#pragma once

// piece_square_value for the position on the board, from its attack tables
// and the K squares; the board's sums start from it.
void build_eval_tables();
