// The engine in a browser: the same start-up as the console program, and one
// exported function that does what one pass of the main loop does with a line.
// Compiled only in the Web build (Emscripten); output leaves through stdout,
// which the worker reads line by line.
#include <cstdio>
#include <string_view>

#include "interface/commands.h"
#include "interface/computer.h"
#include "interface/start_up.h"

// Runs once when the module starts; the worker passes "-book" as the console
// program's command line would.
int main(int argc, char** argv)
{
    start_run(argc, argv);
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
