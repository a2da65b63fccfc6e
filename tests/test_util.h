// Shared set-up for the in-process tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/castling.h"
#include "board/move_order.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/setup.h"
#include "board/variant.h"
#include "interface/settings.h"
#include "interface/start_up.h"
#include "interface/thinking.h"
#include "notation/book.h"
#include "search/search.h"

// "e4" as a square, "e2e4" plus any flag bits as a move word.
constexpr int square(const char* name) { return (name[0] - 'a') * 8 + (name[1] - '1'); }
constexpr unsigned word(const char* coord, unsigned flags = 0)
{
    return static_cast<unsigned>(square(coord) * 64 + square(coord + 2)) | flags;
}
constexpr unsigned to_queen = 0x1000, to_rook = 0x3000, to_bishop = 0x5000, to_knight = 0x7000;

// All 68 bytes of the position, for comparing before and after.
inline std::array<uint8_t, sizeof(position_record)> position_bytes()
{
    std::array<uint8_t, sizeof(position_record)> bytes;
    std::memcpy(bytes.data(), &position, sizeof position);
    return bytes;
}

// What a look-ahead or a refused command must leave as it found it: the
// position, the stack tops, the game record and the keys of its plies.
// Look-aheads may write scratch above the tops.
struct game_state {
    std::array<uint8_t, sizeof(position_record)> position;
    int32_t ply;
    int move_sp, undo_sp;
    std::vector<uint8_t> undo;
    std::vector<uint32_t> hashes;
};

inline game_state current_state()
{
    return {position_bytes(), ply, move_sp, undo_sp,
            std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(undo_stack.data()),
                                 reinterpret_cast<const uint8_t*>(undo_stack.data() + undo_sp)),
            std::vector<uint32_t>(hash_history.begin(), hash_history.begin() + ply + 1)};
}

inline void expect_same_state(const game_state& before)
{
    const game_state now = current_state();
    EXPECT_EQ(now.position, before.position);
    EXPECT_EQ(now.ply, before.ply);
    EXPECT_EQ(now.move_sp, before.move_sp);
    EXPECT_EQ(now.undo_sp, before.undo_sp);
    EXPECT_TRUE(now.undo == before.undo) << "undo_stack changed";
    EXPECT_TRUE(now.hashes == before.hashes) << "hash_history changed";
}

// A fresh engine state with `fen` on the board: the tables of start-up, the
// generator at 1, empty table and history.
inline void set_up(std::string_view fen, bool knightmate_rules = false)
{
    reset_engine();
    clear_search_memory();
    set_variant(knightmate_rules);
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
