#!/usr/bin/env node
// What a table costs the page, in headless Chromium (Debian's, driven by
// playwright-core from web/node_modules).
//
//     node bench/table.js [WEBDIR[,WEBDIR...]] [TURNS] [speed [ROUNDS]]
//
// WEBDIR is the built page (default build/web); "speed" prints the first
// figures alone, ROUNDS times (once where not given), each round with the
// machine's load averages, for each page named in turn, so that two builds
// (before and after a change) are measured in the same run under the same
// load. Prints:
// - lines a second at no pause, in a continuous run (Shift+F5) of Y = X
//   from 1, the log on and off, to 1,000, 10,000 and 100,000 lines (from
//   the key until the screen's counter, or the stored lines, reach the
//   count); the engine's own limit beside them, turns a second with
//   nothing drawn and nothing stored (the engine's program alone in the
//   page, given a host that shows and keeps nothing); and each figure as
//   a ratio to that limit;
// - a function table at no pause: log10 from 1000 by 1, 7 decimals, order
//   3, 10,000 and 100,000 lines, from the click on Tabulate to its end;
// - the wall time of an F5 turn at each pace (#pace), the median of TURNS;
// - the main thread's time per F5 turn (Chromium's own task durations)
//   with 10, 10,000 and 100,000 lines stored in ENGINE.LOG, the log on
//   (each turn adds a line to the table and a point to the chart) and off,
//   TURNS turns each, at the pace as built, each turn given 900 ms, longer
//   than it takes, so that nothing else runs in it meanwhile, and less
//   than the second after which the chart becomes a picture;
// - the page's start with 100,000 stored lines: from navigation to the
//   engine waiting for its first key with every stored line counted in
//   the table (aria-rowcount), and to the first frame after that; once
//   with the lines in their own records alone (as an earlier page left
//   them), then, the median of five, once the page has made its blocks of
//   them.
// It asserts nothing.
'use strict';

const os = require('node:os');
const path = require('node:path');
const { createRequire } = require('node:module');
const { serve, metrics, key } = require('./page.js');
const h = require('../tests/web/harness.js');

const root = path.resolve(__dirname, '..');
const webdirs = (process.argv[2] || path.join(root, 'build', 'web')).split(',').map((dir) => path.resolve(dir));
const TURNS = Number(process.argv[3] || 10);
const SIZES = [10, 10000, 100000];
const RUNS = [1000, 10000, 100000];
const SPEEDONLY = process.argv[4] === 'speed';
const ROUNDS = SPEEDONLY ? Number(process.argv[5] || 1) : 1;
const { chromium } = createRequire(path.join(root, 'web', 'package.json'))('playwright-core');

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
}

// ENGINE.LOG with n lines in the page's storage, written as the page
// stores them, one record a line.
function fill(page, n) {
  return page.evaluate((n) => new Promise((resolve, reject) => {
    const open = indexedDB.open('vantor');
    open.onsuccess = () => {
      const tx = open.result.transaction('enginelog', 'readwrite');
      const store = tx.objectStore('enginelog');
      store.clear();
      for (let i = 1; i <= n; i++)
        store.add(String(i * 7).padStart(31, '0') + '\r\n');
      tx.oncomplete = resolve;
      tx.onerror = reject;
    };
    open.onerror = reject;
  }), n);
}

// A fresh page with n stored lines, and the blocks it keeps of them, the
// engine in RUN mode with T = 1 and the first difference 1 (T counts up),
// the log on if asked; the pace named.
async function ready(browser, base, n, log, pace = 'built') {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  await context.addInitScript((pace) => localStorage.setItem('vantor-pace', pace), pace);
  const page = await context.newPage();
  await page.goto(base);
  await page.waitForSelector('#screen[data-state="waiting"]');
  await fill(page, n);
  await page.reload();
  await page.waitForSelector('#screen[data-state="waiting"]');
  await page.waitForSelector(`#log-download[data-lines="${n}"]`, { state: 'attached' });
  await h.blocks(page, Math.floor(n / 1000));  // made in the background, before any turn is timed
  await page.focus('#screen');
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
  await key(cdp, 49, '1');
  await key(cdp, 38, 'ArrowUp');
  await key(cdp, 49, '1');
  if (log)
    await key(cdp, 118, 'F7');
  await key(cdp, 116, 'F5');
  await page.waitForTimeout(1500);
  return { context, page, cdp };
}

// The main thread's time of each of TURNS turns.
async function turncost(browser, base, n, log) {
  const p = await ready(browser, base, n, log);
  const times = [];
  for (let i = 0; i < TURNS; i++) {
    const before = await metrics(p.cdp);
    await key(p.cdp, 116, 'F5');
    await p.page.waitForTimeout(900);
    const after = await metrics(p.cdp);
    times.push((after.TaskDuration - before.TaskDuration) * 1000);
  }
  const lines = Number(await p.page.getAttribute('#log-download', 'data-lines'));
  await p.context.close();
  return { times, lines };
}

