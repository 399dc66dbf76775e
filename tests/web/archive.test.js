// The web archive that the target `package` makes (VANTOR_WEBZIP), unpacked
// as a user would: its index.html opened from file:// shows the engine, which
// turns, and the page reports no error (no file missing).
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { test, before, after } = require('node:test');
const h = require('./harness');

const zip = process.env.VANTOR_WEBZIP;
if (!zip || !fs.existsSync(zip))
  h.skip(`no web archive at ${zip} (the target package)`);

let browser, folder;
before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vantor-webzip-'));
  execFileSync('python3', ['-m', 'zipfile', '-e', zip, folder]);
  browser = await h.launch();
});
after(async () => {
  await browser.close();
  fs.rmSync(folder, { recursive: true, force: true });
});

test('the unpacked archive from file://', async () => {
  const index = path.join(folder, 'vantor-web', 'index.html');
  const page = await h.openpage(browser, pathToFileURL(index).href);
  assert.deepEqual(await h.screenlines(page), h.loadlines('pc-start.txt'));
  await page.focus('#screen');
  await h.keys(page, '1', 'ArrowUp', '1', 'F5', 'F5');
  assert.match(await h.screenline(page, 14), /T:│0{30}2 /);
  await h.closepage(page);
});
