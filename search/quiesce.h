// The capture search at the leaves.
#pragma once

// Fail-soft, from the side to move's point of view: stand pat, then every
// capture, promotion and castling.
int quiesce(int alpha, int beta);
