#include "interface/uci_input.h"

#include <poll.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/text.h"
#include "notation/lines.h"

namespace {

// The line being read, by read_line's rules.
std::array<char, uci_line_size> partial;
line_state partial_line;

std::array<std::array<char, uci_line_size>, kept_line_count> kept;
std::array<int, kept_line_count> kept_length;
int kept_first, kept_count;

// The line handed out last, which its reader holds until the next call,
// and the one a search has just heard.
std::array<char, uci_line_size> current, heard;

bool ended;
constexpr int error_limit = 100;  // read errors in a row that end the input

// Adds one character; true when it completed the line.
bool take_char(int c) { return add_line_char(partial_line, partial.data(), uci_line_size, c); }

std::string_view take_partial(std::array<char, uci_line_size>& into)
{
    const int length = partial_line.count;
    std::memcpy(into.data(), partial.data(), static_cast<size_t>(length));
    partial_line = {};
    return {into.data(), static_cast<size_t>(length)};
}

// One character, or EOF once the input has ended; a read error is told and
// reading goes on, up to a limit.
int next_char()
{
    for (int errors = 0;;) {
        errno = 0;
        const int c = std::getc(stdin);
        if (c != EOF)
            return c;
        if (errno == 0 || ++errors >= error_limit) {
            ended = true;
            return EOF;
        }
        std::printf("info string error: %s\n", std::strerror(errno));
        std::clearerr(stdin);
    }
}

bool input_ready(bool wait)
{
    pollfd input{0, POLLIN, 0};
    return poll(&input, 1, wait ? -1 : 0) > 0;
}

void keep(std::string_view line)
{
    if (kept_count == kept_line_count) {
        std::printf("info string too many lines before stop, dropped: %.*s\n",
                    static_cast<int>(line.size()), line.data());
        return;
    }
    const int slot = (kept_first + kept_count++) % kept_line_count;
    std::memcpy(kept[slot].data(), line.data(), line.size());
    kept_length[slot] = static_cast<int>(line.size());
}

}  // namespace

bool read_uci_line(std::string_view& line)
{
    if (kept_count) {
        const int slot = kept_first;
        kept_first = (kept_first + 1) % kept_line_count;
        --kept_count;
        std::memcpy(current.data(), kept[slot].data(), static_cast<size_t>(kept_length[slot]));
        line = {current.data(), static_cast<size_t>(kept_length[slot])};
        return true;
    }
    while (!ended) {
        const int c = next_char();
        if (c == EOF)
            break;
        if (take_char(c)) {
            line = take_partial(current);
            return true;
        }
    }
    return false;  // a last line without its newline is dropped
}

bool heard_stop(bool wait)
{
    // With the store full the rest waits in the input, unread, for the loop;
    // only a wait for "stop" reads on, and drops what it cannot keep.
    while (!ended && (wait || kept_count < kept_line_count) && input_ready(wait)) {
        const int c = next_char();
        if (c == EOF)
            return false;
        if (!take_char(c))
            continue;
        const std::string_view line = take_partial(heard);
        const std::string_view word = first_word(line);
        if (word == "isready")
            std::fputs("readyok\n", stdout);
        else if (word == "quit")
            std::exit(0);
        else if (word == "stop" || word == "ponderhit")
            return true;
        else if (!word.empty())
            keep(line);
    }
    return false;
}

bool input_ended() { return ended; }

void reset_uci_input()
{
    partial_line = {};
    kept_first = kept_count = 0;
    ended = false;
}
