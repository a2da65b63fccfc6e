// The board page in headless Chromium, played as a person plays it: pieces
// dragged with the mouse, buttons clicked, the board read off the page.
//   TOVELIN_PAGE=build-web/page node --test web/tests/
// Chromium is the one on PATH (or CHROMIUM=/path/to/it); the board's
// screenshots are kept next to the page folder.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { accessSync, constants, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = path.resolve(process.env.TOVELIN_PAGE || path.join(here, '..', '..', 'build-web', 'page'));
const artefactDir = path.dirname(pageDir);

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try { accessSync(candidate, constants.X_OK); return candidate; } catch { /* not here */ }
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

let server, browser, origin;

before(async () => {
  server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1'],
                 { cwd: pageDir, stdio: ['ignore', 'pipe', 'ignore'] });
  origin = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /port (\d+)/.exec(text);
      if (m) resolve(`http://127.0.0.1:${m[1]}`);
    });
    server.on('exit', () => reject(new Error('the web server did not start')));
  });
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
});

after(async () => {
  await browser?.close();
  server?.kill();
});

async function openPage(fen = '', viewport = { width: 1200, height: 820 }) {
  const context = await browser.newContext({ viewport, acceptDownloads: true });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
  const page = await context.newPage();
  page.on('close', () => context.close().catch(() => {}));
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  page.requests = [];
  page.on('request', (r) => page.requests.push(r.url()));
  await page.goto(`${origin}/index.html` + (fen ? '?fen=' + encodeURIComponent(fen) : ''));
  await yourMove(page);
  return page;
}

const phase = (page) => page.evaluate(() => document.body.dataset.phase);
// The state of the game in words ("Your move.", "Checkmate: you win.").
const status = (page) => page.locator('#verdict').innerText();

// A move that may end the game: the page then says so instead of "Your move".
async function dragAndSettle(page, from, to) {
  await drag(page, from, to);
  await page.waitForFunction(() => ['your-move', 'over'].includes(document.body.dataset.phase) &&
                                   document.querySelectorAll('#moves .ply').length > 0, null, { timeout: 20000 });
}

const yourMove = (page, timeout = 20000) =>
  page.waitForFunction(() => document.body.dataset.phase === 'your-move', null, { timeout });

// Square name to piece letter (FEN: "P" white pawn, "n" black knight), as drawn.
const boardPieces = (page) => page.evaluate(() => {
  const pieces = {};
  for (const g of document.querySelectorAll('#board g[data-square][data-piece]')) {
    const [color, type] = g.dataset.piece;
    pieces[g.dataset.square] = color === 'w' ? type.toUpperCase() : type;
  }
  return pieces;
});

// The board drawn as expected, once its drawing (a frame or two) is done.
async function expectBoard(page, expected, message) {
  for (let tries = 0; ; tries++) {
    const pieces = await boardPieces(page);
    try {
      assert.deepEqual(pieces, expected, message);
      return;
    } catch (error) {
      if (tries >= 20) throw error;
      await page.waitForTimeout(100);
    }
  }
}

const moveList = (page) => page.$$eval('#moves .ply .san', (plies) => plies.map((p) => p.textContent));
// What a screen reader hears of the move list: the words of each move.
const moveWords = (page) => page.$$eval('#moves .ply .visually-hidden', (plies) => plies.map((p) => p.textContent));

async function drag(page, from, to) {
  const box = async (square) => {
    const b = await page.locator(`#board rect[data-square="${square}"]`).boundingBox();
    return [b.x + b.width / 2, b.y + b.height / 2];
  };
  const [x1, y1] = await box(from), [x2, y2] = await box(to);
  await page.mouse.move(x1, y1);
  await page.mouse.down();
  await page.mouse.move(x2, y2, { steps: 8 });
  await page.mouse.up();
}

// a7-a8 chosen as N in the dialog, and the engine's answer awaited: the
// list and the board show the new N.
async function promoteOnA8ToN(page) {
  await drag(page, 'a7', 'a8');
  await page.click('#board .promotion-dialog-button-group[data-piece="wn"]');
  await page.waitForFunction(() => document.querySelectorAll('#moves .ply').length >= 2 &&
                                   document.body.dataset.phase === 'your-move', null, { timeout: 20000 });
  assert.equal((await moveList(page))[0], 'a8=N');
  assert.equal((await boardPieces(page)).a8, 'N');
}

// The same in normal chess, where king and knight against king is a draw.
async function promoteOnA8ToNAndDraw(page) {
  await drag(page, 'a7', 'a8');
  await page.click('#board .promotion-dialog-button-group[data-piece="wn"]');
  await page.waitForFunction(() => document.body.dataset.phase === 'over', null, { timeout: 20000 });
  assert.deepEqual(await moveList(page), ['a8=N']);
  assert.equal((await boardPieces(page)).a8, 'N');
  assert.equal(await status(page), 'Draw by insufficient material.');
}

