// Shared by the calculator panel's and the printed table's browser tests:
// the panels' own page (fixtures/panels.html) laid out in a fresh folder with
// the built calculator (vantorset.js) and uPlot from the build's web folder
// and the panels' modules from web/, bundled by esbuild (from
// web/node_modules) with their own entry, fixtures/panels.js, so these
// tests need no more than the vantorset_web target. A missing file ends the
// test with status 77.

'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { createRequire } = require('node:module');
const { pathToFileURL } = require('node:url');
const harness = require('./harness.js');

let esbuild;
try {
  esbuild = createRequire(path.join(__dirname, '..', '..', 'web', 'package.json'))('esbuild');
} catch {
  harness.skip('esbuild is not installed in web/node_modules (npm ci in web/)');
}

const built = ['vantorset.js', 'uPlot.iife.min.js', 'uPlot.min.css'];
harness.needbuilt(...built);

// Lays out the panels' page; returns its file:// address.
function panelspage() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vantor-panels-'));
  process.on('exit', () => fs.rmSync(dir, { recursive: true, force: true }));
  for (const name of built)
    fs.copyFileSync(path.join(harness.webdir, name), path.join(dir, name));
  fs.copyFileSync(path.join(__dirname, '..', '..', 'web', 'panels.css'), path.join(dir, 'panels.css'));
  esbuild.buildSync({
    entryPoints: [path.join(__dirname, 'fixtures', 'panels.js')],
    bundle: true, format: 'iife', logLevel: 'warning', outfile: path.join(dir, 'panels.js'),
  });
  fs.copyFileSync(path.join(__dirname, 'fixtures', 'panels.html'), path.join(dir, 'index.html'));
  return pathToFileURL(path.join(dir, 'index.html')).href;
}

module.exports = { panelspage };
