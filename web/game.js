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
  return { pieces, turn: 'w' };
}

// A position from a FEN text's placement and side-to-move fields (the rest
// is the engine's business; M and m, knightmate's N as a GUI writes it, are
// read as N and n); null when the placement is not eight ranks of
// eight squares.
export function positionFromFen(fen) {
  const [rows, turn = 'w'] = fen.trim().split(/\s+/);
  const ranks = rows.split('/');
  if (ranks.length !== 8 || !/^[wb]$/.test(turn)) return null;
  const pieces = {};
  for (const [i, row] of ranks.entries()) {
    let f = 0;
    for (const c of row) {
      if (/[1-8]/.test(c)) f += Number(c);
      else if (/[KQRBNPkqrbnp]/.test(c) && f < 8) pieces[FILES[f++] + (8 - i)] = c;
      else if (/[Mm]/.test(c) && f < 8) pieces[FILES[f++] + (8 - i)] = c === 'M' ? 'N' : 'n';  // knightmate's N
      else return null;
    }
    if (f !== 8) return null;
  }
  return { pieces, turn };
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

// The position after a move that the engine took as legal.
export function makeMove(position, move) {
  const pieces = { ...position.pieces };
  const piece = pieces[move.from];
  const rook = castlingRook(position, move);
  if (piece.toUpperCase() === 'P' && move.from[0] !== move.to[0] && !pieces[move.to])
    delete pieces[move.to[0] + move.from[1]];  // en passant
  delete pieces[move.from];
  pieces[move.to] = move.promotion ? (isWhite(piece) ? move.promotion : move.promotion.toLowerCase()) : piece;
  if (rook) {
    pieces[rook.to] = pieces[rook.from];
    delete pieces[rook.from];
  }
  return { pieces, turn: position.turn === 'w' ? 'b' : 'w' };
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
