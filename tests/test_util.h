// Shared set-up for the in-process tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "board/movegen.h"
#include "board/position.h"
#include "board/setup.h"
#include "interface/settings.h"
#include "notation/book.h"
#include "search/search.h"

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
