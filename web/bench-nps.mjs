// Nodes per second of the WebAssembly engine against the native build, on the
// same positions and depths ("test N"). Node counts must agree; the times are
// the engines' own (centiseconds in the last thinking line).
//   node --no-experimental-fetch web/bench-nps.mjs build-web/page/tovelin-engine.js build-portable/tovelin
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';

const start = 'fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
const positions = [
  ['start position', start, 8],
  ['open game', 'fen r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4', 7],
  ['middle game', 'fen r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 w - - 0 10', 7],
  ['end game', 'fen 8/5pk1/6p1/3R4/1r5P/6P1/5PK1/8 w - - 0 40', 9],
];

const [wasmPath, nativePath] = process.argv.slice(2);
if (!wasmPath || !nativePath) {
  console.error('usage: node --no-experimental-fetch bench-nps.mjs ENGINE.js NATIVE-BINARY');
  process.exit(2);
}

// Both engines get the same lines in the same order, so their transposition
// tables and history counters, and with them the node counts, agree search
// by search. A first round warms the code up; of the measured rounds
// (ROUNDS, 3 unless set) each engine's fastest search of a position counts,
// which keeps the figures steady on a busy machine.
// "sd" alone only shows the depth limit: its line closes each search's output.
const rounds = Number(process.env.ROUNDS || 3);
const round = positions.flatMap(([, setup, depth]) => [setup, `test ${depth}`, 'sd']);
const script = ['xboard', 'sd 8', ...round];
for (let r = 0; r < rounds; r++) script.push(...round);

// The last thinking line of each search: depth score centiseconds nodes [line].
function searches(lines) {
  const results = [];
  let last = null;
  for (const raw of lines) {
    const l = raw.replace(/^(tovelin> )+/, '');  // the prompt, before "xboard"
    if (/^\s*\d+ -?\d+ \d+ \d+/.test(l)) {
      const [, , centis, nodes] = l.trim().split(/\s+/).map(Number);
      last = { centis, nodes };
    } else if (last) {
      results.push(last);
      last = null;
    }
  }
  if (last) results.push(last);
  if (results.length !== positions.length * (rounds + 1)) throw new Error('searches missing in the output');
  return results.slice(positions.length);  // the measured rounds
}

const native = spawnSync(path.resolve(nativePath), [], { input: script.join('\n') + '\n', encoding: 'utf8' });
if (native.status !== 0) throw new Error('native engine failed: ' + native.stderr);
const nativeResults = searches(native.stdout.split('\n'));

const createTovelin = createRequire(import.meta.url)(path.resolve(wasmPath));
const out = [];
const engine = await createTovelin({ print: (l) => out.push(l), printErr: () => {} });
for (const l of script) engine.ccall('tovelin_line', null, ['string'], [l]);
const wasmResults = searches(out);

const nps = (r) => Math.round(r.nodes / Math.max(r.centis, 1) * 100);
const fastest = (results, i) => results.filter((_, k) => k % positions.length === i)
  .reduce((best, r) => (nps(r) > nps(best) ? r : best));
const mismatches = wasmResults.filter((w, k) => w.nodes !== nativeResults[k].nodes).length;

let wasmNodes = 0, wasmCentis = 0, nativeNodes = 0, nativeCentis = 0;
console.log(`best of ${rounds} rounds`);
console.log('position           depth     nodes   wasm nps  native nps  ratio');
for (const [i, [name, , depth]] of positions.entries()) {
  const w = fastest(wasmResults, i), n = fastest(nativeResults, i);
  console.log(`${name.padEnd(18)} ${String(depth).padStart(5)} ${String(w.nodes).padStart(9)} ` +
              `${String(nps(w)).padStart(10)} ${String(nps(n)).padStart(11)}  ${(nps(w) / nps(n)).toFixed(2)}`);
  wasmNodes += w.nodes; wasmCentis += w.centis; nativeNodes += n.nodes; nativeCentis += n.centis;
}
const total = (nodes, centis) => Math.round(nodes / Math.max(centis, 1) * 100);
const ratio = total(wasmNodes, wasmCentis) / total(nativeNodes, nativeCentis);
console.log(`all positions: wasm ${total(wasmNodes, wasmCentis)} nps, native ${total(nativeNodes, nativeCentis)} nps, ` +
            `ratio ${ratio.toFixed(2)}`);
if (mismatches) {
  console.log(`the engines counted different nodes in ${mismatches} searches: they do not search alike`);
  process.exit(1);
}
