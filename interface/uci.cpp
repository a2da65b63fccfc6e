#include "interface/uci.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "board/position.h"
#include "board/setup.h"
#include "board/text.h"
#include "board/variant.h"
#include "interface/settings.h"
#include "interface/uci_clock.h"
#include "interface/uci_input.h"
#include "interface/uci_thinking.h"
#include "notation/book.h"
#include "notation/parse.h"
#include "notation/print.h"
#include "search/report.h"
#include "search/search.h"

int32_t uci_mode;

namespace {

// The next word of the line from `at`, which is left just past it.
std::string_view next_word(std::string_view line, size_t& at)
{
    while (at < line.size() && is_blank(line[at]))
        ++at;
    const size_t start = at;
    while (at < line.size() && !is_blank(line[at]))
        ++at;
    return line.substr(start, at - start);
}

std::string_view trimmed(std::string_view text)
{
    size_t start = 0, end = text.size();
    while (start < end && is_blank(text[start]))
        ++start;
    while (end > start && is_blank(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

// The words from `at` up to the word `end` or the line's end, as one text;
// `at` is left before that word.
std::string_view text_before(std::string_view line, size_t& at, std::string_view end)
{
    size_t stop = at, i = at;
    for (std::string_view word; !(word = next_word(line, i)).empty() && word != end;)
        stop = i;
    const std::string_view text = trimmed(line.substr(at, stop - at));
    at = stop;
    return text;
}

bool same_words(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return to_upper(x) == to_upper(y);
           });
}

void say(const char* what, std::string_view text)
{
    std::printf("info string %s: %.*s\n", what, static_cast<int>(text.size()), text.data());
}

// Reads a whole number of at least 0; false when the word is none.
bool read_count(std::string_view word, int64_t& value)
{
    if (word.empty() || word.size() > 18)
        return false;
    int64_t v = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

// The tables of the chosen variant under the same keys, the start position,
// and the book when it is wanted.
void start_game()
{
    const int32_t seed = random_state;
    prepare_tables(seed);
    random_state = seed;
    read_fen(start_fen);
    end_book();
    if (book_enabled && !knightmate)
        load_book("book.txt");
}

void print_identity()
{
    std::printf("id name Tovelin " TOVELIN_VERSION "\n"
                "id author the Tovelin authors\n"
                "option name UCI_Variant type combo default chess var chess var knightmate\n"
                "option name OwnBook type check default %s\n"
                "uciok\n",
                book_enabled ? "true" : "false");
}

void uci_command(std::string_view) { print_identity(); }

void isready_command(std::string_view) { std::fputs("readyok\n", stdout); }

void ignore_line(std::string_view) {}

void quit_command(std::string_view) { std::exit(0); }

void ucinewgame_command(std::string_view)
{
    start_game();
    // The evaluation's noise differs from game to game, as after "new".
    reseed_random();
}

void setoption_command(std::string_view line)
{
    size_t at = 0;
    next_word(line, at);
    if (next_word(line, at) != "name") {
        say("setoption needs a name", line);
        return;
    }
    const std::string_view name = text_before(line, at, "value");
    next_word(line, at);
    const std::string_view value = trimmed(line.substr(at));
    if (same_words(name, "UCI_Variant")) {
        const bool chess = same_words(value, "chess"), km = same_words(value, "knightmate");
        if (!chess && !km) {
            say("no such variant", value);
            return;
        }
        set_variant(km ? 1 : 0);
        start_game();
    } else if (same_words(name, "OwnBook")) {
        const bool on = same_words(value, "true");
        if (!on && !same_words(value, "false")) {
            say("OwnBook is true or false", value);
            return;
        }
        book_enabled = on ? 1 : 0;
        end_book();
        if (book_enabled && !knightmate) {
            load_book("book.txt");
            if (!book_size)
                std::fputs("info string no book: book.txt is missing or holds no moves\n", stdout);
        }
    } else {
        say("no such option", name);
    }
}

void position_command(std::string_view line)
{
    size_t at = 0;
    next_word(line, at);
    const std::string_view kind = next_word(line, at);
    std::string_view fen;
    if (kind == "startpos") {
        fen = start_fen;
    } else if (kind == "fen") {
        fen = text_before(line, at, "moves");
    } else {
        say("position needs startpos or fen", line);
        return;
    }
    const std::string_view after = next_word(line, at);
    if (!after.empty() && after != "moves") {
        say("position: expected moves", after);
        return;
    }
    if (!read_fen(fen)) {
        say("fen error", fen);
        return;
    }
    // The game's keys are kept move by move, so that the search sees its
    // repetitions; an unplayable move ends the list where it stands.
    for (std::string_view text; !(text = next_word(line, at)).empty();) {
        const unsigned move = parse_move_uci(text);
        if (!move) {
            say("illegal move", text);
            return;
        }
        if (!game_has_room()) {
            say("game too long, not made", text);
            return;
        }
        make_game_move(move);
    }
}

// What the search listens for; set by go.
int64_t node_limit = INT64_MAX;
bool waits_for_stop, stop_heard;

bool listen_to_gui()
{
    if (nodes >= node_limit)
        return true;
    if (uci_mode && heard_stop(false))
        stop_heard = true;
    // An infinite search whose input has ended would never hear its stop.
    return stop_heard || (waits_for_stop && input_ended());
}

struct go_settings {
    int64_t time[2] = {-1, -1}, increment[2] = {0, 0};
    int64_t moves_to_go = 0, move_time = -1, depth = -1, nodes = 0;
    bool infinite = false;
};

// The words of go; false on a word it cannot read, after saying which.
bool read_go(std::string_view line, go_settings& go)
{
    size_t at = 0;
    next_word(line, at);
    root_move_choice_count = 0;
    bool choosing_moves = false;
    for (std::string_view word; !(word = next_word(line, at)).empty();) {
        int64_t* number = nullptr;
        if (word == "wtime")
            number = &go.time[0];
        else if (word == "btime")
            number = &go.time[1];
        else if (word == "winc")
            number = &go.increment[0];
        else if (word == "binc")
            number = &go.increment[1];
        else if (word == "movestogo")
            number = &go.moves_to_go;
        else if (word == "movetime")
            number = &go.move_time;
        else if (word == "depth")
            number = &go.depth;
        else if (word == "nodes")
            number = &go.nodes;
        if (number) {
            choosing_moves = false;
            const std::string_view value = next_word(line, at);
            // A clock may run below zero in a GUI that lets it.
            const bool negative = value.starts_with('-');
            if (!read_count(negative ? value.substr(1) : value, *number)) {
                say("go: not a number after", word);
                return false;
            }
            if (negative)
                *number = -*number;
            continue;
        }
        if (word == "infinite" || word == "ponder" || word == "mate") {
            go.infinite = true;
            choosing_moves = false;
            if (word == "mate")
                next_word(line, at);  // its number: searched as infinite
        } else if (word == "searchmoves") {
            choosing_moves = true;
        } else if (choosing_moves) {
            const unsigned move = parse_move_uci(word);
            if (!move)
                say("searchmoves: not a legal move", word);
            else if (root_move_choice_count < static_cast<int>(root_move_choice.size()))
                root_move_choice[root_move_choice_count++] = static_cast<uint16_t>(move);
        } else {
            say("go: unknown word", word);
            return false;
        }
    }
    return true;
}

void go_command(std::string_view line)
{
    go_settings go;
    if (!read_go(line, go)) {
        root_move_choice_count = 0;
        return;
    }
    const int side = ply & 1;
    move_limits limits{INT_MAX, no_stop_after};
    if (go.infinite) {
        // No clock: the search ends at its depth, its nodes or "stop".
    } else if (go.move_time >= 0) {
        limits = {go.move_time, go.move_time};
    } else if (go.time[side] >= 0) {
        limits = clock_limits(go.time[side], go.increment[side],
                              static_cast<int32_t>(std::min<int64_t>(go.moves_to_go, INT_MAX)));
    }
    move_time = static_cast<int32_t>(std::clamp<int64_t>(limits.soft, 0, INT_MAX));
    stop_after = limits.hard;
    time_limit = no_time_limit;  // xboard's; go gives its own
    node_limit = go.nodes > 0 ? go.nodes : INT64_MAX;
    waits_for_stop = go.infinite;
    stop_heard = false;
    // "depth 0" searches one ply: a move is always given.
    const int depth = go.depth >= 0 ? static_cast<int>(std::clamp<int64_t>(go.depth, 1, max_test_depth)) : max_test_depth;

    unsigned move = 0;
    if (!root_move_choice_count)
        move = book_lookup_as("info string book:", print_move_uci, false);
    if (!move) {
        clear_search_memory();
        forget_shown_line();
        search_listener = listen_to_gui;
        // Stopped early, the search still gives a move when there is one.
        move = root_search(depth);
        search_listener = listen_to_nothing;
    }
    root_move_choice_count = 0;
    stop_after = no_stop_after;
    node_limit = INT64_MAX;
    // UCI's infinite search gives its move only when told to stop.
    while (waits_for_stop && !stop_heard && uci_mode && !input_ended())
        stop_heard = heard_stop(true);
    waits_for_stop = false;
    std::fputs("bestmove ", stdout);
    if (move)
        print_move_uci(move);
    else
        std::fputs("0000", stdout);
    std::putchar('\n');
}

struct uci_row {
    std::string_view name;
    void (*handler)(std::string_view line);
};

constexpr uci_row uci_table[] = {
    {"uci", uci_command},
    {"debug", ignore_line},
    {"isready", isready_command},
    {"setoption", setoption_command},
    {"register", ignore_line},
    {"ucinewgame", ucinewgame_command},
    {"position", position_command},
    {"go", go_command},
    // Between searches there is nothing to stop.
    {"stop", ignore_line},
    {"ponderhit", ignore_line},
    {"quit", quit_command},
};

}  // namespace

bool is_uci_switch(std::string_view line) { return first_word(line) == "uci"; }

void uci_line(std::string_view line)
{
    const std::string_view word = first_word(line);
    if (word.empty())
        return;
    for (const uci_row& row : uci_table)
        if (row.name == word) {
            row.handler(line);
            return;
        }
    say("unknown command", line);
}

void run_uci()
{
    // The prompt before "uci" ends its line, so that the GUI reads the
    // hand-shake from the start of a line.
    if (!xboard_mode)
        std::putchar('\n');
    uci_mode = 1;
    report_thinking = print_uci_info;
    start_game();
    print_identity();
    std::string_view line;
    while (read_uci_line(line))
        uci_line(line);
}
