// The page's picture of the game: the pieces on their squares, the engine's
// move lines read into moves, and moves written in SAN. Which moves are legal
// is never decided here: that comes from the engine's "ls".
//
// A position is {pieces, turn}: pieces maps a square name ("e4") to a FEN
// letter ("P" white pawn, "k" black king), turn is "w" or "b".

export const FILES = 'abcdefgh';

export function startPosition() {
  const pieces = {};
  const back = 'RNBQKBNR';
  for (let f = 0; f < 8; f++) {
    pieces[FILES[f] + '1'] = back[f];
    pieces[FILES[f] + '2'] = 'P';
    pieces[FILES[f] + '7'] = 'p';
    pieces[FILES[f] + '8'] = back[f].toLowerCase();
  }
  return { pieces, turn: 'w', castling: 'KQkq', ep: '', halfmove: 0, fullmove: 1 };
}

// A FEN text read into a position, or the reason it cannot be read. M and m,
// knightmate's N as a GUI writes it, are read as N and n. Castling rights
// without their king and rook in place, and an en-passant square without the
// pawn that has just stepped past it, are dropped, so that the page and the
// engine keep the same rights.
export function readFen(fen) {
  const fields = fen.trim().split(/\s+/);
  const [rows, turn = 'w', castling = '-', ep = '-', halfmove = '0', fullmove = '1'] = fields;
  const ranks = rows.split('/');
  if (ranks.length !== 8) return { error: 'the placement needs eight ranks, divided by /' };
  const pieces = {};
  for (const [i, row] of ranks.entries()) {
    let f = 0;
    for (const c of row) {
      if (f >= 8) return { error: `rank ${8 - i} has more than eight squares` };
      if (/[1-8]/.test(c)) f += Number(c);
      else if (/[KQRBNPkqrbnp]/.test(c)) pieces[FILES[f++] + (8 - i)] = c;
      else if (/[Mm]/.test(c)) pieces[FILES[f++] + (8 - i)] = c === 'M' ? 'N' : 'n';  // knightmate's N
      else return { error: `"${c}" is not a piece or a number of squares` };
    }
    if (f !== 8) return { error: `rank ${8 - i} has ${f > 8 ? 'more' : 'fewer'} than eight squares` };
  }
  if (!/^[wb]$/.test(turn)) return { error: 'the side to move is not w or b' };
  if (!/^(-|[KQkq]{1,4})$/.test(castling)) return { error: 'the castling field is not KQkq or -' };
  if (!/^(-|[a-h][36])$/.test(ep)) return { error: 'the en-passant field is not a square on rank 3 or 6, or -' };
  if (!/^\d{1,4}$/.test(halfmove) || !/^\d{1,4}$/.test(fullmove) || fields.length > 6)
    return { error: 'the move counters are not two numbers' };
  const rights = [...castling].filter((right) => {
    const white = right === right.toUpperCase();
    const rank = white ? '1' : '8';
    const rook = (right.toUpperCase() === 'K' ? 'h' : 'a') + rank;
    return pieces['e' + rank] === (white ? 'K' : 'k') && pieces[rook] === (white ? 'R' : 'r');
  });
  let passed = '';
  if (ep !== '-') {
    const stepped = ep[0] + (turn === 'w' ? '5' : '4'), behind = ep[0] + (turn === 'w' ? '7' : '2');
    if (ep[1] === (turn === 'w' ? '6' : '3') && pieces[stepped] === (turn === 'w' ? 'p' : 'P') &&
        !pieces[ep] && !pieces[behind]) passed = ep;
  }
  return { position: { pieces, turn, castling: [...new Set(rights)].join(''), ep: passed,
                       halfmove: Number(halfmove), fullmove: Math.max(1, Number(fullmove)) } };
}

// The position of a FEN text, or null when it cannot be read.
export function positionFromFen(fen) {
  return readFen(fen).position || null;
}

const COLOUR_NAME = { w: 'White', b: 'Black' };

