// The bench's positions and depths: the search's signature is the sum of
// their node counts, and the thinking-line tests walk their lines.
#pragma once

#include "board/setup.h"

// Fixed test data for the search: each row pairs a FEN with the variant it is played under and the
// depth to search it to. Rows of normal chess come first and the knightmate rows last. Since the
// signature adds up the node counts of the rows, adding, dropping or editing a row, or changing
// its depth, gives a different signature.
struct bench_position {
    const char* name;
    // 0 for normal chess, 1 for knightmate. The FEN text does not tell the variants apart: "start"
    // and "km-start" share start_fen, so this field has to go along with the string.
    int knightmate;
    // From 4 to 12 here, larger where few pieces leave few moves: "kpk" goes to 12, the crowded
    // "kiwipete" only to 5.
    int depth;
    // The strings written out below stop after the en passant field, with no move counters;
    // "french-ep" ends in d6, the others in "-".
    const char* fen;
};

inline constexpr bench_position bench_positions[] = {
    {"start", 0, 7, start_fen.data()},
    {"italian", 0, 6, "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq -"},
    {"sicilian", 0, 6, "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq -"},
    {"french-ep", 0, 6, "rnbqkbnr/ppp2ppp/4p3/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6"},
    {"kiwipete", 0, 5, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -"},
    {"qgd", 0, 6, "r1bq1rk1/pp2bppp/2n1pn2/2pp4/2PP4/2N1PN2/PP2BPPP/R1BQ1RK1 w - -"},
    {"symmetric", 0, 5, "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -"},
    {"tactics", 0, 6, "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -"},
    {"promo", 0, 6, "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -"},
    {"castle-black", 0, 6, "r3k2r/ppp2ppp/2nqbn2/3pp3/3PP3/2NQBN2/PPP2PPP/R3K2R b KQkq -"},
    {"open-centre", 0, 6, "r1bqr1k1/pp3ppp/2n2n2/2bp4/8/2N2NP1/PP2PPBP/R1BQ1RK1 w - -"},
    {"in-check", 0, 6, "rnbqkbnr/ppp2ppp/3p4/1B2p3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq -"},
    {"mate-in-1", 0, 4, "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq -"},
    {"mate-in-2", 0, 5, "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq -"},
    {"mate-in-3", 0, 5, "r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq -"},
    {"perpetual", 0, 7, "6k1/5p1p/6p1/8/8/1q6/5PPP/Q5K1 w - -"},
    {"repetition", 0, 7, "8/8/8/4k3/8/8/8/3QK3 w - -"},
    {"rook-end", 0, 8, "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -"},
    {"pawn-race", 0, 9, "8/5pk1/8/8/8/8/1P3K2/8 w - -"},
    {"kpk", 0, 12, "8/8/8/4k3/8/8/4P3/4K3 w - -"},
    {"queen-end", 0, 6, "8/6k1/8/3q4/8/8/1Q4PP/6K1 b - -"},
    {"underpromote", 0, 6, "8/1P6/8/8/8/8/6k1/K7 w - -"},
    {"km-start", 1, 6, start_fen.data()},
    {"km-open", 1, 5, "rn2kb1r/ppq1ppn1/2p3p1/3p2B1/6b1/2PP4/PPN1P1KP/R1Q2BNR w kq -"},
    {"km-middle", 1, 5, "3rkb2/pp2pp2/2p1bn2/4n2r/3p4/KPPP2N1/P2NPB2/R4BR1 w - -"},
    {"km-late", 1, 6, "4k3/pp2pp2/4bn2/r7/4P3/1P1P2N1/P5B1/R5K1 w - -"},
    {"km-castle", 1, 5, "r3kb1r/pppnpppp/8/8/8/8/PPPPNPPP/R3KB1R w KQkq -"},
    {"km-check", 1, 5, "rnbq1bnr/pppppppp/8/8/3k4/5N2/PPPPPPPP/RNBQKB1R w KQ -"},
    {"km-promote", 1, 6, "8/2P2k2/8/8/8/8/5p2/1K6 w - -"},
    {"km-end", 1, 7, "8/8/3n4/8/4k3/8/2KN4/8 w - -"},
};
