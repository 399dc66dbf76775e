// Shared by the calculator panel's and the printed table's browser tests:
// finds Chromium, playwright-core and the built files, and opens the panels'
// own page (fixtures/panels.html) from file:// in headless Chromium.
//
// The page is laid out in a fresh folder with the built calculator
// (vantorset.js) and uPlot from the build's web folder, and the panels'
// scripts from web/, so these tests need no more than the vantorset_web
// target. A missing tool or build ends the test with status 77 (skipped).
//
// The build's web folder is VANTOR_WEB, or build/web in the source tree.

'use strict';

const fs = require('node:fs');
const os = require('node:os');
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

function loadplaywright() {
  try {
    return createRequire(path.join(root, 'web', 'package.json'))('playwright-core');
  } catch {
    return skip('playwright-core is not installed in web/node_modules (npm ci in web/)');
  }
}

const playwright = loadplaywright();
if (!fs.existsSync(chromiumpath))
  skip(`no Chromium at ${chromiumpath}`);
const built = ['vantorset.js', 'uPlot.iife.min.js', 'uPlot.min.css'];
for (const name of built)
  if (!fs.existsSync(path.join(webdir, name)))
    skip(`${path.join(webdir, name)} is not built (the vantorset_web target)`);

// Lays out the panels' page in a fresh folder; returns its file:// address.
function panelspage() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vantor-panels-'));
  process.on('exit', () => fs.rmSync(dir, { recursive: true, force: true }));
  for (const name of built)
    fs.copyFileSync(path.join(webdir, name), path.join(dir, name));
  for (const name of ['calc.js', 'logpanel.js', 'panels.css'])
    fs.copyFileSync(path.join(root, 'web', name), path.join(dir, name));
  fs.copyFileSync(path.join(__dirname, 'fixtures', 'panels.html'), path.join(dir, 'index.html'));
  return pathToFileURL(path.join(dir, 'index.html')).href;
}

async function launch() {
  return playwright.chromium.launch({ executablePath: chromiumpath, headless: true });
}

// Opens url in a new page of browser; page.problems collects every console
// error and uncaught exception, which a test expects to stay empty.
async function open(browser, url) {
  const page = await browser.newPage();
  page.problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error')
      page.problems.push(message.text());
  });
  page.on('pageerror', (error) => page.problems.push(String(error)));
  await page.goto(url);
  return page;
}

module.exports = { webdir, panelspage, launch, open };