// Why Tovelin cannot play from a position that reads well, or '' when it
// can: the checks a GUI makes before it sets a position up.
export function positionProblem(position, knightmate) {
  for (const colour of ['w', 'b']) {
    const mine = Object.entries(position.pieces).filter(([, p]) => (p === p.toUpperCase()) === (colour === 'w'));
    const count = (letter) => mine.filter(([, p]) => p.toUpperCase() === letter).length;
    const name = COLOUR_NAME[colour];
    if (count('K') === 0) return `${name} has no king`;
    if (count('K') > 1) return `${name} has more than one king`;
    if (count('P') > 8) return `${name} has more than eight pawns`;
    if (mine.length > 16) return `${name} has more than sixteen pieces`;
    const promoted = Math.max(0, count('Q') - 1) + Math.max(0, count('R') - 2) + Math.max(0, count('B') - 2) +
                     Math.max(0, count('N') - 2);
    if (promoted > 8 - count('P')) return `${name} has more pieces than its missing pawns could have become`;
  }
  const lastRank = Object.keys(position.pieces).find((s) => position.pieces[s].toUpperCase() === 'P' &&
                                                         (s[1] === '1' || s[1] === '8'));
  if (lastRank) return `a pawn stands on ${lastRank}, a first or last rank`;
  const waiting = position.turn === 'w' ? 'b' : 'w';
  if (inCheck(position, waiting, knightmate))
    return `${COLOUR_NAME[waiting]} is in check with ${COLOUR_NAME[position.turn]} to move`;
  return '';
}

// The placement field of a FEN text, as the board widget takes it.
export function placement(position) {
  const rows = [];
  for (let r = 8; r >= 1; r--) {
    let row = '', empty = 0;
    for (let f = 0; f < 8; f++) {
      const piece = position.pieces[FILES[f] + r];
      if (!piece) { empty++; continue; }
      if (empty) { row += empty; empty = 0; }
      row += piece;
    }
    rows.push(empty ? row + empty : row);
  }
  return rows.join('/');
}

// "e2e4", "e7e8=Q" (the engine's form) or "e7e8q" (the form sent to it).
// Under a GUI the engine writes knightmate's king-stepping N as M: e7e8=M.
export function parseMove(text) {
  const m = /^([a-h][1-8])([a-h][1-8])(?:=?([QRBNMqrbnm]))?$/.exec(text.trim());
  return m ? { from: m[1], to: m[2], promotion: m[3] ? m[3].toUpperCase().replace('M', 'N') : '' } : null;
}

// The coordinate text the engine reads: e2e4, e7e8q.
export function moveText(move) {
  return move.from + move.to + move.promotion.toLowerCase();
}

const isWhite = (piece) => piece === piece.toUpperCase();
const fileOf = (square) => FILES.indexOf(square[0]);
const rankOf = (square) => Number(square[1]);
const squareAt = (f, r) => (f >= 0 && f < 8 && r >= 1 && r <= 8 ? FILES[f] + r : null);

// A king that moves two files along its rank castles, in both variants (the
// knightmate king's own jumps never do that); its rook jumps over it.
function castlingRook(position, move) {
  const piece = position.pieces[move.from];
  if (!piece || piece.toUpperCase() !== 'K' || move.from[1] !== move.to[1]) return null;
  const step = fileOf(move.to) - fileOf(move.from);
  if (Math.abs(step) !== 2) return null;
  const rank = move.from[1];
  return step > 0 ? { from: 'h' + rank, to: 'f' + rank } : { from: 'a' + rank, to: 'd' + rank };
}

// The position after a move that the engine took as legal: the pieces, and
// the rights, en-passant square and counters that FEN text carries.
export function makeMove(position, move) {
  const pieces = { ...position.pieces };
  const piece = pieces[move.from];
  const rook = castlingRook(position, move);
  const pawn = piece.toUpperCase() === 'P';
  const capture = Boolean(pieces[move.to]) || (pawn && move.from[0] !== move.to[0]);
  if (pawn && move.from[0] !== move.to[0] && !pieces[move.to])
    delete pieces[move.to[0] + move.from[1]];  // en passant
  delete pieces[move.from];
  pieces[move.to] = move.promotion ? (isWhite(piece) ? move.promotion : move.promotion.toLowerCase()) : piece;
  if (rook) {
    pieces[rook.to] = pieces[rook.from];
    delete pieces[rook.from];
  }
  // A right goes when its king or rook leaves its square or is taken there.
  const touched = (square) => square === move.from || square === move.to;
  const castling = [...(position.castling || '')].filter((right) => {
    const rank = right === right.toUpperCase() ? '1' : '8';
    return !touched('e' + rank) && !touched((right.toUpperCase() === 'K' ? 'h' : 'a') + rank);
  }).join('');
  const doubleStep = pawn && Math.abs(rankOf(move.to) - rankOf(move.from)) === 2;
  return { pieces, turn: position.turn === 'w' ? 'b' : 'w', castling,
           ep: doubleStep ? move.from[0] + (rankOf(move.from) + rankOf(move.to)) / 2 : '',
           halfmove: pawn || capture ? 0 : (position.halfmove || 0) + 1,
           fullmove: (position.fullmove || 1) + (position.turn === 'b' ? 1 : 0) };
}

