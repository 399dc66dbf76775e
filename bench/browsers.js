#!/usr/bin/env node
// A turn's main-thread time against the floor's in each browser engine the
// page's tests drive (tests/web/browsers/drivers.js): Chromium, Firefox
// and WebKit, each left out where it is missing.
//
//     node bench/browsers.js [TURNS] [BROWSER...]
//
// Firefox and WebKit give a page no task durations of their own, so the
// time is read alike in all three from the system: the CPU time of the main
// thread of every page process of the browser (Chromium's renderers,
// Firefox's content processes, WebKit's web processes; /proc's schedstat,
// in nanoseconds), before and after each F5 turn, over 900 ms, more than
// its seven pauses, and on the engine's page until it waits again. Measured on the engine's page (Y = X from 1, RUN mode,
// the log off) and on the floor (bench/floor.html: one line of text changed
// eight times a turn with seven 100 ms pauses, the least a page can do for
// a turn), each open alone in the browser, TURNS turns each (default 20),
// in two rounds of half of them. It asserts nothing.
'use strict';

const fs = require('node:fs');
const c = require('../tests/web/common');

const TURNS = Number(process.argv[2] || 20);
const BROWSERS = process.argv.length > 3 ? process.argv.slice(3) : ['chromium', 'firefox', 'webkit'];
const PAGEPROCESS = /--type=renderer|-contentproc|WebKitWebProcess/;

// The CPU time, in ms, of the main threads of the page processes started
// by this program.
function pagecpu() {
  const parent = new Map();
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      parent.set(pid, stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    } catch { /* ended meanwhile */ }
  }
  const ours = (pid) => {
    for (let p = pid; p && p !== '0'; p = parent.get(p))
      if (p === String(process.pid))
        return true;
    return false;
  };
  let ns = 0;
  for (const pid of parent.keys()) {
    try {
      if (ours(pid) && PAGEPROCESS.test(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8')))
        ns += Number(fs.readFileSync(`/proc/${pid}/task/${pid}/schedstat`, 'utf8').split(' ')[0]);
    } catch { /* ended meanwhile */ }
  }
  return ns / 1e6;
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// n F5 turns of a page: the main threads' time of each, over 900 ms and,
// on the engine's page, until the engine waits again.
async function turns(page, n, engine) {
  const times = [];
  for (let i = 0; i < n; i++) {
    const before = pagecpu();
    await page.press('F5');
    await pause(900);
    if (engine)
      await page.idle();
    times.push(pagecpu() - before);
  }
  return times;
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;

async function engineturns(browser, url, n) {
  const page = await browser.open(url);
  await page.focus('#screen');
  await page.keys('1', 'ArrowUp', '1', 'F5');  // T counts up by one; RUN mode
  await pause(900);
  const times = await turns(page, n, true);
  const made = Number(/Turns: (\d+)/.exec(await page.line(20))[1]);
  await page.close();
  return { times, made };
}

async function floorturns(browser, url, n) {
  const page = await browser.open(url, { wait: false });
  await page.focus('#screen');
  await pause(900);
  const times = await turns(page, n);
  await page.close();
  return times;
}

(async () => {
  const { launch, site } = require('../tests/web/browsers/drivers');
  const served = await site();
  const floor = `${(await c.listen(__dirname, (file) => (file === 'favicon.ico' ? '' : null))).url}floor.html`;
  for (const name of BROWSERS) {
    let browser;
    const exit = process.exit;
    try {
      // A browser missing here skips itself (exit 77): only that one is left out.
      process.exit = (code) => { throw new Error(`left out (${code})`); };
      browser = await launch({ browser: name });
    } catch (e) {
      console.log(`${name}: ${e.message}`);
      continue;
    } finally {
      process.exit = exit;
    }
    const engine = [], floors = [];
    let made = 0;
    for (let round = 0; round < 2; round++) {
      const e = await engineturns(browser, served.url, TURNS / 2);
      engine.push(...e.times);
      made += e.made;
      floors.push(...await floorturns(browser, floor, TURNS / 2));
    }
    console.log(`${name}: main thread per F5 turn, ${made} turns of the page: median ${median(engine).toFixed(2)} ms `
      + `(mean ${mean(engine).toFixed(2)}); the floor's: median ${median(floors).toFixed(2)} ms `
      + `(mean ${mean(floors).toFixed(2)}); ratio ${(median(engine) / median(floors)).toFixed(2)}`);
    await browser.close();
  }
})();
