// Tovelin: start-up and the one control loop.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "interface/commands.h"
#include "interface/computer.h"
#include "interface/settings.h"
#include "interface/start_up.h"

namespace {

// An interrupt never ends the program or a search.
void ignore_interrupt(int signal_number) { std::signal(signal_number, ignore_interrupt); }

void print_banner()
{
    std::fputs("\n"
               "Tovelin 1.4.3\n"
               "In addition to normal chess this version also\n"
               "plays the Knightmate chess variant.\n"
               "\n"
               "Type 'help' for a list of commands\n"
               "\n",
               stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    reset_engine();
    print_banner();
    std::signal(SIGINT, ignore_interrupt);
    for (int i = 1; i < argc; ++i)
        book_enabled = std::strcmp(argv[i], "-book") == 0;

    char line[line_size];
    for (;;) {
        if (!xboard_mode)
            std::fputs("tovelin> ", stdout);
        std::fflush(stdout);
        const int length = read_line(line, stdin);
        if (length < 0)
            return 0;
        if (dispatch_line(std::string_view(line, static_cast<size_t>(length))))
            computer_move_loop();
    }
}