// The FEN text of a position; in knightmate the king-stepping N is written
// M, as GUIs and other knightmate programs read it.
export function fenOf(position, knightmate) {
  let rows = placement(position);
  if (knightmate) rows = rows.replace(/N/g, 'M').replace(/n/g, 'm');
  return `${rows} ${position.turn} ${position.castling || '-'} ${position.ep || '-'} ` +
         `${position.halfmove || 0} ${position.fullmove || 1}`;
}

// What makes two positions the same for the repetition rule: the pieces, the
// side to move, the castling rights and an en-passant capture that can be
// played (`legal`, the legal moves there, tells whether it can).
export function repetitionKey(position, legal) {
  const epCapture = position.ep && legal.some((text) => {
    const m = parseMove(text);
    return m && m.to === position.ep && position.pieces[m.from]?.toUpperCase() === 'P';
  });
  return `${placement(position)} ${position.turn} ${position.castling || '-'} ${epCapture ? position.ep : '-'}`;
}

const squareColour = (square) => (fileOf(square) + rankOf(square)) % 2;

// Whether neither side can ever mate. In chess: no pawns, rooks or queens,
// and at most one knight or bishop, or only bishops, all on squares of one
// colour. In knightmate the royal K is mated by a lone bishop or a lone
// king-stepping N with its own K's help (a bishop next to a cornered K, the
// other K cutting its two jumps off), so only the two royal pieces alone are
// a draw; Fairy-Stockfish's searches agree (mate found with K and B, a draw
// score with the bare royal pieces).
export function insufficientMaterial(position, knightmate) {
  const others = Object.entries(position.pieces).filter(([, p]) => p.toUpperCase() !== 'K');
  if (knightmate) return others.length === 0;
  if (others.some(([, p]) => 'PRQ'.includes(p.toUpperCase()))) return false;
  if (others.length <= 1) return true;
  return others.every(([s, p]) => p.toUpperCase() === 'B' && squareColour(s) === squareColour(others[0][0]));
}

// The draw that the rules declare in the last position of a game, or '':
// `keys` are the repetition keys of the game's positions, oldest first.
export function drawByRule(position, keys, knightmate) {
  if (insufficientMaterial(position, knightmate)) return 'insufficient material';
  const last = keys.at(-1);
  if (keys.filter((key) => key === last).length >= 3) return 'threefold repetition';
  if ((position.halfmove || 0) >= 100) return 'the fifty-move rule';
  return '';
}

const KNIGHT_JUMPS = [[1, 2], [2, 1], [2, -1], [1, -2], [-1, -2], [-2, -1], [-2, 1], [-1, 2]];
const KING_STEPS = [[1, 0], [1, 1], [0, 1], [-1, 1], [-1, 0], [-1, -1], [0, -1], [1, -1]];

// Whether the royal piece of `color` stands attacked: for the check mark of a
// move's SAN and for telling checkmate from stalemate. In knightmate the royal
// K jumps like a knight and the N steps like a king.
export function inCheck(position, color, knightmate) {
  const own = color === 'w' ? 'K' : 'k';
  const royal = Object.keys(position.pieces).find((s) => position.pieces[s] === own);
  if (!royal) return false;
  const enemy = (letter) => (color === 'w' ? letter.toLowerCase() : letter.toUpperCase());
  const f = fileOf(royal), r = rankOf(royal);
  const at = (df, dr) => position.pieces[squareAt(f + df, r + dr)];
  const jumper = enemy(knightmate ? 'K' : 'N'), stepper = enemy(knightmate ? 'N' : 'K');
  if (KNIGHT_JUMPS.some(([df, dr]) => at(df, dr) === jumper)) return true;
  if (KING_STEPS.some(([df, dr]) => at(df, dr) === stepper)) return true;
  const pawnRank = color === 'w' ? 1 : -1;  // enemy pawns attack towards us
  if (at(-1, pawnRank) === enemy('P') || at(1, pawnRank) === enemy('P')) return true;
  for (const [df, dr] of KING_STEPS) {
    const straight = df === 0 || dr === 0;
    for (let n = 1; ; n++) {
      const square = squareAt(f + df * n, r + dr * n);
      if (!square) break;
      const piece = position.pieces[square];
      if (!piece) continue;
      if (piece === enemy('Q') || piece === enemy(straight ? 'R' : 'B')) return true;
      break;
    }
  }
  return false;
}

