#include "interface/computer.h"

// The computer starts playing its sides with the computer-move issue; until
// then only "test" searches.
void computer_move_loop() {}
