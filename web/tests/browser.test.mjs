// The board page in headless Chromium, played as a person plays it: pieces
// dragged with the mouse, buttons clicked, the board read off the page.
//   TOVELIN_PAGE=build-web/page node --test web/tests/
// Chromium is the one on PATH (or CHROMIUM=/path/to/it); the board's
// screenshots are kept next to the page folder.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { accessSync, constants } from 'node:fs';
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

async function openPage(fen = '') {
  const page = await browser.newPage({ viewport: { width: 1200, height: 820 } });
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
const status = (page) => page.locator('#status').innerText();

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

const moveList = (page) => page.$$eval('#moves .ply', (plies) => plies.map((p) => p.textContent));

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
  test('the page is ready within a second and shows the start position', async (t) => {
    const page = await openPage();
    const interactiveAt = await page.evaluate(() => window.tovelinInteractiveAt);
    t.diagnostic(`load to interactive: ${Math.round(interactiveAt)} ms`);
    assert.ok(interactiveAt < 1000, `interactive after ${interactiveAt} ms`);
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
    await promoteOnA8ToN(page);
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
