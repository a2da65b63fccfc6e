/*
 * Builds the rules record for normal chess or knightmate by swapping the moves of K and N. Static
 * initialisation starts with normal chess; later changes go through set_variant, which keeps flag
 * and record in agreement.
 */
#include "board/variant.h"

#include "board/geometry.h"
#include "board/position.h"

namespace {

constexpr piece_moves stepping = {leaper_squares.king, king_dirs.data(), king_steps};
constexpr piece_moves jumping = {leaper_squares.knight, knight_dirs.data(), knight_steps};
constexpr uint64_t no_reach[64] = {};

constexpr rules_record make_rules(const piece_moves& royal, const piece_moves& knight)
{
    const uint64_t* const w = leaper_squares.white_pawn;
    const uint64_t* const b = leaper_squares.black_pawn;
    const uint64_t* const n = no_reach;
    // Entries follow the piece codes 0 to 12, so royal.reach sits at 1 and 7.
    return {royal, knight, {n, royal.reach, n, n, n, knight.reach, w, royal.reach, n, n, n, knight.reach, b}};
}

}  // namespace

int32_t knightmate;
rules_record rules = make_rules(stepping, jumping);

void set_variant(int32_t variant)
{
    knightmate = variant;
    rules = knightmate ? make_rules(jumping, stepping) : make_rules(stepping, jumping);
}
