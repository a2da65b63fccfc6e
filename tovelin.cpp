// Tovelin: start-up and the one control loop.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "interface/commands.h"
#include "interface/computer.h"
#include "interface/settings.h"
#include "interface/start_up.h"
#include "interface/uci.h"

namespace {

constexpr const char* usage_text =
    "usage: tovelin [-book] [--help] [--version]\n"
    "\n"
    "Tovelin plays chess and knightmate on standard input and output: a person\n"
    "types moves and commands at its prompt \"tovelin> \" (\"help\" lists them), a\n"
    "GUI speaks the xboard protocol (after \"xboard\") or UCI (after \"uci\").\n"
    "\n"
    "  -book      play from the opening book, book.txt in the working directory,\n"
    "             read at every new game of normal chess; the last argument decides\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The manual page tells the rest: man 6 tovelin\n";

// --help and --version answer at once and read no input; any other
// argument is left to start_run.
bool answered_by_arguments(int argc, char** argv)
{
    // Starts at 1 to skip the program name. The first match wins, so "--version --help" prints
    // only the version, and "-book --help" still shows the help.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage_text, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts(version_line);
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    // Comes before start_run, so these two answers need no start-up.
    if (answered_by_arguments(argc, argv))
        return 0;
    start_run(argc, argv);

    char line[line_size];
    for (;;) {
        if (!xboard_mode)
            std::fputs("tovelin> ", stdout);
        // Flushed in xboard mode too: output to a pipe is buffered, and a GUI would otherwise wait
        // for replies still held here.
        std::fflush(stdout);
        const int length = read_line(line, stdin);
        // Only a negative length ends the program; an empty line has length 0 and goes on. The
        // test must precede the cast below, which would turn -1 into a huge size.
        if (length < 0)
            return 0;
        const std::string_view text(line, static_cast<size_t>(length));
        // Tested before dispatch_line, because run_uci takes over from this loop; when it returns
        // the program ends rather than prompting again.
        if (is_uci_switch(text)) {
            run_uci();
            return 0;
        }
        // On false the computer makes no move and the loop goes straight back for the next line.
        if (dispatch_line(text))
            computer_move_loop();
    }
}
