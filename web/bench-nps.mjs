// Nodes per second of the WebAssembly engine against the native build, on the
// same positions and depths ("test N"). Node counts must agree; the times are
// the engine's own (centiseconds in the last thinking line).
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
// tables and history counters, and with them the node counts, agree. The whole
// round runs twice; the second one is measured, after the code has warmed up.
// "sd" alone only shows the depth limit: its line closes each search's output.
const round = positions.flatMap(([, setup, depth]) => [setup, `test ${depth}`, 'sd']);
const script = ['xboard', 'sd 8', ...round, ...round];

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
  return results.slice(positions.length);  // the measured round
}

const native = spawnSync(path.resolve(nativePath), [], { input: script.join('\n') + '\n', encoding: 'utf8' });
if (native.status !== 0) throw new Error('native engine failed: ' + native.stderr);
const nativeResults = searches(native.stdout.split('\n'));

const createTovelin = createRequire(import.meta.url)(path.resolve(wasmPath));
const out = [];
const engine = await createTovelin({ print: (l) => out.push(l), printErr: () => {} });
for (const l of script) engine.ccall('tovelin_line', null, ['string'], [l]);
const wasmResults = searches(out);

let wasmNodes = 0, wasmCentis = 0, nativeNodes = 0, nativeCentis = 0;
console.log('position           depth     nodes   wasm nps  native nps  ratio');
for (const [i, [name, , depth]] of positions.entries()) {
  const w = wasmResults[i], n = nativeResults[i];
  const nps = (r) => Math.round(r.nodes / Math.max(r.centis, 1) * 100);
  console.log(`${name.padEnd(18)} ${String(depth).padStart(5)} ${String(w.nodes).padStart(9)} ` +
              `${String(nps(w)).padStart(10)} ${String(nps(n)).padStart(11)}  ${(nps(w) / nps(n)).toFixed(2)}` +
              (w.nodes === n.nodes ? '' : `  (native counted ${n.nodes})`));
  wasmNodes += w.nodes; wasmCentis += w.centis; nativeNodes += n.nodes; nativeCentis += n.centis;
}
const total = (nodes, centis) => Math.round(nodes / Math.max(centis, 1) * 100);
const ratio = total(wasmNodes, wasmCentis) / total(nativeNodes, nativeCentis);
console.log(`all positions: wasm ${total(wasmNodes, wasmCentis)} nps, native ${total(nativeNodes, nativeCentis)} nps, ` +
            `ratio ${ratio.toFixed(2)}`);
