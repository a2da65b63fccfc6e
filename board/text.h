// Character tests shared by everything that reads text: FEN, moves and
// command lines.
#pragma once

#include <string_view>

constexpr bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr char to_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The first word of a line: the blanks before it skipped, up to the next blank.
constexpr std::string_view first_word(std::string_view line)
{
    size_t start = 0;
    while (start < line.size() && is_blank(line[start]))
        ++start;
    size_t end = start;
    while (end < line.size() && !is_blank(line[end]))
        ++end;
    return line.substr(start, end - start);
}
