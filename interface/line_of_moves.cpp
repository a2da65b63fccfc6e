/*
 * Counts the playable moves by making them on the board, then unmakes exactly that many.
 */
#include "interface/line_of_moves.h"

#include "board/move_order.h"
#include "board/position.h"
#include "search/search.h"

int legal_line_length()
{
    int length = 0;
    // The first move lies at pv_top - 1 and later ones below it.
    while (length < pv_top && is_legal_move(pv_buffer[pv_top - 1 - length]))
        make_move(pv_buffer[pv_top - 1 - length++]);
    for (int i = 0; i < length; ++i)
        unmake_move();
    return length;
}