// SAN of a legal move, without its check mark. `legal` holds the legal moves
// of the position in the engine's coordinate form; rivals for the
// disambiguation are the legal moves of the same kind of piece to the same
// square.
export function sanWithoutMark(position, move, legal) {
  const piece = position.pieces[move.from];
  const type = piece.toUpperCase();
  const rook = castlingRook(position, move);
  if (rook) return move.to[0] === 'g' ? 'O-O' : 'O-O-O';
  if (type === 'P') {
    const capture = move.from[0] !== move.to[0] ? move.from[0] + 'x' : '';
    return capture + move.to + (move.promotion ? '=' + move.promotion : '');
  }
  const rivals = legal.map(parseMove).filter((m) => m && m.to === move.to && m.from !== move.from &&
                                                   position.pieces[m.from] === piece);
  let mark = '';
  if (rivals.length) {
    const sameFile = rivals.some((m) => m.from[0] === move.from[0]);
    const sameRank = rivals.some((m) => m.from[1] === move.from[1]);
    if (!sameFile) mark = move.from[0];
    else if (!sameRank) mark = move.from[1];
    else mark = move.from;
  }
  return type + mark + (position.pieces[move.to] ? 'x' : '') + move.to;
}

// The check mark of a move, from the position after it and the number of legal
// replies there.
export function checkMark(after, replies, knightmate) {
  if (!inCheck(after, after.turn, knightmate)) return '';
  return replies === 0 ? '#' : '+';
}

// One line of the engine's output, read into what it says.
export function readEngineLine(line) {
  let m;
  if ((m = /^move (\S+)$/.exec(line))) return { kind: 'move', move: parseMove(m[1]), text: m[1] };
  if (line === 'resign') return { kind: 'resign' };
  if (line === 'computer mates') return { kind: 'mates' };
  if ((m = /^game over: (1-0|0-1|1\/2-1\/2)$/.exec(line))) return { kind: 'game over', result: m[1] };
  if ((m = /^book: (.*)$/.exec(line))) return { kind: 'book', text: m[1] };
  if ((m = /^\s*(\d+) (-?\d+) (\d+) (\d+) ?(.*)$/.exec(line)))
    return { kind: 'thinking', depth: +m[1], score: +m[2], centiseconds: +m[3], nodes: +m[4],
             line: m[5].trim() };
  if (line === 'moves are:') return { kind: 'list start' };
  if ((m = /^(\d+) moves?$/.exec(line))) return { kind: 'list end', count: +m[1] };
  if (parseMove(line)) return { kind: 'listed move', text: line };
  if (/^(no such move or command|error|cannot undo)/.test(line)) return { kind: 'error', text: line };
  return { kind: 'other', text: line };
}

// Piece names for what the page says; in knightmate the royal K jumps like
// a knight and the N steps like a king without being royal.
const NAMES = { K: 'king', Q: 'queen', R: 'rook', B: 'bishop', N: 'knight', P: 'pawn' };
const KNIGHTMATE_NAMES = { ...NAMES, K: 'royal knight', N: 'commoner' };

export function pieceName(letter, knightmate) {
  return (knightmate ? KNIGHTMATE_NAMES : NAMES)[letter.toUpperCase()];
}

// A move in words, for a screen reader: "knight to f6", "pawn takes bishop
// on d5", "castles kingside, check". `san` carries the check mark.
export function moveInWords(position, move, san, knightmate) {
  const mark = san.endsWith('#') ? ', checkmate' : san.endsWith('+') ? ', check' : '';
  if (san.startsWith('O-O')) return (san.startsWith('O-O-O') ? 'castles queenside' : 'castles kingside') + mark;
  const piece = position.pieces[move.from];
  const name = pieceName(piece, knightmate);
  const victim = position.pieces[move.to];
  const passant = !victim && piece.toUpperCase() === 'P' && move.from[0] !== move.to[0];
  let words = victim ? `${name} takes ${pieceName(victim, knightmate)} on ${move.to}`
    : passant ? `${name} takes pawn on ${move.to}, en passant` : `${name} to ${move.to}`;
  if (move.promotion) words += `, becomes a ${pieceName(move.promotion, knightmate)}`;
  return words + mark;
}

