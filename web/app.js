// The board page: a person plays Tovelin, which runs in a Web Worker and is
// spoken to in the xboard protocol, line by line, as a GUI speaks to it.
import { Chessboard, COLOR, INPUT_EVENT_TYPE } from './vendor/cm-chessboard/src/Chessboard.js';
import { Markers, MARKER_TYPE } from './vendor/cm-chessboard/src/extensions/markers/Markers.js';
import { PromotionDialog, PROMOTION_DIALOG_RESULT_TYPE } from
  './vendor/cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js';
import { Accessibility } from './vendor/cm-chessboard/src/extensions/accessibility/Accessibility.js';
import * as game from './game.js';

const ui = Object.fromEntries(
  ['board', 'legend', 'variant', 'side', 'strength', 'fen', 'new-game', 'take-back', 'status', 'said', 'verdict',
   'notice', 'thinking', 'moves', 'engine-state', 'move-form', 'move-entry', 'first', 'back', 'forward', 'last',
   'copy-pgn', 'download-pgn', 'copy-fen'].map((id) => [id, document.getElementById(id)]));

const START_FEN = { normal: 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1',
                    knightmate: 'rmbqkbmr/pppppppp/8/8/8/8/PPPPPPPP/RMBQKBMR w KQkq - 0 1' };

// ---- The engine -----------------------------------------------------------

// One engine in its worker; a new game may start one beside the engine in use
// and keep the old game when the new engine refuses its position.
let engine = null;

function startEngine(variant) {
  // The book is for normal chess; knightmate is chosen before the first "new",
  // so that no book is ever loaded into its game.
  const started = { worker: new Worker(`worker.js?book=${variant === 'normal' ? 1 : 0}`), variant, pending: [],
                    ready: false };
  started.worker.onmessage = ({ data }) => {
    if (data.type === 'line') {
      if (started.pending.length) started.pending[0].lines.push(data.line);
      if (started === engine) showThinking(data.line);
    } else if (data.type === 'done') {
      const done = started.pending.shift();
      if (done) done.resolve(done.lines);
    } else if (data.type === 'ready') {
      started.ready = true;
      started.book = data.book;
      if (started === engine) showEngineState();
    }
  };
  return started;
}

function showEngineState() {
  ui['engine-state'].textContent = engine.ready
    ? 'engine ready' + (engine.book ? ', opening book loaded' : '') : 'loading the engine…';
}

// One command line; gives the lines the engine printed for it. Every line
// sent is kept in window.tovelinSent, for the page's tests.
const sent = window.tovelinSent = [];

function send(line, to = engine) {
  if (to === engine) sent.push(line);
  return new Promise((resolve) => {
    to.pending.push({ resolve, lines: [] });
    to.worker.postMessage({ type: 'line', line });
  });
}

async function sendAll(lines, to = engine) {
  let out = [];
  for (const line of lines) out = out.concat(await send(line, to));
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
  startFen: '',        // the set-up position's FEN, '' for the start position
  date: new Date(),
  plies: [],           // {position (before), move, san, words, shown}
  keys: [],            // the repetition key of each position reached
  position: game.startPosition(),
  legal: [],           // the user's legal moves, in the engine's coordinate form
  phase: 'loading',    // loading, your-move, thinking, over
  result: '*',
  view: null,          // the ply count of the position shown, null for the current one
};

const knightmate = () => state.variant === 'knightmate';
const haveGame = () => board !== null;

function setPhase(phase, text, said = null) {
  state.phase = phase;
  document.body.dataset.phase = phase;
  if (said !== null) ui.said.textContent = said;
  ui.verdict.textContent = text;
  ui.status.classList.toggle('over', phase === 'over');
  // Buttons are never disabled, so that a button in use keeps the focus; one
  // that cannot act says so and does nothing.
  ui['take-back'].setAttribute('aria-disabled', String(!canTakeBack()));
  showBrowsing();
  if (phase === 'your-move' && !window.tovelinInteractiveAt) window.tovelinInteractiveAt = performance.now();
}

function endGame(result, text) {
  state.result = result;
  setPhase('over', text);
}

// The result for a win by the person (true) or by Tovelin.
const winFor = (person) => ((state.user === 'w') === person ? '1-0' : '0-1');

