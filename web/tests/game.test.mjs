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

describe('FEN text', () => {
  test('unreadable texts are told why', () => {
    for (const [fen, reason] of [
      ['hello world', /eight ranks/],
      ['8/8/8/8/8/8/8 w', /eight ranks/],
      ['9/8/8/8/8/8/8/8 w', /"9" is not a piece/],
      ['7x/8/8/8/8/8/8/8 w', /"x" is not a piece/],
      ['44k/8/8/8/8/8/8/8 w', /rank 8 has more than eight squares/],
      ['7/8/8/8/8/8/8/8 w', /rank 8 has fewer than eight squares/],
      ['8/8/8/8/8/8/8/8 x', /side to move/],
      ['8/8/8/8/8/8/8/8 w KX', /castling/],
      ['8/8/8/8/8/8/8/8 w - e5', /en-passant/],
      ['8/8/8/8/8/8/8/8 w - - x 1', /move counters/],
      ['8/8/8/8/8/8/8/8 w - - 0 1 more', /move counters/],
    ]) assert.match(game.readFen(fen).error ?? '', reason, fen);
  });

  test('rights without their pieces and an en-passant square without its pawn are dropped', () => {
    let p = position('r3k3/8/8/8/8/8/8/4K2R w KQkq - 3 9');
    assert.equal(p.castling, 'Kq');
    assert.equal(p.halfmove, 3);
    assert.equal(p.fullmove, 9);
    assert.equal(position('4k3/8/8/8/8/8/8/4K3 b - e3 0 1').ep, '');
    assert.equal(position('4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1').ep, 'e3');
    p = game.startPosition();
    assert.equal(game.fenOf(p, false), 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1');
    assert.equal(game.fenOf(p, true), 'rmbqkbmr/pppppppp/8/8/8/8/PPPPPPPP/RMBQKBMR w KQkq - 0 1');
  });

  test('positions Tovelin cannot play from', () => {
    for (const [fen, problem] of [
      ['8/8/8/8/8/8/8/8 w', 'White has no king'],
      ['4k3/8/8/8/8/8/8/3QK3 w', ''],
      ['8/8/8/8/8/8/8/4K3 w', 'Black has no king'],
      ['k6k/8/8/8/8/8/8/4K3 w', 'Black has more than one king'],
      ['4k3/8/8/8/8/8/8/P3K3 w', 'a pawn stands on a1, a first or last rank'],
      ['4k3/8/8/8/8/P7/PPPPPPPP/4K3 w', 'White has more than eight pawns'],
      ['4k2P/8/8/8/8/8/8/4K3 b', 'a pawn stands on h8, a first or last rank'],
      ['rnbqkbnr/pppppppp/8/8/8/N7/PPPPPPPP/RNBQKBNR w', 'White has more than sixteen pieces'],
      ['4k3/8/8/8/8/8/QQQQQQQQ/QQQQK3 w', 'White has more pieces than its missing pawns could have become'],
      ['4k3/8/8/8/8/8/QQQQQQQQ/Q3K3 b', ''],
      ['4k3/8/8/8/8/8/QQQQQQQQ/QRRRK3 w', 'White has more pieces than its missing pawns could have become'],
      ['4k3/8/8/8/8/8/8/4R1K1 w', 'Black is in check with White to move'],
      ['4k3/8/8/8/8/8/8/4R1K1 b', ''],
    ]) assert.equal(game.positionProblem(position(fen), false), problem, fen);
    // In knightmate the royal K is checked by a jump, not by a step.
    assert.equal(game.positionProblem(position('8/8/8/8/8/3k4/8/4K3 b'), true), 'White is in check with Black to move');
    assert.equal(game.positionProblem(position('8/8/8/8/8/3k4/8/4K3 b'), false), '');
  });
});

describe('the counters, rights and keys that draws are judged by', () => {
  test('moves keep the half-move clock, the move number, the rights and the en-passant square', () => {
    const play = (p, ...moves) => moves.reduce((q, m) => game.makeMove(q, game.parseMove(m)), p);
    let p = play(game.startPosition(), 'g1f3', 'g8f6', 'f3g1');
    assert.equal(game.fenOf(p, false), 'rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 3 2');
    p = play(p, 'e7e5');
    assert.equal(game.fenOf(p, false), 'rnbqkb1r/pppp1ppp/5n2/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 3');
    p = play(position('r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1'), 'a1a8');
    assert.equal(p.castling, 'Kk');
    p = play(p, 'e8g8');
    assert.equal(p.castling, 'K');
    assert.equal(p.halfmove, 1);
  });

  test('repetition keys count an en-passant square only when the capture can be played', () => {
    const p = position('4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1');
    assert.equal(p.ep, 'd6');
    assert.equal(game.repetitionKey(p, ['e5d6', 'e1e2']), '4k3/8/8/3pP3/8/8/8/4K3 w - d6');
    assert.equal(game.repetitionKey(p, ['e5e6', 'e1e2']), '4k3/8/8/3pP3/8/8/8/4K3 w - -');
  });

  // Knightmate's verdicts as Fairy-Stockfish's searches give them: a draw
  // score with the royal pieces alone, a mate found with K and B or K and N.
  const material = [
    // [FEN, chess, knightmate]: true where neither side can mate
    ['4k3/8/8/8/8/8/8/4K3 w', true, true],
    ['4k3/8/8/8/8/8/8/3BK3 w', true, false],
    ['4k3/8/8/8/8/8/8/3NK3 w', true, false],
    ['3bk3/8/8/8/8/8/8/2B1K3 w', true, false],
    ['2b1k3/8/8/8/8/8/8/2B1K3 w', false, false],
    ['4k3/8/8/8/8/8/8/B2BK3 w', false, false],
    ['4k3/8/8/8/8/8/8/B1B1K3 w', true, false],
    ['4k3/8/8/8/8/8/8/2NNK3 w', false, false],
    ['3nk3/8/8/8/8/8/8/3NK3 w', false, false],
    ['4k3/8/8/8/8/8/8/3RK3 w', false, false],
    ['4k3/8/8/8/8/8/4P3/4K3 w', false, false],
  ];
  for (const [fen, chess, knightmate] of material) {
    test(`insufficient material: ${fen}`, () => {
      assert.equal(game.insufficientMaterial(position(fen), false), chess, 'chess');
      assert.equal(game.insufficientMaterial(position(fen), true), knightmate, 'knightmate');
    });
  }

  test('the draws by rule, and the order they are judged in', () => {
    const p = position('4k3/8/8/8/8/8/8/R3K3 w - - 99 80');
    assert.equal(game.drawByRule(p, ['a', 'b', 'a'], false), '');
    assert.equal(game.drawByRule(p, ['a', 'b', 'a', 'b', 'a'], false), 'threefold repetition');
    assert.equal(game.drawByRule({ ...p, halfmove: 100 }, ['a'], false), 'the fifty-move rule');
    assert.equal(game.drawByRule(position('4k3/8/8/8/8/8/8/4K3 w - - 100 80'), ['a'], true), 'insufficient material');
  });
});

describe('moves in words, typed moves and PGN', () => {
  test('words for each kind of move', () => {
    for (const [fen, move, san, knightmate, words] of [
      ['4k3/8/8/8/8/8/8/4K1N1 w', 'g1f3', 'Nf3', false, 'knight to f3'],
      ['4k3/8/8/3p4/4P3/8/8/4K3 w', 'e4d5', 'exd5', false, 'pawn takes pawn on d5'],
      ['4k3/8/8/3pP3/8/8/8/4K3 w', 'e5d6', 'exd6', false, 'pawn takes pawn on d6, en passant'],
      ['3qk3/4P3/8/8/8/8/8/4K3 w', 'e7d8=Q', 'exd8=Q+', false, 'pawn takes queen on d8, becomes a queen, check'],
      ['4k3/8/8/8/8/8/8/4K2R w', 'e1g1', 'O-O', false, 'castles kingside'],
      ['r3k3/8/8/8/8/8/8/4K3 b', 'e8c8', 'O-O-O+', false, 'castles queenside, check'],
      ['6k1/5ppp/8/8/8/8/8/R5K1 w', 'a1a8', 'Ra8#', false, 'rook to a8, checkmate'],
      ['4k3/8/8/8/8/8/8/4K1N1 w', 'e1f3', 'Kf3', true, 'royal knight to f3'],
      ['4k3/8/8/8/8/8/8/4K1N1 w', 'g1g2', 'Ng2', true, 'commoner to g2'],
      ['7k/P7/8/8/8/8/8/K7 w', 'a7a8=N', 'a8=N', true, 'pawn to a8, becomes a commoner'],
    ]) assert.equal(game.moveInWords(position(fen), game.parseMove(move), san, knightmate), words, move);
  });

  test('typed moves: SAN, squares, and what is wrong with the rest', () => {
    const start = game.startPosition();
    const legal = ['g1f3', 'g1h3', 'b1c3', 'b1a3', 'e2e4', 'e2e3', 'd2d4'];
    for (const [typed, found] of [
      ['Nf3', 'g1f3'], ['g1f3', 'g1f3'], ['g1-f3', 'g1f3'], ['e4', 'e2e4'], ['E2E4', 'e2e4'], ['Nc3+', 'b1c3'],
      ['  d4  ', 'd2d4'],
    ]) assert.equal(game.moveText(game.findTypedMove(start, typed, legal).move), found, typed);
    for (const [typed, error] of [['', /Type a move/], ['e5', /not a legal move/], ['Nf4', /not a legal move/],
                                  ['g1g3', /not a legal move/], ['hello', /not a legal move/]])
      assert.match(game.findTypedMove(start, typed, legal).error, error, typed);
    const promoting = position('4k3/P7/8/8/8/8/8/4K3 w');
    const promotions = ['a7a8=Q', 'a7a8=R', 'a7a8=B', 'a7a8=N'];
    assert.match(game.findTypedMove(promoting, 'a8', promotions).error, /Say which piece/);
    assert.match(game.findTypedMove(promoting, 'a7a8', promotions).error, /Say which piece/);
    assert.equal(game.findTypedMove(promoting, 'a8=R', promotions).move.promotion, 'R');
    assert.equal(game.findTypedMove(promoting, 'a8Q', promotions).move.promotion, 'Q');
    assert.equal(game.findTypedMove(promoting, 'a7a8n', promotions).move.promotion, 'N');
    assert.equal(game.findTypedMove(promoting, 'a8=M', promotions).move.promotion, 'N');
  });

  test('PGN: the tags, a set-up start with Black to move, knightmate letters, lines of at most 79', () => {
    const date = new Date(2026, 0, 5);
    const pgn = game.pgnOf({ variant: 'normal', startFen: '4k3/8/8/8/8/8/8/R3K3 b - - 0 30', user: 'b', date,
                             sans: ['Kd7', 'Ra7+', 'Kc6'], result: '*' });
    assert.equal(pgn, '[Event "?"]\n[Site "?"]\n[Date "2026.01.05"]\n[Round "?"]\n' +
      '[White "Tovelin"]\n[Black "?"]\n[Result "*"]\n[SetUp "1"]\n[FEN "4k3/8/8/8/8/8/8/R3K3 b - - 0 30"]\n\n' +
      '30... Kd7 31. Ra7+ Kc6 *\n\n');
    const knightmate = game.pgnOf({ variant: 'knightmate', startFen: '', user: 'w', date,
                                    sans: ['Nc3', 'Kf6'], result: '1/2-1/2' });
    assert.ok(knightmate.endsWith('[Result "1/2-1/2"]\n[Variant "knightmate"]\n\n1. Mc3 Kf6 1/2-1/2\n\n'), knightmate);
    const long = game.pgnOf({ variant: 'normal', startFen: '', user: 'w', date, result: '*',
                              sans: Array.from({ length: 80 }, (_, i) => ['Nf3', 'Nf6', 'Ng1', 'Ng8'][i % 4]) });
    const lines = long.split('\n\n')[1].split('\n');
    assert.ok(lines.length > 1 && lines.every((line) => line.length <= 79));
    assert.ok(lines.every((line) => !/\d\.$/.test(line)), 'a move number apart from its move');
    assert.equal(lines.join(' ').split(' ').length, 80 + 40 + 1);
  });
});
