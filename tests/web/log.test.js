// ENGINE.LOG in the browser's storage: the lines F7 and each turn store, the
// download's exact bytes, the log kept across a reload and emptied, the
// printed table fed with the same lines, and a storage that fails reported
// by the engine's own messages.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { test } = require('node:test');
const h = require('./harness');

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
  await page.waitForFunction((n) => document.querySelectorAll('#log-table tbody tr').length === n, n);
}

const message = (page) => h.screenline(page, 22);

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

  // The storage's failures, made in the page before it starts: the engine
  // shows its message and the LOG marker stays off.
  const failures = [
    ['a storage that cannot be opened', /Could not open file ENGINE\.LOG!/,
      () => { IDBFactory.prototype.open = () => { throw new DOMException('no', 'SecurityError'); }; }],
    ['a line that cannot be stored', /Could not write file ENGINE\.LOG!/,
      () => { IDBObjectStore.prototype.add = () => { throw new DOMException('full', 'QuotaExceededError'); }; }],
  ];
  for (const [what, said, init] of failures)
    await t.test(what, async () => {
      const page = await h.openpage(env.browser, env.base, { init });
      await page.focus('#screen');
      await h.keys(page, 'F7');
      assert.match(await message(page), said);
      assert.match(await h.screenline(page, 23), /F7:LOG {3}F8/);
      assert.equal(await page.getAttribute('#log-download', 'data-lines'), '0');
      await h.closepage(page);
    });
});
