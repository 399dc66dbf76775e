// Shared by the engine's browser tests: the built page (build/web, or
// VANTOR_WEB) served from a local server or opened from file:// in headless
// Chromium driven by playwright-core, the engine's screen read back cell by
// cell, and the expected screens of the other ports' tests.
//
// A missing Chromium or playwright-core ends the test with status 77
// (skipped), and so does a missing built file that the test names with
// needbuilt. Every page records its console errors and uncaught exceptions;
// closepage fails the test if there were any.

'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { before, after } = require('node:test');
const http = require('node:http');
const path = require('node:path');
const { createRequire } = require('node:module');
const { pathToFileURL } = require('node:url');

const root = path.resolve(__dirname, '..', '..');
const webdir = process.env.VANTOR_WEB || path.join(root, 'build', 'web');
const chromiumpath = '/usr/bin/chromium';

function skip(why) {
  console.log(`skipped: ${why}`);
  process.exit(77);
}

let playwright;
try {
  playwright = createRequire(path.join(root, 'web', 'package.json'))('playwright-core');
} catch {
  skip('playwright-core is not installed in web/node_modules (npm ci in web/)');
}
if (!fs.existsSync(chromiumpath))
  skip(`no Chromium at ${chromiumpath}`);

function needbuilt(...names) {
  for (const name of names)
    if (!fs.existsSync(path.join(webdir, name)))
      skip(`${path.join(webdir, name)} is not built (the web target)`);
}

const DESKTOP = { width: 1280, height: 900 };
const PHONE = { width: 390, height: 844 };

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// A static server of a folder (the build's web folder unless given) on a
// free local port: { url, server }.
function listen(dir = webdir) {
  const server = http.createServer((req, res) => {
    const name = path.join(dir, path.normalize(decodeURIComponent(req.url.split('?')[0])));
    const file = name.endsWith(path.sep) ? path.join(name, 'index.html') : name;
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      res.end(data);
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

function launch() {
  return playwright.chromium.launch({ executablePath: chromiumpath, headless: true });
}

// A browser with a profile of its own in the folder dir, not incognito: a
// persistent context.
function launchprofile(dir) {
  return playwright.chromium.launchPersistentContext(dir, { executablePath: chromiumpath, headless: true });
}

// The setting of an engine test file: it skips unless the page is built,
// and its tests share one Chromium and one local server, started before
// them. Returns the object that has them: { browser, base }.
function enginetests() {
  needbuilt('index.html', 'vantor.js');
  const env = {};
  before(async () => {
    env.browser = await launch();
    env.base = await serve();
  });
  after(() => env.browser.close());
  return env;
}

// A page of its own browser context (its own storage), with its console
// errors gathered, opened at url; with options.beside, another tab of that
// page's context instead (the same storage, as a second tab of the browser).
async function browsepage(browser, url, options = {}) {
  const context = options.beside ? options.beside.context() : await browser.newContext({
    viewport: options.viewport || DESKTOP,
    hasTouch: !!options.touch,
    isMobile: !!options.touch,
    reducedMotion: options.reducedMotion || 'no-preference',
  });
  if (options.init)
    await context.addInitScript(options.init);
  const page = await context.newPage();
  page.errors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(url);
  return page;
}

// An init script (options.init) that hands every engine the page starts to
// wrap(module) first: the module that the page gives vantor.js's
// createEngine, its host (host.js) already in it.
function onengine(wrap) {
  function hook(wrap) {
    let made;
    Object.defineProperty(window, 'createEngine', {
      configurable: true,
      get() { return made; },
      set(real) {
        made = (module) => {
          wrap(module);
          return real(module);
        };
      },
    });
  }
  return { content: `(${hook})(${wrap})` };
}

// The same, once the engine waits for the first key.
async function openpage(browser, url, options = {}) {
  const page = await browsepage(browser, url, options);
  await idle(page);
  return page;
}

async function closepage(page) {
  const errors = page.errors;
  await page.context().close();
  assert.deepEqual(errors, [], 'the page reported errors');
}

// Waits until the engine has taken every key given and waits for the next.
async function idle(page) {
  await page.waitForSelector('#screen[data-state="waiting"]');
}

// Presses each key in turn and waits until the engine has taken them all.
async function keys(page, ...names) {
  for (const name of names)
    await page.keyboard.press(name);
  await idle(page);
}

// Every shown cell: its character and its attribute, read back from the
// colour classes of its line's run, and where the cursor is: the cell of the
// run marked "cursor" (null while the engine runs, when it is hidden).
function readscreen(page) {
  return page.evaluate(() => {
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
  });
}

// The screen's lines as the page's text gives them, trailing blanks dropped.
async function screenlines(page) {
  const text = await page.locator('#screen').innerText();
  return text.split('\n').map((line) => line.replace(/\s+$/, ''));
}

async function screenline(page, y) {
  return (await screenlines(page))[y];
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
    if (cell.ch !== want.ch || cell.attr !== want.attr)
      wrong.push(`(${x},${y}) ${JSON.stringify(cell)} expected ${JSON.stringify(want)}`);
  }));
  if (String(shown.cursor) !== String(expected.cursor))
    wrong.push(`cursor ${shown.cursor} expected ${expected.cursor}`);
  return wrong;
}

module.exports = {
  DESKTOP, PHONE, webdir, fileurl, skip, needbuilt, listen, serve, launch, launchprofile, enginetests, browsepage,
  onengine, openpage, closepage, idle, keys,
  readscreen, screenlines, screenline, loadscreen, loadlines, screendiff,
};
