// The engine in a Web Worker. The page posts command lines, one at a time,
// as a GUI writes them to an engine's input; every line the engine prints is
// posted back as it is printed (so thinking lines arrive while it searches),
// and "done" follows when the engine has finished with a line.
/* global importScripts, createTovelin */
importScripts('tovelin-engine.js');

let engine = null;
const waiting = [];

function run(line) {
  engine.ccall('tovelin_line', null, ['string'], [line]);
  postMessage({ type: 'done' });
}

self.onmessage = (event) => {
  if (event.data.type !== 'line') return;
  if (engine) run(event.data.line);
  else waiting.push(event.data.line);
};

// The book is read by "new" from the working folder, as the console program
// reads book.txt next to it; started without "-book" the engine never reads it.
async function start(withBook) {
  let book = null;
  if (withBook) {
    const response = await fetch('book.txt').catch(() => null);
    if (response && response.ok) book = await response.text();
  }
  engine = await createTovelin({
    arguments: book !== null ? ['-book'] : [],
    print: (line) => postMessage({ type: 'line', line }),
    printErr: (line) => postMessage({ type: 'line', line }),
    preRun: [(module) => { if (book !== null) module.FS.writeFile('book.txt', book); }],
  });
  postMessage({ type: 'ready', book: book !== null });
  while (waiting.length) run(waiting.shift());
}

start(new URLSearchParams(self.location.search).get('book') === '1');
