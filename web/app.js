// The board page: a person plays Tovelin, which runs in a Web Worker and is
// spoken to in the xboard protocol, line by line, as a GUI speaks to it.
import { Chessboard, COLOR, INPUT_EVENT_TYPE } from './vendor/cm-chessboard/src/Chessboard.js';
import { Markers, MARKER_TYPE } from './vendor/cm-chessboard/src/extensions/markers/Markers.js';
import { PromotionDialog, PROMOTION_DIALOG_RESULT_TYPE } from
  './vendor/cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js';
import * as game from './game.js';

const ui = Object.fromEntries(
  ['board', 'legend', 'variant', 'side', 'strength', 'fen', 'new-game', 'take-back', 'status', 'thinking', 'moves',
   'engine-state'].map((id) => [id, document.getElementById(id)]));

// ---- The engine -----------------------------------------------------------

let worker = null;
let workerVariant = null;  // the variant the running engine was set up for
let pending = [];          // lines sent and not yet done: {resolve, lines}

function startEngine(variant) {
  if (worker) worker.terminate();
  pending = [];
  // The book is for normal chess; knightmate is chosen before the first "new",
  // so that no book is ever loaded into its game.
  worker = new Worker(`worker.js?book=${variant === 'normal' ? 1 : 0}`);
  workerVariant = variant;
  worker.onmessage = ({ data }) => {
    if (data.type === 'line') {
      if (pending.length) pending[0].lines.push(data.line);
      showThinking(data.line);
    } else if (data.type === 'done') {
      const done = pending.shift();
      if (done) done.resolve(done.lines);
    } else if (data.type === 'ready') {
      ui['engine-state'].textContent = 'engine ready' + (data.book ? ', opening book loaded' : '');
    }
  };
}

// One command line; gives the lines the engine printed for it.
function send(line) {
  return new Promise((resolve) => {
    pending.push({ resolve, lines: [] });
    worker.postMessage({ type: 'line', line });
  });
}

async function sendAll(lines) {
  let out = [];
  for (const line of lines) out = out.concat(await send(line));
  return out;
}

// "sd N" alone leaves the time of an earlier "st"; "st" lifts the depth limit.
function strengthCommands() {
  const choice = ui.strength.value;
  return choice.startsWith('sd') ? ['st 33554', choice] : [choice];
}

// ---- The game -------------------------------------------------------------

const state = {
  session: 0,          // a new game makes the answers to older lines stale
  variant: 'normal',
  user: 'w',
  plies: [],           // {position (before), move, san}
  position: game.startPosition(),
  legal: [],           // the user's legal moves, in the engine's coordinate form
  phase: 'loading',    // loading, your-move, thinking, over
};

const knightmate = () => state.variant === 'knightmate';

function setPhase(phase, text) {
  state.phase = phase;
  document.body.dataset.phase = phase;
  ui.status.textContent = text;
  ui.status.classList.toggle('over', phase === 'over');
  ui['take-back'].disabled = phase === 'thinking' || phase === 'loading' || state.plies.length === 0;
  if (phase === 'your-move' && !window.tovelinInteractiveAt) window.tovelinInteractiveAt = performance.now();
}

async function listMoves() {
  const lines = await send('ls');
  return lines.map(game.readEngineLine).filter((l) => l.kind === 'listed move').map((l) => l.text);
}

function showThinking(line) {
  const said = game.readEngineLine(line);
  if (said.kind === 'book') {
    // "(77)e5, (51)c5": the candidates by how many book lines play them.
    const candidates = [...said.text.matchAll(/\((\d+)\)([^,\s]+)/g)].map((m) => [m[2], +m[1]])
      .sort((a, b) => b[1] - a[1]);
    ui.thinking.textContent = 'book: ' + candidates.map(([move, count]) => `${move} (${count})`).join(', ');
  } else if (said.kind === 'thinking') {
    const score = Math.abs(said.score) > 29000
      ? (said.score > 0 ? 'mate found' : 'mated')
      : (said.score >= 0 ? '+' : '') + (said.score / 100).toFixed(2);
    ui.thinking.textContent = `depth ${said.depth} · score ${score} for Tovelin · ${(said.centiseconds / 100).toFixed(2)} s · ` +
      `${said.nodes.toLocaleString('en')} nodes` + (said.line ? ` · ${said.line}` : '');
  }
}