// The legal move that a person typed: SAN as the move list writes it (the
// x, the check mark and the = of a promotion may be left out; M may stand
// for knightmate's N) or the squares, e2e4 or e7e8q. Gives {move} or
// {error}. `legal` holds the legal moves in the engine's form.
export function findTypedMove(position, text, legal) {
  const typed = text.trim().replace(/[+#!?]+$/, '').replace(/0/g, 'O');
  if (!typed) return { error: 'Type a move first.' };
  const moves = legal.map(parseMove).filter(Boolean);
  const coordinates = /^([a-h][1-8])-?([a-h][1-8])(?:=?([QRBNMqrbnm]))?$/i.exec(typed);
  if (coordinates) {
    const [, from, to, promotion = ''] = coordinates.map((part) => part && part.toLowerCase());
    const fitting = moves.filter((m) => m.from === from && m.to === to);
    const wanted = promotion.toUpperCase().replace('M', 'N');
    const move = fitting.find((m) => m.promotion === wanted);
    if (move) return { move };
    if (fitting.length > 1) return { error: `Say which piece the pawn becomes: ${from}${to}q, r, b or n.` };
    return { error: `${text.trim()} is not a legal move here.` };
  }
  const simplify = (san) => san.replace(/[x=]/g, '');
  const wanted = simplify(typed.replace(/M/g, 'N'));
  const fitting = moves.filter((m) => {
    const san = sanWithoutMark(position, m, legal);
    return simplify(san) === wanted || (simplify(san).slice(0, -1) === wanted && m.promotion);
  });
  if (fitting.length === 1) return { move: fitting[0] };
  if (fitting.length > 1) return { error: `Say which piece the pawn becomes: ${typed}=Q, R, B or N.` };
  return { error: `${text.trim()} is not a legal move here.` };
}

// The game as PGN, with the tags the engine's own "pgn" writes. `game` has
// the variant, the FEN of a set-up start (or ''), the side the person
// played, the date (a Date), the plies' SAN with check marks and the result
// ("1-0", "0-1", "1/2-1/2" or "*"). In knightmate the king-stepping N is
// written M, in the moves as in the FEN, as other knightmate programs read
// it (Tovelin reads both).
export function pgnOf(game) {
  const knightmate = game.variant === 'knightmate';
  const d = game.date;
  const date = `${d.getFullYear()}.${String(d.getMonth() + 1).padStart(2, '0')}.${String(d.getDate()).padStart(2, '0')}`;
  const tags = [['Event', '?'], ['Site', '?'], ['Date', date], ['Round', '?'],
                ['White', game.user === 'w' ? '?' : 'Tovelin'], ['Black', game.user === 'b' ? '?' : 'Tovelin'],
                ['Result', game.result]];
  if (knightmate) tags.push(['Variant', 'knightmate']);
  if (game.startFen) tags.push(['SetUp', '1'], ['FEN', game.startFen]);
  const first = game.startFen ? readFen(game.startFen).position : startPosition();
  const words = [];
  let number = first.fullmove, turn = first.turn;
  game.sans.forEach((san, i) => {
    // A move number stays on the line of its move.
    const written = knightmate ? san.replace(/N/g, 'M') : san;
    words.push(turn === 'w' ? `${number}. ${written}` : i === 0 ? `${number}... ${written}` : written);
    if (turn === 'b') number++;
    turn = turn === 'w' ? 'b' : 'w';
  });
  words.push(game.result);
  // Movetext lines of at most 79 characters, and a blank line after the game.
  const lines = [];
  for (const word of words) {
    if (lines.length && lines.at(-1).length + 1 + word.length <= 79) lines[lines.length - 1] += ' ' + word;
    else lines.push(word);
  }
  return tags.map(([name, value]) => `[${name} "${value}"]`).join('\n') + '\n\n' + lines.join('\n') + '\n\n';
}
