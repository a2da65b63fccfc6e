// Writes the knightmate piece set: the board widget's standard pieces, with a
// gold star on the royal K (which jumps like a knight) and a blue badge on the
// N (which steps like a king), so that a person can tell them apart.
//   node knightmate-sprite.mjs standard.svg knightmate.svg
import { readFileSync, writeFileSync } from 'node:fs';

const [source, target] = process.argv.slice(2);
let svg = readFileSync(source, 'utf8');
for (const id of ['wk', 'bk', 'wn', 'bn']) {
  if (!svg.includes(`<g id="${id}"`)) throw new Error(`no piece ${id} in ${source}`);
  svg = svg.replace(`<g id="${id}"`, `<g id="${id}-glyph"`);
}
const star = (cx, cy, outer, inner) => Array.from({ length: 10 }, (_, i) => {
  const angle = Math.PI / 5 * i - Math.PI / 2, radius = i % 2 ? inner : outer;
  return `${(cx + radius * Math.cos(angle)).toFixed(2)},${(cy + radius * Math.sin(angle)).toFixed(2)}`;
}).join(' ');
const royal = `<polygon points="${star(33.5, 6.5, 6, 2.6)}" fill="#f2c21b" stroke="#5a4300" stroke-width="0.8"/>`;
const stepper = '<circle cx="33.5" cy="6.5" r="5" fill="#2a6fdb" stroke="#0c2a5c" stroke-width="0.8"/>' +
  '<rect x="31.5" y="4.5" width="4" height="4" fill="#ffffff"/>';
const pieces = ['wk', 'bk'].map((id) => `<g id="${id}"><use href="#${id}-glyph"/>${royal}</g>`)
  .concat(['wn', 'bn'].map((id) => `<g id="${id}"><use href="#${id}-glyph"/>${stepper}</g>`));
svg = svg.replace('</svg>', `    <!-- knightmate: royal K jumps like a knight, N steps like a king -->\n    ${pieces.join('\n    ')}\n</svg>`);
writeFileSync(target, svg);