// The wall time of an F5 turn at a pace: from the key to the engine
// waiting again, as the page sees it.
async function pacecost(browser, base, pace) {
  const p = await ready(browser, base, 0, false, pace);
  const times = [];
  for (let i = 0; i < TURNS; i++) {
    times.push(await p.page.evaluate(() => new Promise((resolve) => {
      const screen = document.getElementById('screen');
      const start = performance.now();
      const watch = new MutationObserver(() => {
        if (screen.dataset.state === 'waiting') {
          watch.disconnect();
          resolve(performance.now() - start);
        }
      });
      watch.observe(screen, { attributes: true, attributeFilter: ['data-state'] });
      screen.dispatchEvent(new KeyboardEvent('keydown', { key: 'F5', bubbles: true, cancelable: true }));
    })));
  }
  await p.context.close();
  return times;
}

// From navigation to the first screen with every stored line counted, and
// to the next frame: [at, frame] in ms.
function started(page, n) {
  return page.evaluate((rows) => new Promise((resolve) => {
    const done = () => {
      const table = document.getElementById('log-table');
      if (document.getElementById('screen').dataset.state === 'waiting' && table
          && Number(table.getAttribute('aria-rowcount')) >= rows) {
        const at = performance.now();
        requestAnimationFrame(() => requestAnimationFrame(() => resolve([at, performance.now()])));
      } else {
        setTimeout(done, 5);
      }
    };
    done();
  }), n + 1);
}

// A fresh page at no pause, Y = X from 1 in RUN mode, the log on if asked;
// the lines a second of a continuous run to n lines: the time from
// Shift+F5 until the screen's counter (log off) or the stored lines (log
// on) reach n, looked at as each shows.
async function runspeed(browser, base, n, log) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  await context.addInitScript(() => localStorage.setItem('vantor-pace', 'none'));
  const page = await context.newPage();
  await page.goto(base);
  await page.waitForSelector('#screen[data-state="waiting"]');
  await page.focus('#screen');
  const cdp = await context.newCDPSession(page);
  for (const [code, name] of [[49, '1'], [38, 'ArrowUp'], [49, '1'], [116, 'F5']].concat(log ? [[118, 'F7']] : []))
    await key(cdp, code, name);
  await page.waitForSelector('#screen[data-state="waiting"]');
  const ms = await page.evaluate(([n, log]) => new Promise((resolve) => {
    const screen = document.getElementById('screen');
    const download = document.getElementById('log-download');
    const count = () => (log ? Number(download.dataset.lines) - 1
      : Number((/Turns: (\d+)/.exec(screen.textContent) || [0, 0])[1]));
    // Looked at as each change shows (a MutationObserver's turn, right
    // after the page's task that made it), not once a frame, which would
    // round a run of a few frames to whole frames.
    const start = performance.now();
    const look = new MutationObserver(() => {
      if (count() < n)
        return;
      const took = performance.now() - start;
      look.disconnect();
      screen.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
      resolve(took * n / count());
    });
    look.observe(log ? download : screen, log ? { attributes: true } : { subtree: true, childList: true, characterData: true });
    screen.dispatchEvent(new KeyboardEvent('keydown', { key: 'F5', shiftKey: true, bubbles: true, cancelable: true }));
  }), [n, log]);
  await context.close();
  return n / ms * 1000;
}

// The engine's own limit: its program alone in a page, given a host that
// draws nothing and stores nothing, turned n times in a continuous run at
// no pause without a wait; turns a second.
async function enginelimit(browser, base, n) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(base + 'vantor.js');
  await page.setContent('<!doctype html><title>limit</title>');
  await page.addScriptTag({ url: base + 'vantor.js' });
  const ms = await page.evaluate((n) => new Promise((resolve) => {
    // '1', Up, '1', F5 (to RUN mode), F7 (the log on), Shift+F5, each its
    // two codes as the engine's keyboard buffer takes them.
    const keys = [[49, 0], [0, 72], [49, 0], [0, 63], [0, 65], [0, 88]];
    let turns = -1, start = 0;
    /** @type {any} */
    const module = {};
    module.host = {
      palmtop: false, putcell() {}, putcursor() {}, paced: () => 0, pause: () => -1, bell() {}, done() {}, keyread() {},
      // Between two turns with no key waiting: the n-th stops the run.
      between() {
        if (turns < 0)
          start = performance.now();
        if (++turns === n) {
          resolve(performance.now() - start);
          module._presskey(27, 0, 1);
        }
        return 0;
      },
      rest: () => 0,
      waitkey: () => new Promise(() => {}),
      sleep: () => Promise.resolve(),
      logopen: () => Promise.resolve(1), logclose() {}, logwrite: () => 1,
    };
    module.onRuntimeInitialized = () => {
      for (const [first, next] of keys)
        module._presskey(first, next, 1);
    };
    window.createEngine(module);
  }), n);
  await context.close();
  return n / ms * 1000;
}

