// ENGINE.LOG in the browser's storage: the lines F7 and each turn store, the
// download's exact bytes, the log kept across a reload and emptied, the
// printed table fed with the same lines, a storage that fails reported by
// the engine's own messages, and one engine at a time holding the log across
// tabs, every tab showing what is stored.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { test } = require('node:test');
const h = require('./harness');
const common = require('./common');

const env = h.enginetests();

const line = (value) => value.padStart(31, '0') + '\r\n';

async function download(page) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click('#log-download')]);
  assert.equal(file.suggestedFilename(), 'ENGINE.LOG');
  return fs.readFileSync(await file.path(), 'latin1');
}

async function stored(page, n) {
  await page.waitForSelector(`#log-download[data-lines="${n}"]`);
}

// The printed table's rows, once it has caught up with n lines.
async function tablerows(page, n) {
  await page.waitForFunction((n) => document.querySelectorAll('#log-table tbody tr[data-line]').length === n, n);
}

const message = (page) => h.screenline(page, 22);

// The store emptied and given lines, as a page that keeps no blocks of
// them would.
function refill(page, lines) {
  return page.evaluate((lines) => new Promise((resolve, reject) => {
    const request = indexedDB.open('vantor');
    request.onerror = reject;
    request.onsuccess = () => {
      const tx = request.result.transaction('enginelog', 'readwrite');
      tx.objectStore('enginelog').clear();
      for (const text of lines)
        tx.objectStore('enginelog').add(text);
      tx.oncomplete = resolve;
      tx.onerror = reject;
    };
  }), lines);
}

// Every tab's download and table, once it has caught up with n lines, equal
// to the store.
async function alltabs(tabs, n) {
  const bytes = await h.storedbytes(tabs[0]);
  assert.equal(bytes.length, 33 * n);
  for (const tab of tabs) {
    await stored(tab, n);
    await tablerows(tab, n);
    assert.equal(await download(tab), bytes);
  }
}

