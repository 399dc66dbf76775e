// The calculator panel in the browser named (node calc.test.js BROWSER):
// dialogues typed key by key into its input line against the POSIX
// program's output, standard error and status; the report keyed into the
// engine by "Key into the engine", the printed table checked line by line
// as the engine turns; and a link with #answers= that sets the engine.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test, before, after } = require('node:test');
const c = require('../common');
const { launch, site } = require('./drivers');

const dialogues = path.join(c.root, 'tests', 'setup', 'dialogues');
const fixture = (name, ext, otherwise) => {
  const file = path.join(dialogues, `${name}.${ext}`);
  return fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : otherwise;
};

let browser, served;
before(async () => {
  browser = await launch();
  served = await site();
});
after(() => browser.close());

// The transcript as the panel shows it, by the kind of each part: what the
// program wrote, what it was typed, what went to standard error; and how
// the program ended.
function transcript() {
  const out = document.getElementById('calc-output');
  const kinds = { stdout: '', typed: '', stderr: '' };
  for (const node of out.childNodes) {
    const kind = node.classList?.contains('typed') ? 'typed' : node.classList?.contains('stderr') ? 'stderr' : 'stdout';
    kinds[kind] += node.textContent;
  }
  return { ...kinds, state: out.dataset.state, status: out.dataset.status ?? null };
}

// Types NAME.in key by key: each line and Enter; a last line without its
// end, then Ctrl+D; where the dialogue ends early, a Ctrl+D more.
async function typein(page, name) {
  const input = fixture(name, 'in');
  await page.focus('#calc-input');
  for (const line of input.split(/(?<=\n)/)) {
    await page.type(line.replace(/\n$/, ''));
    await page.press(line.endsWith('\n') ? 'Enter' : 'Control+d');
  }
  if (fixture(name, 'status', null) !== null)
    await page.press('Control+d');
  await page.until(() => document.getElementById('calc-output').dataset.state === 'ended', null, 'the end');
  return input;
}

// The engine's rows on the screen: { 7: digits, ..., T: digits }.
async function rows(page) {
  const got = {};
  for (const line of await page.lines()) {
    const m = /([1-7T]):\D?(\d{31})/.exec(line);
    if (m)
      got[m[1]] = m[2];
  }
  return got;
}

const TEN31 = 10n ** 31n;

// The report in the transcript, as rows hold it: 31 digits, a negative
// value as its ten's complement.
async function reported(page) {
  const text = await page.text('#calc-output');
  const want = {};
  for (const label of '7654321T') {
    const m = new RegExp(`^ ?${label === 'T' ? 'T' : `d${label}`}: (-?\\d+)$`, 'm').exec(text);
    want[label] = (((BigInt(m ? m[1] : 0) % TEN31) + TEN31) % TEN31).toString().padStart(31, '0');
  }
  return want;
}

// Waits for the page's n-th typing into the engine to end.
async function typed(page, n = 1) {
  await page.until((n) => document.getElementById('calc-report').dataset.typed === String(n), n, 'the carry');
  await page.idle();
}

// The printed table's rows once there are n: X, T and the check.
async function table(page, n) {
  await page.until((n) => document.querySelectorAll('#log-table tbody tr[data-line]').length === n, n, `${n} rows`);
  await page.until(() => [...document.querySelectorAll('#log-table tbody tr[data-line]')].every((tr) => tr.dataset.check),
    n, 'every row checked');
  return page.evaluate(() => [...document.querySelectorAll('#log-table tbody tr[data-line]')]
    .map((tr) => [tr.dataset.x, tr.cells[2].textContent, tr.dataset.check]));
}

test('the calculator panel', { concurrency: true }, async (t) => {
  for (const name of ['square', 'eofcoef', 'large'])
    await t.test(`the dialogue ${name}, typed key by key`, async () => {
      const page = await browser.open(served.url);
      const input = await typein(page, name);
      const got = await page.evaluate(transcript);
      assert.equal(got.stdout, fixture(name, 'out'), 'standard output');
      assert.equal(got.stderr, fixture(name, 'err', ''), 'standard error');
      assert.equal(got.typed, input, 'the typed echo');
      assert.equal(got.status, fixture(name, 'status', '0').trim(), 'exit status');
      assert.equal(await page.evaluate(() => document.getElementById('calc-input').disabled), true);
      await page.close();
    });

  await t.test('the report keyed into the engine, the table checked as it turns', async () => {
    const page = await browser.open(served.url);
    await page.focus('#calc-input');
    await page.type('2 0 0 1 10');
    await page.press('Enter');
    await page.until(() => !document.getElementById('calc-carry').disabled, null, 'the report');
    const want = await reported(page);
    assert.deepEqual([want.T, want[1], want[2]].map(BigInt), [100n, 19n, 2n]);
    await page.click('#calc-carry');
    await typed(page);
    assert.deepEqual(await rows(page), want);
    assert.match(await page.line(23), /F5:RUN\* /);
    await page.focus('#screen');
    await page.keys('F5', 'F5');  // the carry has switched the log on
    assert.deepEqual(await table(page, 3), [['10', '100', 'ok'], ['11', '121', 'ok'], ['12', '144', 'ok']]);
    await page.close();
  });

  await t.test('a link with #answers= shows the dialogue and sets the engine', async () => {
    const page = await browser.open(`${served.url}#answers=3,%2D100,0,0,-2,3`);
    await typed(page);
    assert.match(await page.text('#calc-output'), /Enter order of polynomial \(2-7\)\? 3\n\nEnter constant: -100\n/);
    // "Copy link" gives the link, on the clipboard where the browser lets
    // the page write it, and beside the button in any case.
    await page.click('#calc-copy');
    await page.until(() => document.getElementById('calc-copied').textContent !== '', null, 'the link given');
    const link = await page.attr('#calc-copy', 'data-link');
    assert.match(await page.text('#calc-copied'), /^(Link copied|Copy this link): /);
    assert.ok((await page.text('#calc-copied')).endsWith(`: ${link}`), 'the link shown beside the button');
    assert.match(link, /#answers=3,-100,0,0,-2,3$/);
    const want = await reported(page);
    assert.deepEqual(await rows(page), want);
    await page.close();

    // The panel's own link opens the same settings.
    const again = await browser.open(new URL(link, served.url).href);
    await typed(again);
    assert.deepEqual(await rows(again), want);
    await again.close();
  });
});