function notify(text) {
  ui.notice.textContent = text;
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

// The position shown: the current one, or an earlier one while the person
// steps through the game.
function shownPosition() {
  return state.view === null || state.view >= state.plies.length ? state.position : state.plies[state.view].position;
}

// Gives a promise that holds until the board has drawn the position.
function render() {
  const shown = shownPosition();
  const drawn = board.setPosition(game.placement(shown), false);
  board.removeMarkers();
  board.removeLegalMovesMarkers();
  const lastPly = state.plies[(state.view ?? state.plies.length) - 1];
  if (lastPly) {
    board.addMarker(MARKER_TYPE.square, lastPly.move.from);
    board.addMarker(MARKER_TYPE.square, lastPly.move.to);
  }
  const king = Object.keys(shown.pieces).find((s) => shown.pieces[s] === (shown.turn === 'w' ? 'K' : 'k'));
  if (king && game.inCheck(shown, shown.turn, knightmate())) board.addMarker(MARKER_TYPE.frameDanger, king);
  renderMoves();
  showBrowsing();
  return drawn;
}

// The move list changes only where the game did, so that its live region
// announces each new move once and nothing when moves are taken back.
function renderMoves() {
  const plies = state.plies.filter((ply) => ply.shown);
  const items = [...ui.moves.querySelectorAll('.ply')];
  let same = 0;
  while (same < items.length && same < plies.length && items[same].dataset.san === plies[same].san) same++;
  for (const item of items.slice(same)) {
    const line = item.parentElement;
    item.remove();
    if (!line.querySelector('.ply')) line.remove();
  }
  plies.slice(same).forEach((ply, k) => {
    const i = same + k;
    const white = ply.position.turn === 'w';
    if (white || i === 0) {
      const line = document.createElement('li');
      line.value = ply.position.fullmove;
      if (!white) line.append(Object.assign(document.createElement('span'), { className: 'gap', textContent: '…' }));
      ui.moves.append(line);
    }
    const item = document.createElement('span');
    item.className = 'ply';
    item.dataset.san = ply.san;
    item.append(Object.assign(document.createElement('span'), { className: 'san', textContent: ply.san }),
                Object.assign(document.createElement('span'), { className: 'visually-hidden',
                                                                textContent: ply.words }));
    item.querySelector('.san').setAttribute('aria-hidden', 'true');
    ui.moves.lastChild.append(item);
  });
  ui.moves.querySelectorAll('.ply').forEach((item, i) => {
    if (state.view !== null && i === state.view - 1) item.setAttribute('aria-current', 'step');
    else item.removeAttribute('aria-current');
  });
  ui.moves.scrollTop = ui.moves.scrollHeight;
}

function record(move, legalBefore) {
  const before = state.position;
  state.position = game.makeMove(before, move);
  state.plies.push({ position: before, move, san: game.sanWithoutMark(before, move, legalBefore), shown: false });
  state.view = null;
}

// The check mark and the words of the last move, once the replies to it are
// known; the move list shows it from then on.
function markLast(replies) {
  const last = state.plies.at(-1);
  if (!last || last.shown) return;
  last.san = last.san.replace(/[+#]$/, '') + game.checkMark(state.position, replies, knightmate());
  last.words = game.moveInWords(last.position, last.move, last.san, knightmate());
  last.shown = true;
}

// Whether the game ends in the current position, whose legal moves are
// `legal`: mate, stalemate or a draw by rule. Said in words when it does.
function endOfGame(legal) {
  state.keys[state.plies.length] = game.repetitionKey(state.position, legal);
  state.keys.length = state.plies.length + 1;
  if (legal.length === 0) {
    const mated = game.inCheck(state.position, state.position.turn, knightmate());
    const userMated = state.position.turn === state.user;
    if (mated) endGame(winFor(!userMated), userMated ? 'Checkmate: Tovelin wins.' : 'Checkmate: you win.');
    else endGame('1/2-1/2', 'Stalemate: the game is drawn.');
    return true;
  }
  // Keys from before a capture, a pawn move or a lost right never come back,
  // so the whole game's keys can be counted.
  const draw = game.drawByRule(state.position, state.keys, knightmate());
  if (!draw) return false;
  endGame('1/2-1/2', `Draw by ${draw}.`);
  return true;
}

// Words for the last move, said in the status.
function lastMoveWords() {
  const last = state.plies.at(-1);
  if (!last) return '';
  const who = last.position.turn === state.user ? 'You play' : 'Tovelin plays';
  return `${who} ${last.words}.`;
}

// The user's turn: the legal moves come from the engine.
async function yourMove(session, legal = null) {
  if (!legal) legal = await listMoves();
  if (session !== state.session) return;
  state.legal = legal;
  markLast(legal.length);
  await render();
  if (session !== state.session) return;
  ui.said.textContent = lastMoveWords();
  if (!endOfGame(legal)) setPhase('your-move', 'Your move.');
}

// The computer's turn: "go" makes it play the side to move, and it answers
// with a move line (after a book line or thinking lines), a resignation or
// the end of the game.
async function computerMove(session, engineLegal = null) {
  setPhase('thinking', 'Tovelin is thinking…');
  if (!engineLegal) engineLegal = await listMoves();
  if (session !== state.session) return;
  // The game may be over before the computer is asked (a set-up position).
  markLast(engineLegal.length);
  render();
  ui.said.textContent = lastMoveWords();
  if (endOfGame(engineLegal)) return;
  setPhase('thinking', 'Tovelin is thinking…');
  const lines = await send('go');
  if (session !== state.session) return;
  for (const said of lines.map(game.readEngineLine)) {
    if (said.kind === 'resign') state.result = winFor(true);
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
      if (engineLegal.length) endGame('1/2-1/2', 'Draw: the game reached the limit of 1000 plies.');
      else endOfGame([]);
      return;
    }
  }
  await yourMove(session);
}

async function userMove(move) {
  const session = state.session;
  const legalBefore = state.legal;
  state.legal = [];
  setPhase('thinking', 'Tovelin is thinking…', '');
  record(move, legalBefore);
  render();
  const answer = await sendAll(['force', game.moveText(move)]);
  if (session !== state.session) return;
  const refused = answer.map(game.readEngineLine).find((l) => l.kind === 'error');
  if (refused) {
    if (refused.text.includes('too long')) endGame('1/2-1/2', 'Draw: the game reached the limit of 1000 plies.');
    else endGame('*', 'The engine refused the move: ' + refused.text);
    return;
  }
  const replies = await listMoves();
  if (session !== state.session) return;
  markLast(replies.length);
  await render();
  if (session !== state.session) return;
  ui.said.textContent = lastMoveWords();
  if (!endOfGame(replies)) await computerMove(session, replies);
}

// A position the page will not start from: the reason is shown and the game
// on screen stays as it was. Before the first game the start position is
// played instead, so that the page is never without a game.
function refuse(reason) {
  closePromotionDialog();
  notify(reason);
  if (!haveGame()) return startGame('');
  ui.variant.value = state.variant;
  ui.side.value = state.user;
  render();
  return Promise.resolve();
}

let starting = 0;  // the newest request for a game

async function newGame() {
  notify('');
  const text = ui.fen.value.trim();
  const variant = ui.variant.value;
  if (text) {
    const read = game.readFen(text);
    if (read.error) return refuse(`That FEN text is not a position: ${read.error}.`);
    const problem = game.positionProblem(read.position, variant === 'knightmate');
    if (problem) return refuse(`Tovelin cannot play from that position: ${problem}.`);
    return startGame(game.fenOf(read.position, variant === 'knightmate'));
  }
  return startGame('');
}

async function startGame(fen) {
  const request = ++starting;
  const variant = ui.variant.value;
  // A search cannot be stopped: a new game while the engine thinks gets a new
  // engine, as does every knightmate game, a return to normal chess and a
  // set-up position (which the engine may refuse while the old game goes on).
  const fresh = fen !== '' || variant === 'knightmate' || !engine || engine.variant !== 'normal' ||
                engine.pending.length > 0;
  const next = fresh ? startEngine(variant) : engine;
  if (!fresh) {
    state.session++;
    setPhase('loading', 'Starting a new game…', '');
  }
  const setUp = fresh ? ['xboard', 'protover 2'] : [];
  if (variant === 'knightmate') setUp.push('variant knightmate');
  await sendAll([...setUp, 'new', 'force', 'post', ...strengthCommands()], next);
  const answer = fen ? await send('setboard ' + fen, next) : [];
  if (request !== starting) {
    if (next !== engine) next.worker.terminate();
    return;
  }
  if (answer.some((line) => /error/.test(line))) {
    next.worker.terminate();
    return refuse('Tovelin cannot play from that position.');
  }
  if (next !== engine) {
    engine?.worker.terminate();
    engine = next;
    showEngineState();
  }
  const session = ++state.session;
  document.body.dataset.game = String(session);
  closePromotionDialog();
  Object.assign(state, { variant, user: ui.side.value, startFen: fen, date: new Date(), plies: [], keys: [],
                         legal: [], result: '*', view: null,
                         position: fen ? game.readFen(fen).position : game.startPosition() });
  ui.thinking.textContent = '—';
  ui.legend.hidden = !knightmate();
  ui.fen.placeholder = START_FEN[state.variant];
  makeBoard();
  render();
  setPhase('loading', 'Starting a new game…', '');
  if (state.position.turn === state.user) await yourMove(session);
  else await computerMove(session);
}

const canTakeBack = () => (state.phase === 'your-move' || state.phase === 'over') && state.plies.length > 0;

// Take back the last move pair: plies go until one of the user's own moves
// has gone and the user is to move, or the computer starts again from the top.
async function takeBack() {
  if (!canTakeBack()) return;
  closePromotionDialog();
  const session = state.session;
  setPhase('thinking', 'Taking back…', '');
  do {
    await send('undo');
    if (session !== state.session) return;
    const ply = state.plies.pop();
    state.position = ply.position;
    if (ply.position.turn === state.user) break;
  } while (state.plies.length);
  state.keys.length = state.plies.length;
  state.view = null;
  state.result = '*';
  render();
  ui.thinking.textContent = '—';
  if (state.position.turn === state.user) await yourMove(session);
  else await computerMove(session);
}

// ---- Stepping through the game ---------------------------------------------

const shownPlies = () => state.plies.filter((ply) => ply.shown).length;

function showBrowsing() {
  const at = state.view ?? shownPlies();
  ui.first.setAttribute('aria-disabled', String(at === 0));
  ui.back.setAttribute('aria-disabled', String(at === 0));
  ui.forward.setAttribute('aria-disabled', String(state.view === null));
  ui.last.setAttribute('aria-disabled', String(state.view === null));
  document.body.dataset.view = state.view === null ? 'now' : String(state.view);
}

function browse(to) {
  if (!haveGame()) return;
  closePromotionDialog();
  const plies = shownPlies();
  const at = Math.max(0, Math.min(plies, to));
  state.view = at >= plies ? null : at;
  render();
  const ply = state.plies[at - 1];
  notify(state.view === null ? 'The position now.'
    : at === 0 ? 'The start of the game. Moves are played from the position now.'
      : `After ${ply.position.fullmove}${ply.position.turn === 'w' ? '.' : '...'} ${ply.san}: ${ply.words}. ` +
        'Moves are played from the position now.');
}

// ---- Keeping the game -------------------------------------------------------

function pgnText() {
  return game.pgnOf({ variant: state.variant, startFen: state.startFen, user: state.user, date: state.date,
                      sans: state.plies.filter((ply) => ply.shown).map((ply) => ply.san), result: state.result });
}

async function copyText(text, what) {
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    // Without the clipboard interface (an insecure origin), a selected text
    // area is copied the old way.
    const area = Object.assign(document.createElement('textarea'), { value: text });
    document.body.append(area);
    area.select();
    document.execCommand('copy');
    area.remove();
  }
  notify(`${what} copied.`);
}

function downloadPgn() {
  const link = Object.assign(document.createElement('a'), {
    href: URL.createObjectURL(new Blob([pgnText()], { type: 'application/x-chess-pgn' })),
    download: `tovelin-${state.date.toISOString().slice(0, 10)}.pgn`,
  });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  notify('PGN downloaded.');
}

// ---- The board ------------------------------------------------------------

let board = null;
let promotionOpen = null;  // the open promotion dialog's move, if any

function makeBoard() {
  const hadFocus = board && ui.board.contains(document.activeElement);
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
    extensions: [{ class: Markers }, { class: PromotionDialog },
                 { class: Accessibility, props: { language: 'en', keyboardMoveInput: true, movePieceForm: false,
                                                  boardAsTable: true, piecesAsList: false,
                                                  brailleNotationInAlt: false } }],
  });
  board.view.svg.setAttribute('aria-label', 'Chessboard: arrow keys choose a square, Enter picks a piece up and ' +
                              'puts it down');
  ui.board.dataset.variant = state.variant;
  board.enableMoveInput(onMoveInput, state.user === 'w' ? COLOR.white : COLOR.black);
  if (hadFocus) board.view.svg.focus();
  // The markers as [class, square] pairs, for the page's tests.
  window.tovelinMarkers = () => board.getMarkers().map((m) => [m.type.class, m.square]);
}

