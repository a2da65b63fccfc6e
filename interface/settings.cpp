/*
 * Holds the shared settings; at first the computer plays neither side.
 */
#include "interface/settings.h"

int32_t xboard_mode;
int32_t book_enabled;
int32_t book_allowed = 1;
int32_t computer_plays[2];