// A person's move by dragging: the first of the wished moves that the page
// takes; then the engine's answer. Gives the move made.
async function playOneOf(page, wishes) {
  const before = (await moveList(page)).length;
  for (const [from, to] of wishes) {
    await drag(page, from, to);
    const taken = await page.waitForFunction((n) => document.querySelectorAll('#moves .ply').length > n,
                                             before, { timeout: 600 }).then(() => true, () => false);
    if (taken) {
      await page.waitForFunction((n) => document.querySelectorAll('#moves .ply').length >= n + 2 &&
                                        document.body.dataset.phase === 'your-move', before, { timeout: 20000 });
      return [from, to];
    }
  }
  throw new Error('none of the moves was taken: ' + wishes.join(' '));
}

const SAN = /^(O-O(-O)?|[KQRBN][a-h]?[1-8]?x?[a-h][1-8]|[a-h](x[a-h])?[1-8](=[QRBN])?)[+#]?$/;

describe('normal chess', () => {
  // About 0.3 s on an idle machine; the bound holds on a loaded two-core one.
  test('the page is ready within five seconds and shows the start position', async (t) => {
    const page = await openPage();
    const interactiveAt = await page.evaluate(() => window.tovelinInteractiveAt);
    t.diagnostic(`load to interactive: ${Math.round(interactiveAt)} ms`);
    console.log(`load to interactive: ${Math.round(interactiveAt)} ms`);
    assert.ok(interactiveAt < 5000, `interactive after ${interactiveAt} ms`);
    const pieces = await boardPieces(page);
    assert.equal(Object.keys(pieces).length, 32);
    assert.equal(pieces.e1, 'K');
    assert.equal(pieces.d8, 'q');
    assert.deepEqual(await moveList(page), []);
    assert.deepEqual(page.errors, []);
    // Everything comes from the page's own folder, the worker's engine and
    // book included.
    assert.ok(page.requests.some((url) => url.endsWith('/tovelin-engine.wasm')));
    assert.ok(page.requests.some((url) => url.endsWith('/book.txt')));
    assert.deepEqual(page.requests.filter((url) => !url.startsWith(origin + '/') && !url.startsWith('data:')), []);
    await page.close();
  });

  test('a short game by dragging, with the engine answering, then take-back', async () => {
    const page = await openPage();
    await page.selectOption('#strength', 'sd 2');
    const wishes = [
      [['e2', 'e4'], ['d2', 'd4']],
      [['g1', 'f3'], ['b1', 'c3'], ['d2', 'd3']],
      [['f1', 'c4'], ['f1', 'e2'], ['b1', 'c3'], ['d2', 'd3']],
      [['e1', 'g1'], ['d2', 'd3'], ['h2', 'h3'], ['a2', 'a3']],
    ];
    const snapshots = [await boardPieces(page)];
    for (const [i, wish] of wishes.entries()) {
      const before = await boardPieces(page);
      const [from, to] = await playOneOf(page, wish);
      const now = await boardPieces(page);
      const plies = await moveList(page);
      assert.equal(plies.length, 2 * (i + 1), `plies after move ${i + 1}: ${plies}`);
      plies.forEach((san) => assert.match(san, SAN));
      // The person's piece went where it was dragged (unless the engine took
      // it there at once), and the engine moved one of its own (black) pieces.
      const [mine, reply] = plies.slice(-2);
      assert.ok(mine === 'O-O' || mine.includes(to), `${mine} is not the move ${from}${to}`);
      assert.ok(now[to] === before[from] || reply.includes('x' + to), `${before[from]} not on ${to}`);
      assert.ok(now[from] === undefined || now[from] === now[from].toLowerCase());
      assert.ok(Object.keys(now).some((s) => now[s] !== before[s] && now[s] === now[s].toLowerCase()),
                'no black piece moved');
      assert.match(await page.locator('#thinking').innerText(), /^(depth \d+ · score|book: )/);
      snapshots.push(now);
    }
    const shown = await moveList(page);
    assert.ok(['e4', 'd4'].includes(shown[0]));
    await page.screenshot({ path: path.join(artefactDir, 'screenshot.png') });

    // Take back one move pair, twice: the board goes back each time.
    for (const back of [3, 2]) {
      await page.click('#take-back');
      await yourMove(page);
      assert.deepEqual(await boardPieces(page), snapshots[back]);
      assert.deepEqual(await moveList(page), shown.slice(0, 2 * back));
    }
    // And the game goes on from there.
    await playOneOf(page, [['h2', 'h3'], ['a2', 'a3']]);
    assert.equal((await moveList(page)).length, 6);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('an illegal drop is refused and the board stays as it was', async () => {
    const page = await openPage();
    const before = await boardPieces(page);
    for (const [from, to] of [['e2', 'e5'], ['e1', 'f3'], ['g1', 'g3'], ['a1', 'a3']]) {
      await drag(page, from, to);
      await page.waitForTimeout(150);
      assert.deepEqual(await boardPieces(page), before, `after dropping ${from} on ${to}`);
    }
    assert.match(await page.locator('#status').innerText(), /not legal/);
    assert.deepEqual(await moveList(page), []);
    // The black pieces are not the person's to move.
    await drag(page, 'e7', 'e5');
    await page.waitForTimeout(150);
    assert.deepEqual(await boardPieces(page), before);
    assert.equal(await page.evaluate(() => document.body.dataset.phase), 'your-move');
    await page.close();
  });

  test('while the engine thinks the page shows its lines, takes no move, and can start anew', async () => {
    // A position that no book line reaches.
    const page = await openPage('rnbqkbnr/ppppppp1/7p/8/8/P7/1PPPPPPP/RNBQKBNR w KQkq - 0 2');
    await page.selectOption('#strength', 'st 10');
    await drag(page, 'g1', 'f3');
    await page.waitForFunction(() => document.body.dataset.phase === 'thinking');
    // The thinking lines arrive while the search goes on.
    await page.waitForFunction(() => /^depth [3-9]/.test(document.getElementById('thinking').textContent));
    assert.equal(await phase(page), 'thinking');
    const during = await boardPieces(page);
    await drag(page, 'd2', 'd4');
    await page.waitForTimeout(150);
    assert.deepEqual(await boardPieces(page), during);
    assert.deepEqual(await moveList(page), ['Nf3']);
    await page.fill('#fen', '');
    const started = Date.now();
    await page.click('#new-game');
    await yourMove(page, 3000);
    assert.ok(Date.now() - started < 3000);
    assert.deepEqual(await moveList(page), []);
    assert.equal(Object.keys(await boardPieces(page)).length, 32);
    await page.close();
  });

  test('a promotion asks for the piece', async () => {
    const page = await openPage('8/P6k/8/8/8/8/8/K7 w - - 0 1');
    await promoteOnA8ToNAndDraw(page);
    await page.close();
  });

  test('playing Black, the engine opens', async () => {
    const page = await openPage();
    await page.selectOption('#strength', 'sd 2');
    await page.selectOption('#side', 'b');
    await page.waitForFunction(() => document.querySelectorAll('#moves .ply').length === 1);
    await yourMove(page);
    const pieces = await boardPieces(page);
    const moved = Object.keys(pieces).filter((s) => pieces[s] === pieces[s].toUpperCase() && s[1] !== '1' && s[1] !== '2');
    assert.equal(moved.length, 1, 'one white piece left its start rows');
    // Black at the bottom: a8's square is below a1's.
    const a8 = await page.locator('#board rect[data-square="a8"]').boundingBox();
    const a1 = await page.locator('#board rect[data-square="a1"]').boundingBox();
    assert.ok(a8.y > a1.y);
    await playOneOf(page, [['e7', 'e5'], ['d7', 'd5'], ['g8', 'f6']]);
    assert.equal((await moveList(page)).length, 3);
    await page.close();
  });
});

describe('the end of a game, said in words', () => {
  test('the person mates, is mated, stalemates; the computer resigns', async () => {
    let page = await openPage('6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1');
    await dragAndSettle(page, 'a1', 'a8');
    assert.equal(await phase(page), 'over');
    assert.equal(await status(page), 'Checkmate: you win.');
    assert.deepEqual(await moveList(page), ['Ra8#']);
    await page.close();

    page = await openPage('1r4k1/8/8/8/8/8/P5PP/7K w - - 0 1');
    await page.selectOption('#strength', 'sd 2');
    await drag(page, 'a2', 'a3');
    await page.waitForFunction(() => document.body.dataset.phase === 'over', null, { timeout: 20000 });
    assert.equal(await status(page), 'Checkmate: Tovelin wins.');
    assert.deepEqual(await moveList(page), ['a3', 'Rb1#']);
    // Taken back, the game goes on.
    await page.click('#take-back');
    await yourMove(page);
    assert.deepEqual(await moveList(page), []);
    await page.close();

    page = await openPage('7k/8/8/6Q1/8/8/8/K7 w - - 0 1');
    await dragAndSettle(page, 'g5', 'g6');
    assert.equal(await status(page), 'Stalemate: the game is drawn.');
    assert.deepEqual(await moveList(page), ['Qg6']);
    await page.close();

    // Two queens up: the third hopeless search is a resignation, and the
    // board stays as the person left it.
    page = await openPage('8/8/8/3k4/8/8/8/5QQK w - - 0 1');
    await page.selectOption('#strength', 'sd 2');
    await playOneOf(page, [['f1', 'e1']]);
    await playOneOf(page, [['e1', 'f1']]);
    await drag(page, 'f1', 'e1');
    await page.waitForFunction(() => document.body.dataset.phase === 'over', null, { timeout: 20000 });
    assert.equal(await status(page), 'Tovelin resigns: you win.');
    const pieces = await boardPieces(page);
    assert.equal(pieces.e1, 'Q');
    assert.equal(Object.values(pieces).filter((p) => p === 'k').length, 1);
    assert.equal((await moveList(page)).length, 5);
    // The engine's board is the one shown: the person's moves still fit it.
    await page.click('#take-back');
    await yourMove(page);
    assert.equal((await moveList(page)).length, 4);
    await playOneOf(page, [['f1', 'e1']]);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe('knightmate', () => {
  test('a pawn promotes to the king-stepping piece', async () => {
    const page = await openPage('7k/P7/8/8/8/8/8/K7 w - - 0 1');
    await page.selectOption('#variant', 'knightmate');
    await page.waitForFunction(() => document.getElementById('board').dataset.variant === 'knightmate');
    await yourMove(page);
    await promoteOnA8ToN(page);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('starts with the right pieces, marked, and plays by its rules', async () => {
    const page = await openPage();
    await page.selectOption('#strength', 'sd 2');
    await page.selectOption('#variant', 'knightmate');
    await page.waitForFunction(() => document.getElementById('board').dataset.variant === 'knightmate');
    await yourMove(page);
    assert.equal(await page.locator('#legend').isVisible(), true);
    const pieces = await boardPieces(page);
    assert.equal(Object.keys(pieces).length, 32);
    for (const [square, piece] of Object.entries({ e1: 'K', e8: 'k', b1: 'N', g1: 'N', b8: 'n', g8: 'n',
                                                  d1: 'Q', a1: 'R', c1: 'B', e2: 'P' }))
      assert.equal(pieces[square], piece, square);
    // The royal pieces and the king-stepping ones are drawn from the knightmate set.
    const hrefs = await page.$$eval('#board g[data-square] use', (uses) =>
      uses.map((u) => u.getAttribute('href')));
    assert.ok(hrefs.every((h) => h.includes('knightmate.svg#')), hrefs[0]);
    await page.screenshot({ path: path.join(artefactDir, 'screenshot-knightmate.png') });
    // The royal K jumps like a knight: e1-f3 is a move here.
    await playOneOf(page, [['e1', 'f3']]);
    const plies = await moveList(page);
    assert.equal(plies[0], 'Kf3');
    assert.match(plies[1], SAN);
    assert.equal((await boardPieces(page)).f3, 'K');
    // Back to normal chess: a fresh engine, where e1-f3 is refused again.
    await page.selectOption('#variant', 'normal');
    await page.waitForFunction(() => document.getElementById('board').dataset.variant === 'normal');
    await yourMove(page);
    await drag(page, 'e1', 'f3');
    await page.waitForTimeout(200);
    assert.equal((await boardPieces(page)).e1, 'K');
    assert.deepEqual(await moveList(page), []);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

// ---- Keyboard and screen reader ---------------------------------------------

// The keyboard's square starts on a1 (White at the bottom); arrow keys move
// it, Enter picks a piece up and puts it down.
async function keyMove(page, at, from, to) {
  const steps = (a, b) => {
    const keys = [];
    const df = b.charCodeAt(0) - a.charCodeAt(0), dr = Number(b[1]) - Number(a[1]);
    for (let i = 0; i < Math.abs(df); i++) keys.push(df > 0 ? 'ArrowRight' : 'ArrowLeft');
    for (let i = 0; i < Math.abs(dr); i++) keys.push(dr > 0 ? 'ArrowUp' : 'ArrowDown');
    return keys;
  };
  for (const key of [...steps(at, from), 'Enter', ...steps(from, to), 'Enter']) await page.keyboard.press(key);
}

const focusedOnBoard = (page) => page.evaluate(() => document.activeElement?.closest('#board') !== null &&
                                                      document.activeElement.tagName === 'svg');

describe('keyboard and screen reader', () => {
  test('a game played to its end by keyboard alone, every move announced in words', async () => {
    // Black's king can only step between h8 and g8.
    const page = await openPage('7k/7p/7P/8/8/8/8/K4R2 w - - 0 1');
    await page.selectOption('#strength', 'sd 2');
    // Tab from the page's start reaches the board first.
    await page.keyboard.press('Tab');
    assert.ok(await focusedOnBoard(page), 'Tab does not reach the board');
    const played = [['a1', 'a1', 'a2'], ['a2', 'a2', 'a1'], ['a1', 'f1', 'f8']];
    const heard = [['You play king to a2.', 'Tovelin plays king to g8.'], ['You play king to a1.', 'Tovelin plays king to h8.']];
    for (const [i, [at, from, to]] of played.entries()) {
      await keyMove(page, at, from, to);
      await page.waitForFunction((n) => document.querySelectorAll('#moves .ply').length >= n &&
                                        ['your-move', 'over'].includes(document.body.dataset.phase),
                                 i < 2 ? 2 * i + 2 : 5, { timeout: 20000 });
      assert.ok(await focusedOnBoard(page), `the focus left the board after move ${i + 1}`);
      if (i < 2) assert.equal(await page.locator('#said').innerText(), heard[i][1]);
    }
    assert.equal(await status(page), 'Checkmate: you win.');
    assert.equal(await page.locator('#said').innerText(), 'You play rook to f8, checkmate.');
    await page.screenshot({ path: path.join(artefactDir, 'screenshot-keyboard.png') });
    assert.deepEqual(await moveList(page), ['Ka2', 'Kg8', 'Ka1', 'Kh8', 'Rf8#']);
    assert.deepEqual(await moveWords(page), ['king to a2', 'king to g8', 'king to a1', 'king to h8',
                                             'rook to f8, checkmate']);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('moves typed in SAN or as squares; wrong ones are explained and change nothing', async () => {
    const page = await openPage();
    await page.selectOption('#strength', 'sd 2');
    const entry = page.locator('#move-entry');
    for (const [typed, said] of [['', /Type a move first/], ['e5', /e5 is not a legal move here/],
                                 ['Ke2', /not a legal move/], ['Nf4', /not a legal move/], ['z9', /not a legal move/]]) {
      await entry.fill(typed);
      await entry.press('Enter');
      assert.match(await page.locator('#notice').innerText(), said, typed);
      assert.deepEqual(await moveList(page), []);
    }
    for (const [i, [typed, san]] of [['Nf3', 'Nf3'], ['d2d4', 'd4'], ['b1-c3', 'Nc3']].entries()) {
      await entry.fill(typed);
      await entry.press('Enter');
      await page.waitForFunction((n) => document.querySelectorAll('#moves .ply').length >= n &&
                                        document.body.dataset.phase === 'your-move', 2 * i + 2, { timeout: 20000 });
      assert.equal((await moveList(page))[2 * i], san, typed);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'move-entry', 'the focus left the field');
      assert.match(await page.locator('#said').innerText(), /^Tovelin plays [a-z ]+ (to|on) [a-h][1-8]/);
    }
    // A button pressed from the keyboard keeps the focus while it acts.
    await page.focus('#take-back');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelectorAll('#moves .ply').length === 4 &&
                                     document.body.dataset.phase === 'your-move', null, { timeout: 20000 });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'take-back');
    await page.close();

    // A promotion typed without its piece asks for it.
    const promoting = await openPage('8/P6k/8/8/8/8/8/K7 w - - 0 1');
    await promoting.fill('#move-entry', 'a8');
    await promoting.press('#move-entry', 'Enter');
    assert.match(await promoting.locator('#notice').innerText(), /Say which piece/);
    await promoting.fill('#move-entry', 'a8=N');
    await promoting.press('#move-entry', 'Enter');
    await promoting.waitForFunction(() => document.body.dataset.phase === 'over', null, { timeout: 20000 });
    assert.equal((await moveList(promoting))[0], 'a8=N');
    assert.equal((await moveWords(promoting))[0], 'pawn to a8, becomes a knight');
    await promoting.close();
  });

  test("Chromium's accessibility tree: the board focusable and named, every control named, live regions", async () => {
    const page = await openPage();
    await page.fill('#move-entry', 'e4');
    await page.press('#move-entry', 'Enter');
    await page.waitForFunction(() => document.querySelectorAll('#moves .ply').length >= 2 &&
                                     document.body.dataset.phase === 'your-move', null, { timeout: 20000 });
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const property = (node, name) => node.properties?.find((p) => p.name === name)?.value.value;
    const shown = nodes.filter((n) => !n.ignored);
    const board = shown.find((n) => n.role?.value === 'application');
    assert.ok(board, 'no application node for the board');
    assert.match(board.name.value, /^Chessboard/);
    assert.equal(property(board, 'focusable'), true);
    const controls = shown.filter((n) => ['button', 'combobox', 'textbox'].includes(n.role?.value));
    assert.ok(controls.length >= 13, `${controls.length} controls`);
    for (const control of controls) assert.ok(control.name?.value?.trim(), `a ${control.role.value} without a name`);
    for (const name of ['Variant', 'You play', 'Tovelin thinks', 'New game', 'Take back', 'Your move (like Nf3 or g1f3)',
                        'Copy PGN', 'Download PGN', 'Copy FEN', 'One move back', 'One move forward'])
      assert.ok(controls.some((c) => c.name.value.startsWith(name)), `no control named ${name}`);
    const live = shown.filter((n) => property(n, 'live') === 'polite');
    assert.ok(live.some((n) => n.role?.value === 'status'), 'the status is no polite live region');
    const list = live.find((n) => n.role?.value === 'list');
    assert.ok(list, 'the move list is no polite live region');
    assert.equal(list.name.value, 'Moves');
    // The words of the moves are in the tree, the SAN letters hidden from it.
    const texts = shown.filter((n) => n.role?.value === 'StaticText').map((n) => n.name.value);
    assert.ok(texts.includes('pawn to e4'), texts.join('|'));
    assert.ok(!texts.includes('e4'));
    await page.close();
  });
});

// ---- Draws by rule ----------------------------------------------------------

async function playTyped(page, typed) {
  const before = (await moveList(page)).length;
  await page.fill('#move-entry', typed);
  await page.press('#move-entry', 'Enter');
  await page.waitForFunction((n) => document.querySelectorAll('#moves .ply').length > n &&
                                    ['your-move', 'over'].includes(document.body.dataset.phase), before,
                             { timeout: 20000 });
}

// A new game from `fen`: the old one stays on screen until the engine has
// taken the new position.
async function setUp(page, variant, fen) {
  const game = await page.evaluate(() => Number(document.body.dataset.game));
  await page.fill('#fen', fen);
  if (variant === 'knightmate') await page.selectOption('#variant', 'knightmate');
  else await page.click('#new-game');
  await page.waitForFunction(([v, n]) => document.getElementById('board').dataset.variant === v &&
                                         Number(document.body.dataset.game) > n &&
                                         document.body.dataset.phase === 'your-move', [variant, game],
                             { timeout: 20000 });
}

describe('draws by rule, in both variants', () => {
  // [variant, set-up, the person's moves, what the page says at the end]
  const draws = [
    ['normal', '4k3/8/8/8/8/8/3p4/4KN2 w - - 0 1', ['Kxd2'], 'Draw by insufficient material.'],
    ['knightmate', '4k3/8/8/8/8/8/2p5/4K3 w - - 0 1', ['Kxc2'], 'Draw by insufficient material.'],
    ['normal', '4k3/8/8/8/8/8/8/R3K3 w - - 99 80', ['Ra2'], 'Draw by the fifty-move rule.'],
    ['knightmate', '4k3/8/8/8/8/8/8/R3K3 w - - 99 80', ['Ra2'], 'Draw by the fifty-move rule.'],
    // The computer has one move each time; the start comes back a third time.
    ['normal', '7k/7p/7P/8/8/8/8/K4R2 w - - 0 1', ['Ka2', 'Ka1', 'Ka2', 'Ka1'], 'Draw by threefold repetition.'],
    ['knightmate', '7k/2N5/6p1/6P1/5B2/8/8/K7 w - - 0 1', ['Kb3', 'Ka1', 'Kb3', 'Ka1'],
     'Draw by threefold repetition.'],
  ];
  for (const [variant, fen, moves, verdict] of draws) {
    test(`${variant}: ${verdict} (${fen})`, async () => {
      const page = await openPage();
      await page.selectOption('#strength', 'sd 2');
      await setUp(page, variant, fen);
      for (const move of moves) {
        assert.equal(await phase(page), 'your-move', `before ${move}: ${await status(page)} ${await moveList(page)}`);
        await playTyped(page, move);
      }
      await page.waitForFunction(() => document.body.dataset.phase === 'over', null, { timeout: 20000 });
      assert.equal(await status(page), verdict);
      // The engine is not asked to move after the end.
      const sent = await page.evaluate(() => window.tovelinSent.length);
      const lastGo = await page.evaluate(() => window.tovelinSent.lastIndexOf('go'));
      await page.waitForTimeout(300);
      assert.equal(await page.evaluate(() => window.tovelinSent.length), sent);
      const plies = await moveList(page);
      if (plies.length % 2 === 1) assert.ok(lastGo < sent - 2, 'a go after the last move');
      if (variant === 'knightmate' && moves.length > 1)
        await page.screenshot({ path: path.join(artefactDir, 'screenshot-repetition-knightmate.png') });
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  test('knightmate: a royal piece and a bishop play on, as they can mate', async () => {
    const page = await openPage();
    await page.selectOption('#strength', 'sd 2');
    await setUp(page, 'knightmate', '4k3/8/8/8/8/8/2p5/3BK3 w - - 0 1');
    await playTyped(page, 'Kxc2');
    await yourMove(page);
    assert.equal((await moveList(page)).length, 2);
    await page.close();
  });
});

// ---- No broken state --------------------------------------------------------

const startPieces = async (page) => {
  const pieces = await boardPieces(page);
  assert.equal(Object.keys(pieces).length, 32);
  assert.equal(pieces.e1, 'K');
  assert.equal(pieces.d8, 'q');
};

describe('positions the page refuses', () => {
  // [FEN in the address, what the page says]
  const hostile = [
    ['hello world', /^That FEN text is not a position: the placement needs eight ranks/],
    ['8/8/8/8/8/8/8/8 w - - 0 1', /^Tovelin cannot play from that position: White has no king\.$/],
    ['4k3/8/8/8/8/8/8/4K2K w - - 0 1', /White has more than one king/],
    ['4k3/8/8/8/8/8/8/4R1K1 w - - 0 1', /Black is in check with White to move/],
    ['4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1', /Black has more than eight pawns/],
    ['rnbqkbnr/pppppppp/n7/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1', /Black has more than sixteen pieces/],
    ['P3k3/8/8/8/8/8/8/4K3 w - - 0 1', /a pawn stands on a8/],
    ['4k3/8/8/8/8/8/8/p3K3 b - - 0 1', /a pawn stands on a1/],
    ['QQQQ4/QQQQQ3/Q7/7k/8/8/8/4K3 w - - 0 1', /White has more pieces than its missing pawns could have become/],
    ['rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', /"9" is not a piece or a number of squares/],
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq - 0 1', /rank 1 has fewer than eight squares/],
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1', /the side to move is not w or b/],
  ];
  for (const [fen, said] of hostile) {
    test(`?fen=${fen}: the start position, the engine ready, the reason shown`, async () => {
      const page = await openPage(fen);
      await startPieces(page);
      assert.match(await page.locator('#notice').innerText(), said);
      assert.match(await page.locator('#engine-state').innerText(), /^engine ready/);
      assert.equal(await status(page), 'Your move.');
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  test('broken sequence 1, ?fen=hello world: the start position is played', async () => {
    const page = await openPage('hello world');
    await startPieces(page);
    assert.match(await page.locator('#notice').innerText(), /not a position/);
    await page.selectOption('#strength', 'sd 2');
    await playOneOf(page, [['e2', 'e4']]);
    assert.equal((await moveList(page))[0], 'e4');
    await page.close();
  });

  test('broken sequence 2, a refused FEN typed mid-game: the game on screen goes on', async () => {
    const page = await openPage();
    await page.selectOption('#strength', 'sd 2');
    await playOneOf(page, [['e2', 'e4']]);
    const pieces = await boardPieces(page), plies = await moveList(page);
    for (const [fen, how] of [['hello world', 'click'], ['4k3/8/8/8/8/8/8/4R1K1 w - - 0 1', 'click'],
                              ['8/8/8/8/8/8/8/8 w - - 0 1', 'variant'], ['4k3/8/8/8/8/8/8/4K2K w - - 0 1', 'side']]) {
      await page.fill('#fen', fen);
      if (how === 'click') await page.click('#new-game');
      else if (how === 'variant') await page.selectOption('#variant', 'knightmate');
      else await page.selectOption('#side', 'b');
      await page.waitForTimeout(300);
      assert.match(await page.locator('#notice').innerText(), /not a position|cannot play/, fen);
      await expectBoard(page, pieces, fen);
      assert.deepEqual(await moveList(page), plies, fen);
      assert.equal(await phase(page), 'your-move');
      assert.equal(await page.inputValue('#variant'), 'normal');
      assert.equal(await page.inputValue('#side'), 'w');
    }
    await page.screenshot({ path: path.join(artefactDir, 'screenshot-refused.png') });
    // The engine still has that game: the next move is taken and answered.
    await playOneOf(page, [['d2', 'd4'], ['g1', 'f3']]);
    assert.equal((await moveList(page)).length, 4);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  const dialogShown = (page) => page.locator('#board .promotion-dialog-button-group').count();

  test('broken sequence 3, a promotion dialog open across a refused New game, then clicked', async () => {
    const page = await openPage('8/P6k/8/8/8/8/8/K7 w - - 0 1');
    await drag(page, 'a7', 'a8');
    await page.waitForFunction(() => document.querySelectorAll('#board .promotion-dialog-button-group').length === 4);
    const queen = await page.locator('#board .promotion-dialog-button-group[data-piece="wq"]').boundingBox();
    await page.fill('#fen', 'hello world');
    await page.click('#new-game');
    await page.waitForTimeout(200);
    assert.equal(await dialogShown(page), 0, 'the dialog stayed open');
    assert.match(await page.locator('#notice').innerText(), /not a position/);
    // Where the queen was offered nothing is chosen now.
    await page.mouse.click(queen.x + queen.width / 2, queen.y + queen.height / 2);
    await page.waitForTimeout(300);
    await expectBoard(page, { a7: 'P', h7: 'k', a1: 'K' });
    assert.deepEqual(await moveList(page), []);
    assert.equal(await phase(page), 'your-move');
    // And the promotion is still there to be made.
    await promoteOnA8ToNAndDraw(page);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('an open promotion dialog closes on a take-back and on a new game', async () => {
    const page = await openPage('8/P6k/8/8/8/8/8/K7 w - - 0 1');
    await page.selectOption('#strength', 'sd 2');
    await playOneOf(page, [['a1', 'b1']]);
    await drag(page, 'a7', 'a8');
    await page.waitForFunction(() => document.querySelectorAll('#board .promotion-dialog-button-group').length === 4);
    await page.click('#take-back');
    await yourMove(page);
    assert.equal(await dialogShown(page), 0);
    await expectBoard(page, { a7: 'P', h7: 'k', a1: 'K' });
    await drag(page, 'a7', 'a8');
    await page.waitForFunction(() => document.querySelectorAll('#board .promotion-dialog-button-group').length === 4);
    await page.fill('#fen', '');
    await page.click('#new-game');
    await yourMove(page);
    assert.equal(await dialogShown(page), 0);
    await startPieces(page);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

// ---- Keeping the game -------------------------------------------------------

describe('keeping the game', () => {
  test('PGN copied and downloaded with its tags, and the FEN copied', async () => {
    const page = await openPage('6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1');
    await playTyped(page, 'Ra8');
    const today = new Date();
    const date = `${today.getFullYear()}.${String(today.getMonth() + 1).padStart(2, '0')}.` +
                 `${String(today.getDate()).padStart(2, '0')}`;
    const expected = `[Event "?"]\n[Site "?"]\n[Date "${date}"]\n[Round "?"]\n` +
      '[White "?"]\n[Black "Tovelin"]\n[Result "1-0"]\n[SetUp "1"]\n[FEN "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"]\n\n' +
      '1. Ra8# 1-0\n\n';
    await page.click('#copy-pgn');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), expected);
    assert.equal(await page.locator('#notice').innerText(), 'PGN copied.');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-pgn')]);
    assert.match(download.suggestedFilename(), /^tovelin-\d{4}-\d\d-\d\d\.pgn$/);
    assert.equal(readFileSync(await download.path(), 'utf8'), expected);
    await page.click('#copy-fen');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'R5k1/5ppp/8/8/8/8/8/6K1 b - - 1 1');
    await page.close();
  });

  test('knightmate PGN: the Variant tag, Tovelin as White, the game going on', async () => {
    const page = await openPage();
    await page.selectOption('#strength', 'sd 2');
    await page.selectOption('#side', 'b');
    await page.selectOption('#variant', 'knightmate');
    await page.waitForFunction(() => document.getElementById('board').dataset.variant === 'knightmate' &&
                                     document.querySelectorAll('#moves .ply').length === 1 &&
                                     document.body.dataset.phase === 'your-move', null, { timeout: 20000 });
    assert.equal(await page.getAttribute('#fen', 'placeholder'),
                 'rmbqkbmr/pppppppp/8/8/8/8/PPPPPPPP/RMBQKBMR w KQkq - 0 1');
    await page.click('#copy-pgn');
    const pgn = await page.evaluate(() => navigator.clipboard.readText());
    const first = (await moveList(page))[0].replace(/N/g, 'M');
    assert.match(pgn, /\[White "Tovelin"\]\n\[Black "\?"\]\n\[Result "\*"\]\n\[Variant "knightmate"\]\n\n/);
    assert.ok(pgn.endsWith(`\n\n1. ${first} *\n\n`), pgn);
    assert.ok(!pgn.includes('SetUp'));
    await page.close();
  });

  test('stepping back and forward through the game leaves it as it is', async () => {
    const page = await openPage();
    await page.selectOption('#strength', 'sd 2');
    const snapshots = [await boardPieces(page)];
    for (const wish of [[['e2', 'e4'], ['d2', 'd4']], [['g1', 'f3'], ['b1', 'c3']]]) {
      await playOneOf(page, wish);
      snapshots.push(await boardPieces(page));
    }
    const plies = await moveList(page);
    await page.click('#back');
    await page.click('#back');
    await expectBoard(page, snapshots[1]);
    assert.match(await page.locator('#notice').innerText(), /^After 1\.\.\. /);
    assert.equal(await page.locator('#moves .ply[aria-current]').count(), 1);
    // No move is made from an earlier position.
    await drag(page, 'b1', 'c3');
    await page.fill('#move-entry', 'a3');
    await page.press('#move-entry', 'Enter');
    await page.waitForTimeout(200);
    await expectBoard(page, snapshots[1]);
    assert.match(await page.locator('#notice').innerText(), /Step forward/);
    await page.click('#first');
    await expectBoard(page, snapshots[0]);
    await page.click('#forward');
    await page.click('#forward');
    await page.click('#forward');
    await page.click('#forward');
    await expectBoard(page, snapshots[2]);
    assert.deepEqual(await moveList(page), plies);
    await page.click('#back');
    await page.click('#last');
    await expectBoard(page, snapshots[2]);
    await playOneOf(page, [['a2', 'a3'], ['h2', 'h3']]);
    assert.equal((await moveList(page)).length, 6);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('the chosen piece shows its legal moves, and a king in check is marked', async () => {
    let page = await openPage();
    const b1 = await page.locator('#board rect[data-square="b1"]').boundingBox();
    await page.mouse.click(b1.x + b1.width / 2, b1.y + b1.height / 2);
    const markers = await page.evaluate(() => window.tovelinMarkers());
    assert.deepEqual(markers.filter(([type]) => type === 'marker-dot').map(([, s]) => s).sort(), ['a3', 'c3']);
    await page.close();

    page = await openPage('4k3/8/8/8/8/8/8/R3K2r w - - 0 1');
    assert.deepEqual((await page.evaluate(() => window.tovelinMarkers()))
      .filter(([type]) => type === 'marker-frame-danger'), [['marker-frame-danger', 'e1']]);
    await page.close();
  });
});

describe('on a phone', () => {
  test('at 375 by 667 the status and the last moves are visible without scrolling', async () => {
    const page = await openPage('', { width: 375, height: 667 });
    await page.selectOption('#strength', 'sd 2');
    for (const wish of [[['e2', 'e4']], [['g1', 'f3'], ['b1', 'c3']], [['f1', 'c4'], ['f1', 'e2'], ['d2', 'd3']]])
      await playOneOf(page, wish);
    const inView = async (selector) => {
      const box = await page.locator(selector).boundingBox();
      return box && box.y >= 0 && box.y + box.height <= 667 && box.x >= 0 && box.x + box.width <= 375;
    };
    assert.equal(await page.evaluate(() => window.scrollY), 0);
    assert.ok(await inView('#board'), 'the board');
    assert.ok(await inView('#status'), 'the status');
    assert.ok(await inView('#move-entry'), 'the move field');
    assert.ok(await inView('#moves .ply:last-child >> nth=-1'), 'the last move');
    await page.screenshot({ path: path.join(artefactDir, 'screenshot-phone.png') });
    await page.close();
  });
});
