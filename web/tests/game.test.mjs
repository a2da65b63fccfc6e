// The page's own reading of the game: moves applied to the picture of the
// board, SAN with disambiguation and check marks, and the engine's lines.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import * as game from '../game.js';

const position = (fen) => game.positionFromFen(fen);

const san = (fen, text, legal) => game.sanWithoutMark(position(fen), game.parseMove(text), legal);

describe('moves on the board', () => {
  test('castling moves the rook, en passant removes the pawn, promotion changes the piece', () => {
    let p = game.makeMove(position('r3k2r/8/8/8/8/8/8/R3K2R w'), game.parseMove('e1g1'));
    assert.equal(game.placement(p), 'r3k2r/8/8/8/8/8/8/R4RK1');
    assert.equal(p.turn, 'b');
    p = game.makeMove(p, game.parseMove('e8c8'));
    assert.equal(game.placement(p), '2kr3r/8/8/8/8/8/8/R4RK1');
    p = game.makeMove(position('4k3/8/8/3pP3/8/8/8/4K3 w'), game.parseMove('e5d6'));
    assert.equal(game.placement(p), '4k3/8/3P4/8/8/8/8/4K3');
    p = game.makeMove(position('3qk3/4P3/8/8/8/8/8/4K3 w'), game.parseMove('e7d8=N'));
    assert.equal(p.pieces.d8, 'N');
    p = game.makeMove(position('4k3/8/8/8/8/8/1p6/4K3 b'), game.parseMove('b2b1q'));
    assert.equal(p.pieces.b1, 'q');
    // In knightmate the royal K's jumps are no castling.
    p = game.makeMove(position('4k3/8/8/8/8/8/8/R3K2R w'), game.parseMove('e1f3'));
    assert.equal(game.placement(p), '4k3/8/8/8/8/5K2/8/R6R');
    assert.equal(game.placement(game.startPosition()), 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR');
    assert.deepEqual(position('rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1'), game.startPosition());
    for (const bad of ['8/8/8/8/8/8/8 w', '9/8/8/8/8/8/8/8 w', '7x/8/8/8/8/8/8/8 w', '8/8/8/8/8/8/8/8 x',
                       // a rank of seven squares, and one of nine
                       'rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w', '8/8/8/8/8/8/8/7 w', '8/8/8/4p4/8/8/8/8 w'])
      assert.equal(position(bad), null, bad);
  });
});

describe('SAN', () => {
  test('disambiguation by file, rank or both, only among legal rivals', () => {
    assert.equal(san('4k3/8/8/8/8/5N2/8/1N2K3 w', 'b1d2', ['b1d2', 'f3d2', 'e1e2']), 'Nbd2');
    assert.equal(san('4k3/8/8/R7/8/8/8/R3K3 w', 'a1a3', ['a1a3', 'a5a3']), 'R1a3');
    assert.equal(san('4k3/8/8/8/Q6Q/8/8/4K2Q w', 'h4e4', ['h4e4', 'h1e4', 'a4e4']), 'Qh4e4');
    assert.equal(san('4k3/8/8/8/7Q/8/8/4Q2Q w', 'h4e4', ['h4e4', 'h1e4', 'e1e4']), 'Q4e4');
    // The knight on c3 is pinned: its move to d5 is not in the list.
    assert.equal(san('4k3/8/8/8/8/2N2N2/8/K3r3 w', 'f3d4', ['f3d4', 'a1b1']), 'Nd4');
    assert.equal(san('4k3/8/8/3p4/8/2N5/8/K7 w', 'c3d5', ['c3d5']), 'Nxd5');
    // At the start the other knight's moves go elsewhere: no rival.
    const start = ['a2a3', 'a2a4', 'b2b3', 'b2b4', 'c2c3', 'c2c4', 'd2d3', 'd2d4', 'e2e3', 'e2e4',
                   'f2f3', 'f2f4', 'g2g3', 'g2g4', 'h2h3', 'h2h4', 'b1a3', 'b1c3', 'g1f3', 'g1h3'];
    const initial = game.placement(game.startPosition()) + ' w';
    assert.equal(san(initial, 'b1c3', start), 'Nc3');
    assert.equal(san(initial, 'g1f3', start), 'Nf3');
  });

  test('pawn moves, captures, promotions and castling', () => {
    assert.equal(san('4k3/8/8/8/8/8/4P3/4K3 w', 'e2e4', ['e2e4']), 'e4');
    assert.equal(san('4k3/8/8/3p4/4P3/8/8/4K3 w', 'e4d5', ['e4d5']), 'exd5');
    assert.equal(san('4k3/8/8/3pP3/8/8/8/4K3 w', 'e5d6', ['e5d6']), 'exd6');
    assert.equal(san('3qk3/4P3/8/8/8/8/8/4K3 w', 'e7d8=Q', ['e7d8=Q']), 'exd8=Q');
    assert.equal(san('4k3/8/8/8/8/8/8/4K2R w', 'e1g1', ['e1g1']), 'O-O');
    assert.equal(san('r3k3/8/8/8/8/8/8/4K3 b', 'e8c8', ['e8c8']), 'O-O-O');
  });

  test('check and mate marks, in both variants', () => {
    // Fool's mate: the queen's check has no reply.
    const mated = position('rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w');
    assert.equal(game.inCheck(mated, 'w', false), true);
    assert.equal(game.checkMark(mated, 0, false), '#');
    // A check with any legal reply at all is no mate.
    for (const [replies, mark] of [[0, '#'], [1, '+'], [2, '+'], [3, '+']])
      assert.equal(game.checkMark(mated, replies, false), mark, `${replies} replies`);
    // Stalemate has no mark.
    assert.equal(game.checkMark(position('7k/5Q2/6K1/8/8/8/8/8 b'), 0, false), '');
    // A knight's jump checks the king in chess; in knightmate the N steps like
    // a king and the royal K is checked by it only when next to it.
    const jump = position('4k3/8/8/8/8/5n2/8/4K3 w');
    assert.equal(game.inCheck(jump, 'w', false), true);
    assert.equal(game.inCheck(jump, 'w', true), false);
    const step = position('4k3/8/8/8/8/8/4n3/4K3 w');
    assert.equal(game.inCheck(step, 'w', true), true);
    // The enemy royal K jumps like a knight in knightmate.
    assert.equal(game.inCheck(position('8/8/8/8/8/3k4/8/4K3 w'), 'w', true), true);
    assert.equal(game.inCheck(position('8/8/8/8/8/3k4/8/4K3 w'), 'w', false), false);
    // Sliders are stopped by a piece between; pawns take diagonally forward.
    assert.equal(game.inCheck(position('4r1k1/8/8/8/8/8/4P3/4K3 w'), 'w', false), false);
    assert.equal(game.inCheck(position('4r1k1/8/8/8/8/8/8/4K3 w'), 'w', false), true);
    assert.equal(game.inCheck(position('6k1/8/8/8/8/8/3p4/4K3 w'), 'w', false), true);
    assert.equal(game.inCheck(position('6k1/8/8/8/8/8/8/3pK3 w'), 'w', false), false);
    assert.equal(game.inCheck(position('6k1/8/8/8/8/8/8/b3K3 w'), 'w', false), false);
    assert.equal(game.inCheck(position('6k1/8/8/b7/8/8/8/4K3 w'), 'w', false), true);
  });
});

describe("the engine's lines", () => {
  test('moves, ends of games, book and thinking lines are told apart', () => {
    assert.deepEqual(game.readEngineLine('move e7e8=Q').move, { from: 'e7', to: 'e8', promotion: 'Q' });
    assert.equal(game.readEngineLine('resign').kind, 'resign');
    assert.equal(game.readEngineLine('computer mates').kind, 'mates');
    assert.equal(game.readEngineLine('game over: 1/2-1/2').result, '1/2-1/2');
    assert.equal(game.readEngineLine('game over: 0-1').result, '0-1');
    assert.equal(game.readEngineLine('book: (5)e4, (3)d4').text, '(5)e4, (3)d4');
    assert.deepEqual(game.readEngineLine('6 -21 5 76062 e2e3 e7e6 '),
                     { kind: 'thinking', depth: 6, score: -21, centiseconds: 5, nodes: 76062, line: 'e2e3 e7e6' });
    assert.equal(game.readEngineLine('5 20 100 5000 ').line, '');
    assert.equal(game.readEngineLine('e7e8=Q').kind, 'listed move');
    // Knightmate's king-stepping N, as the engine writes it to a GUI.
    assert.deepEqual(game.readEngineLine('move b2b1=M').move, { from: 'b2', to: 'b1', promotion: 'N' });
    assert.equal(game.positionFromFen('rmbqkbmr/8/8/8/8/8/8/RMBQKBMR w').pieces.b8, 'n');
    assert.equal(game.readEngineLine('20 moves').count, 20);
    assert.equal(game.readEngineLine('1 move').count, 1);
    assert.equal(game.readEngineLine('no such move or command: e2e5').kind, 'error');
  });
});
