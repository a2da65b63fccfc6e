// Tovelin: start-up and the one control loop.
#include <cstdio>
#include <string_view>

#include "interface/commands.h"
#include "interface/computer.h"
#include "interface/settings.h"
#include "interface/start_up.h"
#include "interface/uci.h"

int main(int argc, char** argv)
{
    start_run(argc, argv);

    char line[line_size];
    for (;;) {
        if (!xboard_mode)
            std::fputs("tovelin> ", stdout);
        std::fflush(stdout);
        const int length = read_line(line, stdin);
        if (length < 0)
            return 0;
        const std::string_view text(line, static_cast<size_t>(length));
        if (is_uci_switch(text)) {
            run_uci();
            return 0;
        }
        if (dispatch_line(text))
            computer_move_loop();
    }
}