function closePromotionDialog() {
  promotionOpen = null;
  if (board && board.isPromotionDialogShown()) {
    const dialog = board.getExtension(PromotionDialog);
    dialog.state.callback = null;
    dialog.setDisplayState('hidden');
  }
}

const playing = () => state.phase === 'your-move' && state.view === null;

function onMoveInput(event) {
  if (event.type === INPUT_EVENT_TYPE.moveInputStarted) {
    if (!playing()) return false;
    const targets = state.legal.map(game.parseMove).filter((m) => m.from === event.squareFrom);
    if (!targets.length) return false;
    board.removeLegalMovesMarkers();
    board.addLegalMovesMarkers(targets.map((m) => ({ to: m.to, promotion: m.promotion.toLowerCase() })));
    return true;
  }
  if (event.type === INPUT_EVENT_TYPE.moveInputCanceled || event.type === INPUT_EVENT_TYPE.moveInputFinished) {
    board.removeLegalMovesMarkers();
    return undefined;
  }
  if (event.type !== INPUT_EVENT_TYPE.validateMoveInput) return undefined;
  if (!playing()) return false;
  const fitting = state.legal.map(game.parseMove)
    .filter((m) => m.from === event.squareFrom && m.to === event.squareTo);
  if (!fitting.length) {
    if (!state.position.pieces[event.squareTo] ||
        (state.position.pieces[event.squareTo] === state.position.pieces[event.squareTo].toUpperCase()) !==
        (state.user === 'w')) ui.verdict.textContent = 'That move is not legal. Your move.';
    return false;
  }
  if (fitting.length === 1) {
    setTimeout(() => userMove(fitting[0]));
    return true;
  }
  // A promotion: the person chooses the piece. The dialog's answer counts
  // only for the game and the move it was opened for.
  const asked = { session: state.session, plies: state.plies.length };
  promotionOpen = asked;
  setTimeout(() => promotionOpen === asked && board.showPromotionDialog(event.squareTo, state.user === 'w' ? COLOR.white : COLOR.black,
    (result) => {
      if (promotionOpen !== asked || state.session !== asked.session || state.plies.length !== asked.plies ||
          !playing()) return;
      promotionOpen = null;
      if (result.type === PROMOTION_DIALOG_RESULT_TYPE.pieceSelected) {
        const letter = result.piece[1].toUpperCase();
        userMove(fitting.find((m) => m.promotion === letter) || fitting[0]);
      } else {
        render();
      }
    }));
  return true;
}

