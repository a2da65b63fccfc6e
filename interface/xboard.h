// The xboard protocol commands and the clock settings.
#pragma once

#include <string_view>

// The handlers share one signature, so a single function-pointer type can hold them; they return
// nothing and report through stdout or global state. A session sends xboard_command's line first,
// then protover_command's.
void xboard_command(std::string_view line);
void st_command(std::string_view line);
void time_command(std::string_view line);
void otim_command(std::string_view line);
void level_command(std::string_view line);
void protover_command(std::string_view line);
void post_command(std::string_view line);
void nopost_command(std::string_view line);
void ping_command(std::string_view line);
void result_command(std::string_view line);
void variant_command(std::string_view line);
void accepted_command(std::string_view line);
void rejected_command(std::string_view line);
void ignore_command(std::string_view line);
