/*
 * Copies the step lists into tables indexed by direction bit.
 */
#include "board/geometry.h"

// The highest index is 1 << 7 = 128, hence 129 entries.
std::array<int8_t, 129> king_step;
std::array<int8_t, 129> knight_step;

void write_step_tables()
{
    for (int d = 0; d < 8; ++d) {
        king_step[1u << d] = king_steps[d];
        knight_step[1u << d] = knight_steps[d];
    }
}
