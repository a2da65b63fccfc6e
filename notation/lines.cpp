#include "notation/lines.h"

#include <cerrno>
#include <cstring>

bool add_line_char(line_state& line, char* buffer, int size, int c)
{
    if (c == '\n') {
        // Text lines from a system that ends them with CR LF; a CR kept
        // at the cut, with more text after it, stays.
        if (line.kept_cr_last)
            --line.count;
        line.kept_cr_last = false;
        return true;
    }
    if (c == '\0')
        line.ended = true;
    line.kept_cr_last = false;
    if (!line.ended && line.count < size - 1) {
        buffer[line.count++] = static_cast<char>(c);
        line.kept_cr_last = c == '\r';
    }
    return false;
}

int read_line(char* buffer, std::FILE* stream, int error_limit)
{
    line_state line;
    int errors = 0;
    for (;;) {
        errno = 0;
        const int c = std::getc(stream);
        if (c == EOF) {
            if (errno == 0)
                return -1;  // a last line without its newline is dropped
            std::printf("error: %s\n", std::strerror(errno));
            std::clearerr(stream);
            if (++errors >= error_limit)
                return -1;
            continue;
        }
        errors = 0;
        if (add_line_char(line, buffer, line_size, c))
            break;
    }
    buffer[line.count] = '\0';
    return line.count;
}
