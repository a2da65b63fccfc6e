#include "interface/computer.h"

// The computer does not play its sides yet: the book and the computer's turn
// come next. Until then only "test" searches.
void computer_move_loop() {}
