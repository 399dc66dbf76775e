#!/usr/bin/env node
// What the difference table costs as a run grows, in headless Chromium
// (Debian's, driven by playwright-core from web/node_modules).
//
//     node bench/method.js [WEBDIR] [TURNS]
//
// WEBDIR is the built page (default build/web). The page at 1280 by 900 in
// the class view, the method panel open and in view beside the engine,
// Y = X from 1 keyed in and the log off; ten F5 turns at the pace as built,
// then at "no pause" "Turn N times" for TURNS turns (default 100,000), then
// ten F5 turns as built again. Prints the main thread's time (Chromium's
// task durations) an F5 turn, each given 900 ms, before the series and
// after it; for each stretch of the series (to 1,000 turns, to 10,000, to
// 100,000), the wall time and the main thread's time a turn; then the
// JavaScript heap in use and the page's DOM nodes, after a garbage
// collection, before the series and after it, and what the table shows:
// its lines and the rows drawn. It asserts nothing.
'use strict';

const path = require('node:path');
const { createRequire } = require('node:module');
const { serve, metrics, key } = require('./page.js');

const root = path.resolve(__dirname, '..');
const webdir = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));
const TURNS = Number(process.argv[3] || 100000);
const { chromium } = createRequire(path.join(root, 'web', 'package.json'))('playwright-core');

const STRETCHES = [1000, 10000, 100000, 1000000].filter((n) => n < TURNS).concat(TURNS);

async function heap(cdp) {
  await cdp.send('HeapProfiler.collectGarbage');
  const m = await metrics(cdp);
  return { heap: m.JSHeapUsedSize / 1e6, nodes: m.Nodes };
}

// The main thread's median time for ten F5 turns at the pace as built.
async function paced(page, cdp) {
  await page.selectOption('#pace', 'built');
  await page.focus('#screen');
  const times = [];
  for (let i = 0; i < 10; i++) {
    const before = (await metrics(cdp)).TaskDuration;
    await key(cdp, 116, 'F5');
    await page.waitForTimeout(900);
    times.push(((await metrics(cdp)).TaskDuration - before) * 1000);
  }
  return times.sort((a, b) => a - b)[5].toFixed(2);
}

async function main() {
  const base = await serve(webdir);
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true });
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const page = await context.newPage();
  await page.goto(base);
  await page.waitForSelector('#screen[data-state="waiting"]');
  await page.selectOption('#view', 'class');
  await page.evaluate(() => {
    document.getElementById('method').open = true;
    document.getElementById('wheels').open = false;
  });
  await page.focus('#screen');
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
  await key(cdp, 49, '1');  // T = 1, row 1 = 1: T counts up
  await key(cdp, 38, 'ArrowUp');
  await key(cdp, 49, '1');
  await key(cdp, 116, 'F5');  // to RUN mode
  await page.waitForSelector('#screen[data-state="waiting"]');
  const first = await paced(page, cdp);
  await page.selectOption('#pace', 'none');
  const before = await heap(cdp);
  await page.fill('#turn-count', String(TURNS));
  let done = 0;
  let at = { wall: performance.now(), task: (await metrics(cdp)).TaskDuration };
  await page.click('#turn-go');
  console.log(`${TURNS} turns at no pause, the method panel open in the class view (load ${require('node:os').loadavg()[0].toFixed(1)}):`);
  for (const upto of STRETCHES) {
    await page.waitForFunction((n) => Number(document.getElementById('turn-go').dataset.done) >= n, upto, { timeout: 0, polling: 50 });
    const now = { wall: performance.now(), task: (await metrics(cdp)).TaskDuration };
    const reached = Number(await page.getAttribute('#turn-go', 'data-done'));
    const n = reached - done;
    console.log(`  turns ${done + 1} to ${reached}: ${((now.wall - at.wall) / n).toFixed(2)} ms a turn, ` +
      `main thread ${((now.task - at.task) * 1000 / n).toFixed(2)} ms a turn`);
    done = reached;
    at = now;
  }
  await page.waitForSelector('#screen[data-state="waiting"]');
  const after = await heap(cdp);
  const last = await paced(page, cdp);
  const shown = await page.evaluate(() => ({
    rows: document.querySelectorAll('#method-table tbody tr').length,
    last: document.querySelector('#method-table tbody tr:last-child th')?.textContent,
    lines: document.getElementById('method-table').getAttribute('aria-rowcount'),
  }));
  console.log(`  heap in use ${before.heap.toFixed(1)} MB before, ${after.heap.toFixed(1)} MB after ` +
    `(${(after.heap - before.heap).toFixed(1)} MB more); DOM nodes ${before.nodes} before, ${after.nodes} after`);
  console.log(`  an F5 turn as built, main thread, median of 10: ${first} ms before the series, ${last} ms after it`);
  console.log(`  the table: ${shown.lines ?? 'no count of'} lines, ${shown.rows} rows drawn, the last X = ${shown.last} ` +
    `(load ${require('node:os').loadavg()[0].toFixed(1)})`);
  await browser.close();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
