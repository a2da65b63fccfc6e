#include "interface/uci_clock.h"

#include <algorithm>

move_limits clock_limits(int64_t remaining, int64_t increment, int32_t moves_to_go)
{
    remaining = std::max<int64_t>(remaining, 0);
    increment = std::max<int64_t>(increment, 0);
    const int64_t moves = moves_to_go > 0 ? std::min(moves_to_go, max_moves_to_go) : assumed_moves_to_go;
    // An increment that pays for a move's overhead leaves only this move's
    // to hold back; without one, every move to come needs its own.
    const int64_t overheads = moves_to_go <= 0 && increment >= move_overhead_ms ? 1 : moves;
    const int64_t usable = std::max<int64_t>(
        remaining - std::min(remaining / 4, transfer_margin_ms) - overheads * move_overhead_ms, 0);
    // The increment comes back after the move, so a move's share may spend it.
    const int64_t share = usable / moves + increment;
    // An iteration can take three times the ones before it: the soft limit
    // at half the share lets the move average about its share, the hard one
    // cuts the rare long iteration at three shares, and never more than a
    // third of what is left, or four fifths on the control's last move: a
    // loaded machine can answer late.
    const int64_t hard = std::min(share * 3, moves > 1 ? usable / 3 : usable * 4 / 5);
    return {std::min(share / 2, hard), hard};
}