test('ENGINE.LOG', { concurrency: true }, async (t) => {
  await t.test('stored line by line, downloaded, kept across a reload, emptied', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.focus('#screen');
    await h.keys(page, 'ArrowLeft', 'ArrowLeft', '1', '0', '0', 'ArrowUp', 'ArrowLeft', '1', '9',
      'ArrowUp', '2', 'F7');
    assert.match(await h.screenline(page, 23), /F7:LOG\* /);
    await h.keys(page, 'F5', 'F5', 'F5');  // to RUN mode, then two turns
    await stored(page, 3);
    const bytes = line('100') + line('121') + line('144');
    assert.equal(await download(page), bytes);
    await tablerows(page, 3);

    await page.reload();
    await h.idle(page);
    await stored(page, 3);
    assert.equal(await download(page), bytes);
    await tablerows(page, 3);
    // A fresh engine, its log switched on, appends its T.
    await page.focus('#screen');
    await h.keys(page, '5', 'F7');
    await stored(page, 4);
    assert.equal(await download(page), bytes + line('5'));

    page.once('dialog', (dialog) => dialog.accept());
    await page.click('#log-empty');
    await stored(page, 0);
    assert.equal(await download(page), '');
    await tablerows(page, 0);
    await page.reload();
    await h.idle(page);
    await tablerows(page, 0);
    assert.equal(await page.getAttribute('#log-download', 'data-lines'), '0');
    await h.closepage(page);
  });

  await t.test('a long log read from blocks of its lines as well: the same bytes, also where the lines change behind them', async () => {
    const page = await h.openpage(env.browser, env.base);
    const lines = Array.from({ length: 2500 }, (_, i) => line(String(i * 7)));
    await refill(page, lines);
    await page.reload();
    await stored(page, 2500);
    await h.blocks(page, 2);
    await page.reload();
    await h.idle(page);
    await stored(page, 2500);
    assert.equal(await download(page), lines.join(''));
    assert.equal(await page.getAttribute('#log-table', 'aria-rowcount'), '2502');
    // The log goes on after them, and the next tab reads it so.
    await page.focus('#screen');
    await h.keys(page, '3', 'F7');
    await stored(page, 2501);
    assert.equal(await download(page), lines.join('') + line('3'));
    await page.reload();
    await stored(page, 2501);
    assert.equal(await download(page), await h.storedbytes(page));

    // The store emptied and filled again behind the blocks' back: its own
    // lines, and the blocks made again from them.
    const others = Array.from({ length: 1200 }, (_, i) => line(String(i + 1)));
    await refill(page, others);
    await page.reload();
    await h.idle(page);
    await stored(page, 1200);
    assert.equal(await download(page), others.join(''));
    await h.blocks(page, 1);
    await page.reload();
    await stored(page, 1200);
    assert.equal(await download(page), others.join(''));

    // Emptied by the page: no block is left.
    page.once('dialog', (dialog) => dialog.accept());
    await page.click('#log-empty');
    await stored(page, 0);
    await h.blocks(page, 0);
    await page.reload();
    await h.idle(page);
    assert.equal(await page.getAttribute('#log-download', 'data-lines'), '0');
    await h.closepage(page);
  });

  await t.test('two tabs: one engine at a time holds the log, every tab shows it as stored', async () => {
    const a = await h.openpage(env.browser, env.base);
    const b = await h.openpage(env.browser, env.base, { beside: a });
    const logs = async (tab) => /F7:LOG\* /.test(await h.screenline(tab, 23));
    const refused = async (tab) => {
      assert.match(await message(tab), /Could not open file ENGINE\.LOG!/);
      assert.match(await tab.textContent('#log-state'), /being written in another tab/);
      assert.equal(await logs(tab), false);
    };
    // A refused tab learns that the other has let go of the log: from then
    // on its F7 takes it.
    const free = (tab) => tab.waitForFunction(() => /is free now/.test(document.getElementById('log-state').textContent));
    // a's T steps by one from 1, b's by ten from 10.
    await a.focus('#screen');
    await h.keys(a, '1', 'ArrowUp', '1', 'F7');
    await b.focus('#screen');
    await h.keys(b, 'ArrowLeft', '1', '0', 'ArrowUp', 'ArrowLeft', '1', '0', 'F7');
    assert.equal(await logs(a), true);
    await refused(b);
    await h.keys(a, 'F5', 'F5', 'F5');  // RUN mode, then two turns: 1, 2, 3 stored
    await alltabs([a, b], 3);

    // a closes its log: b, once it says the log is free, takes it, and a
    // is refused in turn.
    await h.keys(a, 'F7');
    await free(b);
    await h.keys(b, 'F7', 'F5', 'F5');
    assert.equal(await logs(b), true);
    assert.equal(await b.textContent('#log-state'), '');
    await alltabs([a, b], 5);
    await h.keys(a, 'F7');
    await refused(a);

    // b's tab closes: its hold ends with it (once the browser has seen it go).
    assert.deepEqual(b.errors, []);
    await b.close();
    await free(a);
    assert.equal((await a.evaluate(() => navigator.locks.query())).held.length, 0);
    await h.keys(a, 'F7', 'F5');
    assert.equal(await logs(a), true);
    await alltabs([a], 7);
    assert.equal(await h.storedbytes(a), ['1', '2', '3', '10', '20', '3', '4'].map(line).join(''));

    // A third tab sees a's emptying of the log, and a's lines after it.
    const c = await h.openpage(env.browser, env.base, { beside: a });
    await alltabs([a, c], 7);
    a.once('dialog', (dialog) => dialog.accept());
    await a.click('#log-empty');
    await alltabs([a, c], 0);
    await h.keys(a, 'F5');
    await alltabs([a, c], 1);
    await h.closepage(a);
  });

  await t.test('a page of a later version upgrading the database: this tab lets it go at once and says so', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.focus('#screen');
    await h.keys(page, '1', 'F7');
    await stored(page, 1);
    // A page of the same site, standing for the later one.
    const later = await page.context().newPage();
    await later.goto(env.base + 'vantor.js');
    const upgrade = await later.evaluate(() => new Promise((resolve) => {
      const request = indexedDB.open('vantor', 1000);
      request.onblocked = () => { resolve('blocked by a connection left open'); };
      request.onsuccess = () => {
        request.result.close();
        resolve('upgraded');
      };
      request.onerror = () => { resolve(String(request.error)); };
    }));
    assert.equal(upgrade, 'upgraded');
    assert.match(await page.textContent('#log-state'), /A newer version of this page in another tab has taken over/);
    await h.keys(page, 'F5', 'F5');  // RUN mode, then a turn, whose line cannot be stored
    assert.match(await message(page), /Could not write file ENGINE\.LOG!/);
    assert.equal(await page.getAttribute('#log-download', 'data-lines'), '1');
    await later.close();
    await h.closepage(page);
  });

  // The storage's failures, made in the page (and its workers) before it
  // starts: the engine shows its message and the LOG marker stays off.
  const failures = [
    ['a storage that cannot be opened', /Could not open file ENGINE\.LOG!/,
      () => { IDBFactory.prototype.open = () => { throw new DOMException('no', 'SecurityError'); }; }],
    ['a line that cannot be stored', /Could not write file ENGINE\.LOG!/,
      () => { IDBObjectStore.prototype.add = () => { throw new DOMException('full', 'QuotaExceededError'); }; }],
  ];
  for (const [what, said, patch] of failures)
    await t.test(what, async () => {
      const page = await h.openpage(env.browser, env.base, { init: common.everywhere(patch) });
      await page.focus('#screen');
      await h.keys(page, 'F7');
      assert.match(await message(page), said);
      assert.match(await h.screenline(page, 23), /F7:LOG +F8/);
      assert.equal(await page.getAttribute('#log-download', 'data-lines'), '0');
      await h.closepage(page);
    });
});
