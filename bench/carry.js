#!/usr/bin/env node
// How long the page takes to key the calculator's report into the engine, in
// headless Chromium (Debian's, driven by playwright-core from web/node_modules).
//
//     node bench/carry.js [WEBDIR] [RUNS]
//
// WEBDIR is the built page (default build/web). For a short report (Y = X^2
// from X = 10, 14 keys), an order-7 one of 17-digit settings and one whose
// eight rows hold some 30 digits each (over 400 keys), it prints the keys
// typed and the time from the click on "Key into the engine" until the
// engine stands ready in RUN mode, over RUNS fresh pages (default 5): the
// median and the range, measured in the page. It asserts nothing.
'use strict';

const path = require('node:path');

const webdir = path.resolve(process.argv[2] || path.join(__dirname, '..', 'build', 'web'));
process.env.VANTOR_WEB = webdir;
const h = require('../tests/web/harness.js');
const RUNS = Number(process.argv[3] || 5);
const REPORTS = [
  ['Y = X^2 from 10', '2 0 0 1 10'],
  ['Y = 1000 X^7 from 100', '7 0 0 0 0 0 0 0 1000 100'],
  ['eight rows of ~30 digits', '7 -2147483648 2147483647 -2147483648 2147483647 -2147483648 2147483647 -2147483648 2147483647 -99991'],
];

// Counts, as window.keysread, the keys the engine reads (each key's first
// code).
const countkeys = h.onengine((module) => {
  const readkey = module.host.readkey;
  let last = -1;
  window.keysread = 0;
  module.host.readkey = () => {
    const code = readkey();
    Promise.resolve(code).then((c) => {
      if (last !== 0)
        window.keysread++;
      last = c;
    });
    return code;
  };
});

// One carry on a fresh page: its keys and milliseconds.
async function carry(browser, base, answers) {
  const page = await h.openpage(browser, base, { init: countkeys });
  await page.fill('#calc-input', answers);
  await page.press('#calc-input', 'Enter');
  await page.waitForSelector('#calc-carry:not([disabled])');
  const figures = await page.evaluate(() => new Promise((done) => {
    const box = document.getElementById('calc-report');
    const before = window.keysread;
    const start = performance.now();
    new MutationObserver(() => {
      if (box.dataset.typed === '1')
        done({ keys: window.keysread - before, ms: performance.now() - start });
    }).observe(box, { attributes: true });
    document.getElementById('calc-carry').click();
  }));
  await h.closepage(page);
  return figures;
}

(async () => {
  const browser = await h.launch();
  const base = await h.serve();
  console.log(`carry into the engine, ${RUNS} runs each, ${webdir}`);
  for (const [name, answers] of REPORTS) {
    const runs = [];
    for (let i = 0; i < RUNS; i++)
      runs.push(await carry(browser, base, answers));
    const ms = runs.map((r) => r.ms).sort((a, b) => a - b);
    console.log(`${name.padEnd(26)} ${String(runs[0].keys).padStart(4)} keys  median ${ms[ms.length >> 1].toFixed(0)} ms` +
      `  (${ms[0].toFixed(0)} to ${ms[ms.length - 1].toFixed(0)})`);
  }
  await browser.close();
})();
