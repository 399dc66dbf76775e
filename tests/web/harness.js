// Shared by the engine's browser tests: the built page (build/web, or
// VANTOR_WEB) served from a local server or opened from file:// in headless
// Chromium driven by playwright-core, the engine's screen read back cell by
// cell, the expected screens of the other ports' tests (common.js), and the
// printed table's lines, read through its CSV.
//
// A missing Chromium or playwright-core ends the test with status 77
// (skipped), and so does a missing built file that the test names with
// needbuilt. Every page records its console errors and uncaught exceptions;
// closepage fails the test if there were any.

'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { before, after } = require('node:test');
const path = require('node:path');
const { createRequire } = require('node:module');
const common = require('./common');

const { root, skip, needbuilt, serve, WAIT, DESKTOP } = common;
const chromiumpath = '/usr/bin/chromium';

let playwright;
try {
  playwright = createRequire(path.join(root, 'web', 'package.json'))('playwright-core');
} catch {
  skip('playwright-core is not installed in web/node_modules (npm ci in web/)');
}
if (!fs.existsSync(chromiumpath))
  skip(`no Chromium at ${chromiumpath}`);

function launch() {
  return playwright.chromium.launch({ executablePath: chromiumpath, headless: true });
}

// A browser with a profile of its own in the folder dir, not incognito: a
// persistent context.
async function launchprofile(dir) {
  const context = await playwright.chromium.launchPersistentContext(dir, { executablePath: chromiumpath, headless: true });
  context.setDefaultTimeout(WAIT);
  return context;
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
    ...(options.colorScheme && { colorScheme: options.colorScheme }),
  });
  context.setDefaultTimeout(WAIT);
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

// Brings the method's table into the window: the page draws it only
// while it is on the screen.
async function showmethod(page) {
  await page.$eval('#method .method-rows', (box) => box.scrollIntoView({ block: 'center' }));
}

// Presses each key in turn and waits until the engine has taken them all.
async function keys(page, ...names) {
  for (const name of names)
    await page.keyboard.press(name);
  await idle(page);
}

// Every shown cell and the cursor (common.js's screencells).
function readscreen(page) {
  return page.evaluate(common.screencells);
}

// ENGINE.LOG's bytes as the page's storage holds them (common.js's storedlog).
function storedbytes(page) {
  return page.evaluate(common.storedlog);
}

// The screen's lines as the page's text gives them, trailing blanks dropped.
async function screenlines(page) {
  const text = await page.locator('#screen').innerText();
  return text.split('\n').map((line) => line.replace(/\s+$/, ''));
}

async function screenline(page, y) {
  return (await screenlines(page))[y];
}

// What axe-core finds serious or critical on the page as it is, one line
// per rule: the rule and the elements it names. A missing axe-core ends
// the test with status 77 (skipped).
async function axe(page) {
  let file;
  try {
    file = createRequire(path.join(root, 'web', 'package.json')).resolve('axe-core/axe.min.js');
  } catch {
    skip('axe-core is not installed in web/node_modules (npm ci in web/)');
  }
  await page.addScriptTag({ path: file });
  return page.evaluate(async () => (await window.axe.run()).violations
    .filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
}

// The engine's rows on the screen, labels '7' .. '1' and 'T', in either
// layout: { '7': 31 digits, ..., T: 31 digits }.
async function rows(page) {
  const got = {};
  for (const line of await screenlines(page)) {
    const m = /([1-7T]):\D?(\d{31})/.exec(line);
    if (m)
      got[m[1]] = m[2];
  }
  return got;
}

// The stored lines, once there are n.
async function stored(page, n) {
  await page.waitForSelector(`#log-download[data-lines="${n}"]`, { state: 'attached' });
}

// Every line of the table as the page knows it (the rows in view are only
// some of them): read through the CSV it gives, parsed as RFC 4180 says.
function parsecsv(text) {
  const rows = [];
  let row = [], field = '', quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') {
        field += '"';
        i++;
      } else if (c === '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c === '"') {
      quoted = true;
    } else if (c === ',') {
      row.push(field);
      field = '';
    } else if (c === '\r' && text[i + 1] === '\n') {
      row.push(field);
      rows.push(row);
      row = [];
      field = '';
      i++;
    } else {
      assert.notEqual(c, '\n', 'a bare LF ends no row');
      field += c;
    }
  }
  assert.equal(field + row.join(''), '', 'the last row ends with CR LF');
  return rows;
}

// A download's file, from a click on selector: { name, bytes }.
async function downloaded(page, selector) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(selector)]);
  return { name: file.suggestedFilename(), bytes: fs.readFileSync(await file.path(), 'latin1') };
}

// The CSV's lines, each { x, digits, t, value, check, table, heading,
// function, decimals, scale, run, reset }.
const CSVCOLUMNS = ['X', 'ENGINE.LOG', 'T', 'value', 'check', 'table', 'heading', 'function', 'decimals', 'scale', 'run', 'reset'];
// The file is UTF-8 and begins with its byte-order mark.
async function csvrows(page) {
  const bytes = Buffer.from((await downloaded(page, '#log-csv')).bytes, 'latin1');
  assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf], 'the CSV begins with UTF-8\'s byte-order mark');
  const rows = parsecsv(bytes.subarray(3).toString('utf8'));
  assert.deepEqual(rows[0], CSVCOLUMNS);
  return rows.slice(1).map(([x, digits, t, value, check, table, heading, fn, decimals, scale, run, reset]) =>
    ({ x, digits, t, value, check, table, heading, function: fn, decimals, scale, run, reset }));
}

// Once the page keeps n blocks of ENGINE.LOG's lines (its larger records
// of them, see storage.js), looked at every 50 ms.
async function blocks(page, n) {
  const count = () => page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.open('vantor-blocks');
    request.onsuccess = () => {
      const counting = request.result.transaction('vantor-blocks').objectStore('vantor-blocks').count();
      counting.onsuccess = () => {
        resolve(counting.result);
        request.result.close();
      };
    };
  }));
  while (await count() !== n)
    await page.waitForTimeout(50);  // the next look, not a wait for the end
}

// A table of a function asked for: the form's fields (fn-name, fn-from,
// ..., fn-reset) filled in and sent; tabulated(page, n), once it is done
// with n lines stored.
async function tabulate(page, fields) {
  for (const [id, value] of Object.entries(fields)) {
    if (id === 'fn-reset')
      await page.setChecked('#fn-reset', value);
    else if (id === 'fn-name')
      await page.selectOption('#fn-name', value);
    else
      await page.fill(`#${id}`, value);
  }
  await page.click('#fn-go');
}

async function tabulated(page, n) {
  await page.waitForSelector('#fn:not([data-state])', { state: 'attached' });
  await stored(page, n);
  await idle(page);
}

module.exports = {
  ...common, launch, launchprofile, enginetests, browsepage, onengine, openpage, closepage, idle, keys, showmethod,
  readscreen, screenlines, screenline, rows, axe, stored, storedbytes, blocks, downloaded, csvrows, tabulate, tabulated,
};