// A function table at no pause, from the click to its end: lines a second.
async function tablespeed(browser, base, lines) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  await context.addInitScript(() => localStorage.setItem('vantor-pace', 'none'));
  const page = await context.newPage();
  await page.goto(base);
  await page.waitForSelector('#screen[data-state="waiting"]');
  await page.fill('#fn-from', '1000');
  await page.fill('#fn-lines', String(lines));
  const start = Date.now();
  await page.click('#fn-go');
  await page.waitForSelector('#fn:not([data-state])', { timeout: 0 });
  const s = (Date.now() - start) / 1000;
  const note = await page.textContent('#fn-note');
  await context.close();
  return { s, note };
}

async function speeds(browser, base) {
  const limit = await enginelimit(browser, base, 1000000);
  console.log(`the engine's own limit, nothing drawn and nothing stored: ${limit.toFixed(0)} turns a second`);
  for (const n of RUNS) {
    const off = await runspeed(browser, base, n, false);
    const on = await runspeed(browser, base, n, true);
    console.log(`no pause, a continuous run to ${n} lines: log off ${off.toFixed(0)} lines a second `
      + `(${(off / limit).toFixed(3)} of the limit), log on ${on.toFixed(0)} (${(on / limit).toFixed(3)}); `
      + `a logged turn costs ${(off / on).toFixed(2)} x an unlogged one`);
  }
  for (const n of [10000, 100000]) {
    const { s, note } = await tablespeed(browser, base, n);
    console.log(`a table of log10 from 1000, 7 decimals, order 3, ${n} lines at no pause: ${s.toFixed(1)} s, `
      + `${(n / s).toFixed(0)} lines a second (${note})`);
  }
}

// The start from the line records alone, then the starts once the page has
// made its blocks of the lines: { first, times }.
async function startcost(browser, base, n) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const page = await context.newPage();
  await page.goto(base);
  await page.waitForSelector('#screen[data-state="waiting"]');
  await fill(page, n);
  await page.reload();
  const first = await started(page, n);
  await h.blocks(page, Math.floor(n / 1000));
  const times = [];
  for (let i = 0; i < 5; i++) {
    await page.reload();
    times.push(await started(page, n));
  }
  await context.close();
  return { first, times };
}

(async () => {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true });
  const bases = await Promise.all(webdirs.map((dir) => serve(dir)));
  for (let round = 1; round <= ROUNDS; round++)
    for (const [i, base] of bases.entries()) {
      const load = os.loadavg().map((n) => n.toFixed(1)).join(', ');
      console.log(`${webdirs[i]}, round ${round} of ${ROUNDS}, load averages ${load}:`);
      await speeds(browser, base);
    }
  if (SPEEDONLY) {
    await browser.close();
    return;
  }
  const base = bases[0];

  for (const [pace, name] of [['slow', 'slow'], ['built', 'as built'], ['quick', 'quick'], ['none', 'no pause']]) {
    const times = await pacecost(browser, base, pace);
    console.log(`an F5 turn's wall time at ${name}: median ${median(times).toFixed(1)} ms over ${times.length} turns`);
  }

  const floor = {};
  for (const n of SIZES) {
    for (const log of [false, true]) {
      const { times, lines } = await turncost(browser, base, n, log);
      const m = median(times);
      if (!log)
        floor[n] = m;
      console.log(`main thread per F5 turn with ${n} stored lines, log ${log ? 'on' : 'off'} (${lines} lines at the end): `
        + `median ${m.toFixed(2)} ms (${Math.min(...times).toFixed(2)} to ${Math.max(...times).toFixed(2)})`
        + (log ? `, ${(m / floor[n]).toFixed(2)} x the turn with the log off` : ''));
    }
  }

  const { first, times } = await startcost(browser, base, 100000);
  console.log(`the page's start with 100000 stored lines in their own records alone, to the first screen with every `
    + `line counted: ${first[0].toFixed(0)} ms; to the next frame ${first[1].toFixed(0)} ms`);
  console.log(`the same once the page keeps blocks of them: median ${median(times.map((t) => t[0])).toFixed(0)} ms; `
    + `to the next frame ${median(times.map((t) => t[1])).toFixed(0)} ms`);
  await browser.close();
})();
