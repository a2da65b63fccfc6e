// The WebAssembly engine under Node, spoken to line by line as the worker
// speaks to it: the same command loop as the console program.
//   TOVELIN_PAGE=build-web/page node --no-experimental-fetch --test web/tests/engine.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = path.resolve(process.env.TOVELIN_PAGE || path.join(here, '..', '..', 'build-web', 'page'));
const createTovelin = createRequire(import.meta.url)(path.join(pageDir, 'tovelin-engine.js'));

// An engine started as the worker starts it; say(line) gives what it printed.
async function engine(args = [], book = null) {
  const out = [];
  const module = await createTovelin({
    arguments: args,
    print: (line) => out.push(line),
    printErr: (line) => out.push('stderr: ' + line),
    preRun: [(m) => { if (book !== null) m.FS.writeFile('book.txt', book); }],
  });
  const banner = out.splice(0);
  const say = (line) => {
    module.ccall('tovelin_line', null, ['string'], [line]);
    return out.splice(0);
  };
  return { banner, say };
}

const listed = (lines) => lines.filter((l) => /^[a-h][1-8][a-h][1-8]/.test(l));

test('the hand-shake, the moves of the start, and a long line cut as the console cuts it', async () => {
  const { banner, say } = await engine();
  assert.ok(banner.includes(`Tovelin ${process.env.TOVELIN_VERSION}`));
  assert.deepEqual(say('xboard'), ['feature done=0']);
  const features = say('protover 2');
  assert.equal(features.length, 11);
  assert.equal(features.at(-1), 'feature done=1');
  say('new');
  say('force');
  const moves = say('ls');
  assert.equal(moves[0], 'moves are:');
  assert.equal(moves.at(-1), '20 moves');
  assert.equal(listed(moves).length, 20);
  assert.deepEqual(say('x'.repeat(200)), ['no such move or command: ' + 'x'.repeat(127)]);
  assert.deepEqual(say('   '), []);
});

test('the computer answers a move, in both variants', async () => {
  let { say } = await engine();
  say('xboard');
  say('new');
  say('sd 2');
  say('post');
  let answer = say('e2e4');
  assert.match(answer.find((l) => l.startsWith('move ')), /^move [a-h][1-8][a-h][1-8]$/);
  assert.ok(answer.some((l) => /^2 -?\d+ \d+ \d+ \S/.test(l)), answer.join('|'));

  ({ say } = await engine());
  say('xboard');
  assert.deepEqual(say('variant knightmate'), ['[variant = knightmate]']);
  say('new');
  say('force');
  const moves = listed(say('ls'));
  assert.ok(moves.includes('e1f3') && moves.includes('e1d3'), moves.join(' '));
  say('sd 2');
  say('e1f3');
  answer = say('go');
  assert.ok(answer.some((l) => /^move [a-h][1-8][a-h][1-8]/.test(l)), answer.join('|'));
});

test('started with -book, the engine plays from book.txt in its file system', async () => {
  const { say } = await engine(['-book'], 'e4 e5 Nf3\n');
  say('xboard');
  say('new');
  const answer = say('e2e4');
  assert.ok(answer.includes('book: (1)e5'), answer.join('|'));
  assert.ok(answer.includes('move e7e5'), answer.join('|'));
});
