// What the page's tests share whatever browser drives them: the built page
// (build/web, or VANTOR_WEB), a local server of it, a test's skip (status
// 77), the screen read back cell by cell (a function run in the page), and
// the expected screens of the other ports' tests.

'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

const root = path.resolve(__dirname, '..', '..');
const webdir = process.env.VANTOR_WEB || path.join(root, 'build', 'web');

function skip(why) {
  console.log(`skipped: ${why}`);
  process.exit(77);
}

function needbuilt(...names) {
  for (const name of names)
    if (!fs.existsSync(path.join(webdir, name)))
      skip(`${path.join(webdir, name)} is not built (the web target)`);
}

// ms that any awaited effect may take, a page's load among them, on a
// machine whose every core is busy: a wait ends as soon as its effect shows.
const WAIT = 120000;

const DESKTOP = { width: 1280, height: 900 };
// A desktop window tall enough to show the method and the machine under
// the screen (at 1280 by 900 they lie below the window).
const TALL = { width: 1280, height: 2400 };
const PHONE = { width: 390, height: 844 };

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// A static server of a folder (the build's web folder unless given) on a
// free local port: { url, server }. Where made(name, file) gives a body
// for the file asked (its path in the folder, index.html for a folder's
// address), that is served in place of the file.
function listen(dir = webdir, made = () => null) {
  const server = http.createServer((req, res) => {
    const name = path.normalize(decodeURIComponent(req.url.split('?')[0]));
    const file = path.join(dir, name.endsWith(path.sep) ? path.join(name, 'index.html') : name);
    const send = (data) => {
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      res.end(data);
    };
    const body = made(path.relative(dir, file));
    if (body !== null) {
      send(body);
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404);
        res.end();
        return;
      }
      send(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      server.unref();
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, server });
    });
  });
}

// The same, its address.
async function serve(dir) {
  return (await listen(dir)).url;
}

const fileurl = pathToFileURL(path.join(webdir, 'index.html')).href;

// Run in the page: whether every column of the machine's figure wheels has
// come to rest on the row the engine's screen shows.
function wheelsatrest() {
  const rows = {};
  for (const line of document.getElementById('screen').innerText.split('\n')) {
    const m = /([1-7T]):\D?(\d{31})/.exec(line);
    if (m)
      rows[m[1] === 'T' ? '0' : m[1]] = m[2];
  }
  return [...document.querySelectorAll('#wheels .column')].every((c) => c.dataset.drawn === rows[c.dataset.row]);
}

// Run in the page: every shown cell, its character and its attribute, read
// back from the colour classes of its line's run, and where the cursor is:
// the cell of the run marked "cursor" (null while the engine runs, when it
// is hidden).
function screencells() {
  let cursor = null;
  const running = document.getElementById('screen').dataset.state === 'running';
  const cells = [...document.querySelectorAll('#screen > div')].map((line, y) => {
    const row = [];
    for (const span of line.children) {
      const m = /\bf(\d+) b(\d+)\b/.exec(span.className);
      if (span.classList.contains('cursor') && !running)
        cursor = [row.length, y];
      for (const ch of span.textContent)
        row.push({ ch, attr: m ? Number(m[2]) * 16 + Number(m[1]) : -1 });
    }
    return row;
  });
  return { cells, cursor };
}

// Run in the page: ENGINE.LOG's bytes as the page's storage holds them,
// every record of its store joined.
function storedlog() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open('vantor');
    request.onerror = reject;
    request.onsuccess = () => {
      const all = request.result.transaction('enginelog').objectStore('enginelog').getAll();
      all.onsuccess = () => {
        resolve(all.result.join(''));
        request.result.close();
      };
      all.onerror = reject;
    };
  });
}

// An init script that runs patch (a function that uses nothing from
// outside itself) in the page and in every worker the page starts, before
// the worker's own script, as a page's storage may be written from a
// worker; and then, in the page alone, page where given.
function everywhere(patch, page = () => {}) {
  return new Function(`(${patch})();
    (${page})();
    const Made = self.Worker;
    if (Made)
      self.Worker = class extends Made {
        constructor(url, options) {
          const script = '(' + ${JSON.stringify(String(patch))} + ')(); importScripts('
            + JSON.stringify(new URL(url, location.href).href) + ');';
          super(URL.createObjectURL(new Blob([script], { type: 'text/javascript' })), options);
        }
      };`);
}

// An expected screen of tests/engine/fixtures (the simulated PC's): 80x25
// characters, attributes and the cursor.
function loadscreen(name) {
  const text = fs.readFileSync(path.join(root, 'tests', 'engine', 'fixtures', name), 'utf8');
  const legend = {};
  let fill = null, cursor = null, section = null;
  const chars = [], attrs = [];
  for (const line of text.replace(/\n$/, '').split('\n')) {
    if (!section) {
      const words = line.split(/\s+/);
      if (words[0] === 'cursor')
        cursor = [Number(words[1]), Number(words[2])];
      else if (words[0] === 'attr')
        legend[words[1]] = parseInt(words[2], 16);
      else if (words[0] === 'fill')
        fill = words[1];
      else if (words[0] === 'text')
        section = 'text';
      continue;
    }
    if (line === 'attrs')
      section = 'attrs';
    else if (section === 'text')
      chars.push([...line.padEnd(80)]);
    else
      attrs.push([...line].map((letter) => legend[letter]));
  }
  while (chars.length < 25)
    chars.push([...''.padEnd(80)]);
  const cells = chars.map((row, y) => row.map((ch, x) => ({
    ch, attr: attrs.length ? attrs[y][x] : legend[fill],
  })));
  return { cells, cursor };
}

// The lines of a fixture of tests/terminal (the terminal port's).
function loadlines(name) {
  const text = fs.readFileSync(path.join(root, 'tests', 'terminal', 'fixtures', name), 'utf8');
  return text.replace(/\n$/, '').split('\n');
}

// The cells of the shown screen that differ from the expected one, over the
// shown part (40x16 for the palmtop), one line each.
function screendiff(shown, expected) {
  const wrong = [];
  shown.cells.forEach((row, y) => row.forEach((cell, x) => {
    const want = expected.cells[y][x];
    // A blank shows its background alone, whatever its foreground.
    const same = cell.ch === ' ' && want.ch === ' ' ? cell.attr >> 4 === want.attr >> 4 : cell.attr === want.attr;
    if (cell.ch !== want.ch || !same)
      wrong.push(`(${x},${y}) ${JSON.stringify(cell)} expected ${JSON.stringify(want)}`);
  }));
  if (String(shown.cursor) !== String(expected.cursor))
    wrong.push(`cursor ${shown.cursor} expected ${expected.cursor}`);
  return wrong;
}

module.exports = {
  root, webdir, fileurl, skip, needbuilt, WAIT, DESKTOP, TALL, PHONE, listen, serve, screencells, wheelsatrest, everywhere,
  storedlog, loadscreen, loadlines, screendiff,
};
