// ENGINE.LOG in the browser named (node log.test.js BROWSER): the log on,
// the lines F7 and each turn store, a reload keeping them, the download's
// bytes equal to the stored ones, emptying; two tabs, one engine at a time
// holding the log (Web Locks), every tab showing what is stored; and the
// page where a feature is missing: no Web Locks, a storage that cannot be
// opened, a line that cannot be stored.
'use strict';

const assert = require('node:assert/strict');
const { test, before, after } = require('node:test');
const common = require('../common');
const { launch, site } = require('./drivers');

const inits = {
  nolocks: () => { Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }); },
  // In the page and its workers, as the lines may be stored from one.
  noopen: common.everywhere(() => { IDBFactory.prototype.open = () => { throw new DOMException('no', 'SecurityError'); }; }),
  noadd: common.everywhere(() => { IDBObjectStore.prototype.add = () => { throw new DOMException('full', 'QuotaExceededError'); }; }),
};

let browser, served;
before(async () => {
  browser = await launch();
  served = await site(inits);
});
after(() => browser.close());

const line = (value) => value.padStart(31, '0') + '\r\n';

const stored = (page, n) => page.until((n) => document.getElementById('log-download').dataset.lines === String(n),
  n, `${n} lines stored`);

// The printed table, once it has caught up with n lines.
const tablerows = (page, n) => page.until((n) => document.querySelectorAll('#log-table tbody tr[data-line]').length === n,
  n, `${n} rows in the table`);

const logs = async (page) => /F7:LOG\* /.test(await page.line(23));

// Every tab's download and table, once it has caught up with n lines, equal
// to the store; each tab brought to the front to be looked at, as the
// table is drawn only where it is seen.
async function alltabs(tabs, n) {
  const bytes = await tabs[0].evaluate(common.storedlog);
  assert.equal(bytes.length, 33 * n);
  for (const tab of tabs) {
    await tab.front();
    await stored(tab, n);
    await tablerows(tab, n);
    assert.equal(await tab.download(), bytes);
  }
}

test('ENGINE.LOG', { concurrency: true }, async (t) => {
  await t.test('stored line by line, downloaded, kept across a reload, emptied', async () => {
    const page = await browser.open(served.url);
    await page.focus('#screen');
    await page.keys('ArrowLeft', 'ArrowLeft', '1', '0', '0', 'ArrowUp', 'ArrowLeft', '1', '9', 'ArrowUp', '2', 'F7');
    assert.equal(await logs(page), true);
    await page.keys('F5', 'F5', 'F5');  // to RUN mode, then two turns
    await stored(page, 3);
    const bytes = line('100') + line('121') + line('144');
    assert.equal(await page.evaluate(common.storedlog), bytes);
    assert.equal(await page.download(), bytes);
    await tablerows(page, 3);

    await page.reload();
    await page.idle();
    await stored(page, 3);
    assert.equal(await page.download(), bytes);
    await tablerows(page, 3);
    // A fresh engine, its log switched on, appends its T.
    await page.focus('#screen');
    await page.keys('5', 'F7');
    await stored(page, 4);
    assert.equal(await page.download(), bytes + line('5'));

    await page.answer(true, () => page.click('#log-empty'));
    await stored(page, 0);
    assert.equal(await page.download(), '');
    await tablerows(page, 0);
    await page.reload();
    await page.idle();
    await tablerows(page, 0);
    assert.equal(await page.evaluate(common.storedlog), '');
    assert.equal(await page.attr('#log-download', 'data-lines'), '0');
    await page.close();
  });

  await t.test('two tabs: one engine at a time holds the log, every tab shows it as stored', async () => {
    const a = await browser.open(served.url);
    const b = await a.tab(served.url);
    const refused = async (tab) => {
      assert.match(await tab.line(22), /Could not open file ENGINE\.LOG!/);
      assert.match(await tab.text('#log-state'), /being written in another tab/);
      assert.equal(await logs(tab), false);
    };
    // A refused tab learns that the other has let go of the log: from then
    // on its F7 takes it.
    const free = (tab) => tab.until(() => /is free now/.test(document.getElementById('log-state').textContent),
      null, 'the log said to be free');
    // a's T steps by one from 1, b's by ten from 10.
    await a.focus('#screen');
    await a.keys('1', 'ArrowUp', '1', 'F7');
    await b.focus('#screen');
    await b.keys('ArrowLeft', '1', '0', 'ArrowUp', 'ArrowLeft', '1', '0', 'F7');
    assert.equal(await logs(a), true);
    await refused(b);
    await a.keys('F5', 'F5', 'F5');  // RUN mode, then two turns: 1, 2, 3 stored
    await alltabs([a, b], 3);

    // a closes its log: b, once it says the log is free, takes it, and a
    // is refused in turn.
    await a.keys('F7');
    await free(b);
    await b.keys('F7', 'F5', 'F5');
    assert.equal(await logs(b), true);
    assert.equal(await b.text('#log-state'), '');
    await alltabs([a, b], 5);
    await a.keys('F7');
    await refused(a);

    // b's tab closes: its hold ends with it, once the browser has seen it go.
    await b.closetab();
    await free(a);
    assert.equal(await a.evaluate(async () => (await navigator.locks.query()).held.length), 0);
    await a.keys('F7', 'F5');
    assert.equal(await logs(a), true);
    await alltabs([a], 7);
    assert.equal(await a.evaluate(common.storedlog), ['1', '2', '3', '10', '20', '3', '4'].map(line).join(''));

    // A third tab sees a's emptying of the log, and a's lines after it.
    const c = await a.tab(served.url);
    await alltabs([a, c], 7);
    await a.answer(true, () => a.click('#log-empty'));
    await alltabs([a, c], 0);
    await a.focus('#screen');
    await a.keys('F5');
    await alltabs([a, c], 1);
    await a.close();
  });

  await t.test('without Web Locks the log is kept as if held', async () => {
    const page = await browser.open(served.at('nolocks'));
    assert.equal(await page.evaluate(() => navigator.locks === undefined), true);
    await page.focus('#screen');
    await page.keys('4', 'F7', 'F5', 'F5');
    assert.equal(await logs(page), true);
    assert.equal(await page.text('#log-state'), '');
    await stored(page, 2);
    assert.equal(await page.evaluate(common.storedlog), line('4') + line('4'));
    await page.close();
  });

  // The storage's failures, made in the page before it starts: the engine
  // shows its message and the LOG marker stays off.
  const failures = [
    ['a storage that cannot be opened', 'noopen', /Could not open file ENGINE\.LOG!/],
    ['a line that cannot be stored', 'noadd', /Could not write file ENGINE\.LOG!/],
  ];
  for (const [what, init, said] of failures)
    await t.test(what, async () => {
      const page = await browser.open(served.at(init));
      await page.focus('#screen');
      await page.keys('F7');
      assert.match(await page.line(22), said);
      assert.equal(await logs(page), false);
      assert.equal(await page.attr('#log-download', 'data-lines'), '0');
      await page.close();
    });
});
