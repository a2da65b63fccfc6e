// Shared set-up for the in-process tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "board/movegen.h"
#include "board/position.h"
#include "board/setup.h"
#include "interface/settings.h"
#include "notation/book.h"
#include "search/search.h"

// "e4" as a square, "e2e4" plus any flag bits as a move word.
constexpr int square(const char* name) { return (name[0] - 'a') * 8 + (name[1] - '1'); }
constexpr unsigned word(const char* coord, unsigned flags = 0)
{
    return static_cast<unsigned>(square(coord) * 64 + square(coord + 2)) | flags;
}
constexpr unsigned to_queen = 0x1000, to_rook = 0x3000, to_bishop = 0x5000, to_knight = 0x7000;

// All 67 bytes of the position, for comparing before and after.
inline std::array<uint8_t, sizeof(position_record)> position_bytes()
{
    std::array<uint8_t, sizeof(position_record)> bytes;
    std::memcpy(bytes.data(), &position, sizeof position);
    return bytes;
}

// A fresh engine state with `fen` on the board: the tables of start-up, the
// generator at 1, empty table and history.
inline void set_up(std::string_view fen, bool knightmate_rules = false)
{
    knightmate = knightmate_rules;
    random_state = 1;
    prepare_start_up();
    book_size = 0;
    clear_trans_table();
    history.fill(0);
    show_thinking = 1;
    move_time = start_move_time;
    max_depth = start_max_depth;
    ASSERT_TRUE(read_fen(fen)) << fen;
}

// What `action` writes to standard output.
inline std::string output_of(const std::function<void()>& action)
{
    testing::internal::CaptureStdout();
    action();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
