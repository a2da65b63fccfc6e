// The engine in a browser: the same start-up as the console program, and one
// exported function that does what one pass of the main loop does with a line.
// Compiled only in the Web build (Emscripten); output leaves through stdout,
// which the worker reads line by line.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "interface/commands.h"
#include "interface/computer.h"
#include "interface/settings.h"
#include "interface/start_up.h"

namespace {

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

// Runs once when the module starts; the worker passes "-book" as the console
// program's command line would.
int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    reset_engine();
    print_banner();
    std::signal(SIGINT, ignore_interrupt);
    for (int i = 1; i < argc; ++i)
        book_enabled = std::strcmp(argv[i], "-book") == 0;
    return 0;
}

// One input line, without its newline: kept to its first 127 characters, as
// read_line keeps them, then dispatched; the computer moves when it is on move.
extern "C" void tovelin_line(const char* text)
{
    char line[line_size];
    size_t length = 0;
    while (text[length] != '\0' && length < static_cast<size_t>(line_size - 1)) {
        line[length] = text[length];
        ++length;
    }
    line[length] = '\0';
    if (dispatch_line(std::string_view(line, length)))
        computer_move_loop();
}
