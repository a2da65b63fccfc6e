#include "notation/lines.h"

#include <cerrno>
#include <cstring>

int read_line(char* buffer, std::FILE* stream, int error_limit)
{
    int count = 0, errors = 0;
    bool ended = false;  // a NUL ends the text of the line
    bool kept_cr_last = false;  // the character just read was a CR, and it was kept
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
        if (c == '\n') {
            // Text lines from a system that ends them with CR LF; a CR kept
            // at the cut, with more text after it, stays.
            if (kept_cr_last)
                --count;
            break;
        }
        if (c == '\0')
            ended = true;
        kept_cr_last = false;
        if (!ended && count < line_size - 1) {
            buffer[count++] = static_cast<char>(c);
            kept_cr_last = c == '\r';
        }
    }
    buffer[count] = '\0';
    return count;
}
