#include "board/variant.h"

#include "board/geometry.h"
#include "board/position.h"

namespace {

constexpr piece_moves stepping = {leaper_squares.king, king_dirs.data(), king_steps};
constexpr piece_moves jumping = {leaper_squares.knight, knight_dirs.data(), knight_steps};

}  // namespace

int32_t knightmate;
rules_record rules = {stepping, jumping};

void set_variant(int32_t variant)
{
    knightmate = variant;
    rules = knightmate ? rules_record{jumping, stepping} : rules_record{stepping, jumping};
}
