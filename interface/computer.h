// The computer's turn: book or search, the announcement, the end of a game.
#pragma once

void computer_move_loop();
