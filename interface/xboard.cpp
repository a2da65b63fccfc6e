#include "interface/xboard.h"

// The protocol's handlers arrive with the protocol itself; until then these
// commands are accepted and do nothing.
void xboard_command(std::string_view) {}
void st_command(std::string_view) {}
void time_command(std::string_view) {}
void otim_command(std::string_view) {}
void level_command(std::string_view) {}
void protover_command(std::string_view) {}
void post_command(std::string_view) {}
void nopost_command(std::string_view) {}
void ping_command(std::string_view) {}
void result_command(std::string_view) {}
void variant_command(std::string_view) {}
void accepted_command(std::string_view) {}
void rejected_command(std::string_view) {}
void ignore_command(std::string_view) {}
