// The search's line of moves as far as it can be played.
#pragma once

// How many moves from the top of pv_buffer are legal one after another
// from the current position. A line pieced together from the searches of
// several root moves can go on with moves of another position; those are
// not shown. The position is left as found.
int legal_line_length();
