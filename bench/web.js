#!/usr/bin/env node
// What the web page costs, in headless Chromium (Debian's, driven by
// playwright-core from web/node_modules).
//
//     node bench/web.js [WEBDIR] [TURNS]
//
// WEBDIR is the built page (default build/web). Prints, over five fresh
// loads of the page from a local server and five from file://, the time from
// navigation to the full first screen (every cell in the page and the engine
// waiting for a key) and to the first frame after it; the bytes the page
// loads, the engine's part and the whole, raw and gzipped; and the main
// thread's CPU time per F5 turn (Chromium's task, script, style and layout
// durations over TURNS turns, default 20), with the log off and on. It
// asserts nothing.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const { createRequire } = require('node:module');
const { pathToFileURL } = require('node:url');

const root = path.resolve(__dirname, '..');
const webdir = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));
const TURNS = Number(process.argv[3] || 20);
const LOADS = 5;
const { chromium } = createRequire(path.join(root, 'web', 'package.json'))('playwright-core');

// The engine's own files; everything else the page loads is the calculator
// and the printed table.
const ENGINE = ['index.html', 'style.css', 'page.js', 'vantor.js', 'screen.js', 'storage.js', 'host.js'];

function serve() {
  const server = http.createServer((req, res) => {
    const name = req.url === '/' ? 'index.html' : path.basename(req.url.split('?')[0]);
    fs.readFile(path.join(webdir, name), (err, data) => {
      res.writeHead(err ? 404 : 200, {
        'Content-Type': { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' }[path.extname(name)]
          || 'application/octet-stream',
      });
      res.end(err ? '' : data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    server.unref();
    resolve(`http://127.0.0.1:${server.address().port}/`);
  }));
}

// Marks the moment the engine first waits for a key (its whole first screen
// in the page), and the next frame after it.
function marker() {
  new MutationObserver((changes, observer) => {
    for (const change of changes)
      if (change.target.id === 'screen' && change.target.dataset.state === 'waiting') {
        window.firstscreen = performance.now();
        requestAnimationFrame(() => requestAnimationFrame(() => { window.firstframe = performance.now(); }));
        observer.disconnect();
        return;
      }
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-state'] });
}

async function firstscreen(browser, url) {
  const times = [];
  for (let i = 0; i < LOADS; i++) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    await context.addInitScript(marker);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.firstframe);
    times.push(await page.evaluate(() => [window.firstscreen, window.firstframe]));
    await context.close();
  }
  return times;
}

async function pagebytes(browser, url) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const sizes = {};
  page.on('response', async (response) => {
    const name = path.basename(new URL(response.url()).pathname) || 'index.html';
    sizes[name] = (await response.body()).length;
  });
  await page.goto(url);
  await page.waitForSelector('#screen[data-state="waiting"]');
  await page.waitForLoadState('networkidle');
  await context.close();
  return sizes;
}

async function metrics(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
}

async function key(cdp, code, name) {
  for (const type of ['rawKeyDown', 'keyUp'])
    await cdp.send('Input.dispatchKeyEvent', { type, key: name, code: name, windowsVirtualKeyCode: code });
}

// CPU per turn: F5 is sent as a raw key event and the page is left alone
// for longer than a turn, so nothing but the engine runs in it meanwhile.
async function turncost(browser, url, log) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector('#screen[data-state="waiting"]');
  await page.focus('#screen');
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
  await key(cdp, 49, '1');  // T = 1, row 1 = 1: T counts up
  await key(cdp, 38, 'ArrowUp');
  await key(cdp, 49, '1');
  if (log)
    await key(cdp, 118, 'F7');
  await key(cdp, 116, 'F5');  // to RUN mode
  await page.waitForTimeout(300);
  const before = await metrics(cdp);
  for (let i = 0; i < TURNS; i++) {
    await key(cdp, 116, 'F5');
    await page.waitForTimeout(900);
  }
  const after = await metrics(cdp);
  const text = await page.locator('#screen').innerText();
  const turns = Number(/Turns: (\d+)/.exec(text)[1]);
  await context.close();
  const per = (name) => (after[name] - before[name]) * 1000 / TURNS;
  return { turns, task: per('TaskDuration'), script: per('ScriptDuration'),
    style: per('RecalcStyleDuration'), layout: per('LayoutDuration') };
}

function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${sorted[sorted.length >> 1].toFixed(0)} ms (${sorted[0].toFixed(0)} to ${sorted[sorted.length - 1].toFixed(0)})`;
}

function kb(bytes) {
  return `${(bytes / 1024).toFixed(1)} KB`;
}

(async () => {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true });
  const base = await serve();
  const file = pathToFileURL(path.join(webdir, 'index.html')).href;

  for (const [where, url] of [['local server', base], ['file://', file]]) {
    const times = await firstscreen(browser, url);
    console.log(`first screen, ${where}: ${spread(times.map((t) => t[0]))}; `
      + `next frame ${spread(times.map((t) => t[1]))}`);
  }

  const sizes = await pagebytes(browser, base);
  const part = (names) => {
    const raw = names.reduce((sum, n) => sum + sizes[n], 0);
    const gz = names.reduce((sum, n) => sum + zlib.gzipSync(fs.readFileSync(path.join(webdir, n))).length, 0);
    return `${kb(raw)} (gzipped ${kb(gz)})`;
  };
  const all = Object.keys(sizes);
  console.log(`bytes, the engine's page (${ENGINE.join(', ')}): ${part(ENGINE)}`);
  console.log(`bytes, the whole page with the calculator and the table (${all.length} files): ${part(all)}`);
  console.log(`  of which vantor.js ${kb(sizes['vantor.js'])}, vantorset.js ${kb(sizes['vantorset.js'] || 0)}`);

  for (const log of [false, true]) {
    const c = await turncost(browser, base, log);
    console.log(`CPU per F5 turn, log ${log ? 'on' : 'off'}, over ${c.turns} turns: main thread `
      + `${c.task.toFixed(2)} ms (script ${c.script.toFixed(2)}, style ${c.style.toFixed(2)}, `
      + `layout ${c.layout.toFixed(2)})`);
  }
  await browser.close();
})();
