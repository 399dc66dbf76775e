#!/usr/bin/env node
// Where the page's script goes in a turn, from Chromium's sampling profiler.
//
//     node bench/profile.js [WEBDIR] [TURNS] [INTERVAL_US]
//
// WEBDIR is the built page (default build/web; bundle its main.js without
// --minify for names worth reading). The page is keyed into RUN mode with
// Y = X from 1, its method and machine folded, and TURNS F5 turns (default
// 20) are profiled at a sampling interval of INTERVAL_US microseconds
// (default 50); then the floor's page (floor.html) likewise. Prints, for
// each, the functions with the most self and total time, in ms a turn.
// It asserts nothing.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { createRequire } = require('node:module');
const { serve, key } = require('./page.js');

const root = path.resolve(__dirname, '..');
const webdir = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));
const TURNS = Number(process.argv[3] || 20);
const INTERVAL = Number(process.argv[4] || 50);
const { chromium } = createRequire(path.join(root, 'web', 'package.json'))('playwright-core');
const FLOOR = fs.readFileSync(path.join(__dirname, 'floor.html'), 'utf8');

// Self and total time by function (name, file's base name and line), ms.
function summed(profile) {
  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes)
    for (const c of n.children || [])
      parent.set(c, n.id);
  const self = new Map();
  const total = new Map();
  const name = (n) => {
    const f = n.callFrame;
    return `${f.functionName || '(anonymous)'} ${path.basename(f.url || '')}:${f.lineNumber + 1}`;
  };
  const deltas = profile.timeDeltas;
  for (let i = 0; i < profile.samples.length; i++) {
    const ms = (deltas[i + 1] ?? deltas[i]) / 1000;
    let id = profile.samples[i];
    const first = nodes.get(id);
    self.set(name(first), (self.get(name(first)) || 0) + ms);
    const seen = new Set();
    for (; id !== undefined; id = parent.get(id)) {
      const k = name(nodes.get(id));
      if (seen.has(k))
        continue;
      seen.add(k);
      total.set(k, (total.get(k) || 0) + ms);
    }
  }
  return { self, total };
}

async function profiled(browser, url, floor) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const page = await context.newPage();
  await page.goto(url);
  if (!floor) {
    await page.waitForSelector('#screen[data-state="waiting"]');
    await page.evaluate(() => {
      for (const id of ['method', 'wheels'])
        document.getElementById(id).open = false;
    });
  }
  await page.focus('#screen');
  const cdp = await context.newCDPSession(page);
  if (!floor) {
    await key(cdp, 49, '1');
    await key(cdp, 38, 'ArrowUp');
    await key(cdp, 49, '1');
    await key(cdp, 116, 'F5');
  }
  await page.waitForTimeout(600);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: INTERVAL });
  await cdp.send('Profiler.start');
  for (let i = 0; i < TURNS; i++) {
    await key(cdp, 116, 'F5');
    await page.waitForTimeout(900);
  }
  const { profile } = await cdp.send('Profiler.stop');
  await context.close();
  return summed(profile);
}

function top(map, n) {
  return [...map].sort((a, b) => b[1] - a[1]).slice(0, n)
    .map(([k, ms]) => `  ${(ms / TURNS).toFixed(3).padStart(7)}  ${k}`).join('\n');
}

(async () => {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true });
  const base = await serve(webdir, { 'floor.html': FLOOR });
  for (const [what, url, floor] of [['the page, both folded', base, false], ['the floor', base + 'floor.html', true]]) {
    const { self, total } = await profiled(browser, url, floor);
    self.delete('(idle) :0');
    total.delete('(idle) :0');
    total.delete('(root) :0');
    const native = /^\((program|garbage collector)\) /;
    const js = [...self].filter(([k]) => !native.test(k)).reduce((sum, [, ms]) => sum + ms, 0);
    console.log(`${what}: ms a turn, JavaScript and WebAssembly ${(js / TURNS).toFixed(3)}, `
      + `garbage collector ${((self.get('(garbage collector) :0') || 0) / TURNS).toFixed(3)}, `
      + `the rest of the thread's busy time (program) ${((self.get('(program) :0') || 0) / TURNS).toFixed(3)}`);
    console.log(`${what}, ${TURNS} turns at ${INTERVAL} us, ms a turn; self:\n${top(self, 40)}\ntotal:\n${top(total, 50)}`);
  }
  await browser.close();
})();
