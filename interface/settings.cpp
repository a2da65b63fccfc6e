#include "interface/settings.h"

int32_t max_depth = start_max_depth;
int32_t move_time = start_move_time;
int32_t show_thinking = 1;
int32_t xboard_mode;
int32_t knightmate;
int32_t book_enabled;
int32_t book_allowed = 1;
int32_t computer_plays[2];