// Gives a promise that holds until the board has drawn the position.
function render() {
  const drawn = board.setPosition(game.placement(state.position), false);
  board.removeMarkers(MARKER_TYPE.square);
  const last = state.plies.at(-1);
  if (last) {
    board.addMarker(MARKER_TYPE.square, last.move.from);
    board.addMarker(MARKER_TYPE.square, last.move.to);
  }
  ui.moves.replaceChildren();
  state.plies.forEach((ply, i) => {
    const white = ply.position.turn === 'w';
    if (white || i === 0) {
      const item = document.createElement('li');
      item.value = Math.floor(i / 2) + 1;
      if (!white) item.append(Object.assign(document.createElement('span'), { className: 'ply', textContent: '…' }));
      ui.moves.append(item);
    }
    ui.moves.lastChild.append(Object.assign(document.createElement('span'), { className: 'ply', textContent: ply.san }));
  });
  return drawn;
}

function record(move, legalBefore) {
  const before = state.position;
  state.position = game.makeMove(before, move);
  state.plies.push({ position: before, move, san: game.sanWithoutMark(before, move, legalBefore) });
}

// The check mark of the last move, once the replies to it are known.
function markLast(replies) {
  const last = state.plies.at(-1);
  if (last) last.san = last.san.replace(/[+#]$/, '') + game.checkMark(state.position, replies, knightmate());
}

function endOfGame(replies) {
  if (replies > 0) return false;
  const mated = game.inCheck(state.position, state.position.turn, knightmate());
  const userMated = state.position.turn === state.user;
  setPhase('over', mated ? (userMated ? 'Checkmate: Tovelin wins.' : 'Checkmate: you win.')
                         : 'Stalemate: the game is drawn.');
  return true;
}

// The user's turn: the legal moves come from the engine.
async function yourMove(session) {
  const legal = await listMoves();
  if (session !== state.session) return;
  state.legal = legal;
  markLast(legal.length);
  await render();
  if (session !== state.session) return;
  if (!endOfGame(legal.length)) setPhase('your-move', 'Your move.');
}

// The computer's turn: "go" makes it play the side to move, and it answers
// with a move line (after a book line or thinking lines), a resignation or
// the end of the game.
async function computerMove(session, engineLegal = null) {
  setPhase('thinking', 'Tovelin is thinking…');
  if (!engineLegal) engineLegal = await listMoves();
  if (session !== state.session) return;
  const lines = await send('go');
  if (session !== state.session) return;
  for (const said of lines.map(game.readEngineLine)) {
    if (said.kind === 'move') {
      record(said.move, engineLegal);
    } else if (said.kind === 'resign') {
      // The engine makes no move when it resigns and stops playing: its
      // board is the one shown.
      await render();
      if (session !== state.session) return;
      setPhase('over', 'Tovelin resigns: you win.');
      return;
    } else if (said.kind === 'game over') {
      // With moves to play, the game has run into the ply limit.
      await render();
      if (session !== state.session) return;
      if (engineLegal.length) setPhase('over', 'Draw: the game reached the limit of 1000 plies.');
      else endOfGame(0);
      return;
    }
  }
  await yourMove(session);
}

async function userMove(move) {
  const session = state.session;
  const legalBefore = state.legal;
  state.legal = [];
  setPhase('thinking', 'Tovelin is thinking…');
  record(move, legalBefore);
  render();
  const answer = await sendAll(['force', game.moveText(move)]);
  if (session !== state.session) return;
  const refused = answer.map(game.readEngineLine).find((l) => l.kind === 'error');
  if (refused) {
    setPhase('over', refused.text.includes('too long')
      ? 'Draw: the game reached the limit of 1000 plies.' : 'The engine refused the move: ' + refused.text);
    return;
  }
  const replies = await listMoves();
  if (session !== state.session) return;
  markLast(replies.length);
  await render();
  if (session !== state.session) return;
  if (!endOfGame(replies.length)) await computerMove(session, replies);
}

async function newGame() {
  const session = ++state.session;
  state.variant = ui.variant.value;
  state.user = ui.side.value;
  state.plies = [];
  state.legal = [];
  const fen = ui.fen.value.trim();
  state.position = fen ? game.positionFromFen(fen) : game.startPosition();
  if (!state.position) {
    state.position = game.startPosition();
    setPhase('over', 'That FEN text is not a position.');
    return;
  }
  setPhase('loading', 'Starting a new game…');
  ui.thinking.textContent = '—';
  ui.legend.hidden = !knightmate();
  makeBoard();
  render();
  // A search cannot be stopped: a new game while the engine thinks gets a new
  // engine, as does every knightmate game and a return to normal chess.
  const fresh = knightmate() || workerVariant !== 'normal' || !worker || pending.length > 0;
  if (fresh) startEngine(state.variant);
  const setUp = fresh ? ['xboard', 'protover 2'] : [];
  if (knightmate()) setUp.push('variant knightmate');
  await sendAll([...setUp, 'new', 'force', 'post', ...strengthCommands()]);
  if (session !== state.session) return;
  if (fen) {
    const answer = await send('setboard ' + fen);
    if (session !== state.session) return;
    if (answer.some((line) => /error/.test(line))) {
      setPhase('over', 'Tovelin cannot play from that position: ' + answer.join(' '));
      return;
    }
  }
  if (state.position.turn === state.user) await yourMove(session);
  else await computerMove(session);
}

// Take back the last move pair: plies go until one of the user's own moves
// has gone and the user is to move, or the computer starts again from the top.
async function takeBack() {
  if (state.phase === 'thinking' || state.phase === 'loading' || !state.plies.length) return;
  const session = state.session;
  setPhase('thinking', 'Taking back…');
  do {
    await send('undo');
    if (session !== state.session) return;
    const ply = state.plies.pop();
    state.position = ply.position;
    if (ply.position.turn === state.user) break;
  } while (state.plies.length);
  render();
  ui.thinking.textContent = '—';
  if (state.position.turn === state.user) await yourMove(session);
  else await computerMove(session);
}

// ---- The board ------------------------------------------------------------

let board = null;

function makeBoard() {
  if (board) board.destroy();
  board = new Chessboard(ui.board, {
    position: game.placement(state.position),
    orientation: state.user === 'w' ? COLOR.white : COLOR.black,
    assetsUrl: 'vendor/cm-chessboard/assets/',
    assetsCache: false,
    style: {
      pieces: { file: knightmate() ? 'pieces/knightmate.svg' : 'pieces/standard.svg' },
      animationDuration: 150,
    },
    extensions: [{ class: Markers }, { class: PromotionDialog }],
  });
  ui.board.dataset.variant = state.variant;
  board.enableMoveInput(onMoveInput, state.user === 'w' ? COLOR.white : COLOR.black);
}

function onMoveInput(event) {
  if (event.type === INPUT_EVENT_TYPE.moveInputStarted) {
    return state.phase === 'your-move' &&
      state.legal.some((m) => game.parseMove(m).from === event.squareFrom);
  }
  if (event.type !== INPUT_EVENT_TYPE.validateMoveInput) return undefined;
  const fitting = state.legal.map(game.parseMove)
    .filter((m) => m.from === event.squareFrom && m.to === event.squareTo);
  if (!fitting.length) {
    if (!state.position.pieces[event.squareTo] ||
        (state.position.pieces[event.squareTo] === state.position.pieces[event.squareTo].toUpperCase()) !==
        (state.user === 'w')) ui.status.textContent = 'That move is not legal. Your move.';
    return false;
  }
  if (fitting.length === 1) {
    setTimeout(() => userMove(fitting[0]));
    return true;
  }
  // A promotion: the person chooses the piece.
  setTimeout(() => board.showPromotionDialog(event.squareTo, state.user === 'w' ? COLOR.white : COLOR.black,
    (result) => {
      if (result.type === PROMOTION_DIALOG_RESULT_TYPE.pieceSelected) {
        const letter = result.piece[1].toUpperCase();
        userMove(fitting.find((m) => m.promotion === letter) || fitting[0]);
      } else {
        render();
      }
    }));
  return true;
}

ui.fen.value = new URLSearchParams(location.search).get('fen') || '';
ui['new-game'].addEventListener('click', () => newGame());
ui['take-back'].addEventListener('click', () => takeBack());
ui.variant.addEventListener('change', () => newGame());
ui.side.addEventListener('change', () => newGame());
ui.strength.addEventListener('change', () => { if (worker) sendAll(strengthCommands()); });

newGame();