function typedMove(event) {
  event.preventDefault();
  if (!playing()) {
    notify(state.phase === 'your-move' ? 'Step forward to the position now to play.' : 'It is not your move.');
    return;
  }
  const found = game.findTypedMove(state.position, ui['move-entry'].value, state.legal);
  if (found.error) {
    notify(found.error);
    return;
  }
  notify('');
  ui['move-entry'].value = '';
  closePromotionDialog();
  userMove(found.move);
}

function onButton(id, action) {
  ui[id].addEventListener('click', () => {
    if (ui[id].getAttribute('aria-disabled') !== 'true') action();
  });
}

ui.fen.value = new URLSearchParams(location.search).get('fen') || '';
ui['new-game'].addEventListener('click', () => newGame());
onButton('take-back', () => takeBack());
ui.variant.addEventListener('change', () => newGame());
ui.side.addEventListener('change', () => newGame());
ui.strength.addEventListener('change', () => { if (engine) sendAll(strengthCommands()); });
ui['move-form'].addEventListener('submit', typedMove);
onButton('first', () => browse(0));
onButton('back', () => browse((state.view ?? shownPlies()) - 1));
onButton('forward', () => browse((state.view ?? shownPlies()) + 1));
onButton('last', () => browse(Infinity));
ui['copy-pgn'].addEventListener('click', () => copyText(pgnText(), 'PGN'));
ui['download-pgn'].addEventListener('click', () => downloadPgn());
ui['copy-fen'].addEventListener('click', () => copyText(game.fenOf(shownPosition(), knightmate()), 'FEN'));

newGame();
