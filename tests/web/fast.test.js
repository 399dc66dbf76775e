// Tables at the speed of the machine: at no pause the lines of a run are
// stored together, and the screen, the table and the download never show a
// line that is not stored, whatever stops the page; a long run keeps to a
// bound that one transaction a line could not; reloads in the middle of a
// function table give back the form as it was and, on Resume, the state
// the engine made the last stored line in, with the log on, and the table
// goes on right from where the engine is; a page killed in the middle of
// one leaves every stored line with its run, X, value and check, and
// Resume gives back the state of its last stored line, as it does for a
// page killed soon after a second run (a lesson, a hand edit, a table) is
// keyed in straight after the first; and keys that scroll or find leave a
// running table alone.
//
//   node tests/web/fast.test.js     (VANTOR_WEB: the build's web folder)

'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');
const common = require('./common');

const env = h.enginetests();

// At no pause, with each of the store's transactions committed 40 ms late,
// in the page and in the worker that may store its lines: a line record's
// add waits that long, the transaction kept going meanwhile, so that the
// lines of a run wait to be stored for as long as the engine makes
// hundreds more, and a page killed meanwhile loses them.
function slowcommit() {
  const add = IDBObjectStore.prototype.add;
  IDBObjectStore.prototype.add = function (value, key) {
    const until = performance.now() + 40;
    const wait = () => {
      if (performance.now() < until)
        this.count().onsuccess = wait;
      else
        add.call(this, value, key);
    };
    wait();
  };
}
const SLOWSTORE = { init: common.everywhere(slowcommit, () => { localStorage.setItem('vantor-pace', 'none'); }) };
const NOPAUSE = { init: () => { localStorage.setItem('vantor-pace', 'none'); } };

// Y = X from 1 in RUN mode, the log on (its first line T = 1).
async function counting(page) {
  await page.focus('#screen');
  await h.keys(page, '1', 'ArrowUp', '1', 'F5', 'F7');
}

// The lines 1 to n of Y = X, as ENGINE.LOG holds them.
function upto(n) {
  return Array.from({ length: n }, (_, i) => String(i + 1).padStart(31, '0') + '\r\n').join('');
}

// What the page shows, looked at every frame while a continuous run goes
// on, until stop() says so: the turns on the screen's counter, the stored
// lines and the table's lines, each time.
function watchrun(page, frames) {
  return page.evaluate((frames) => new Promise((resolve) => {
    const seen = [];
    const look = () => {
      const turns = Number(/Turns: (\d+)/.exec(document.getElementById('screen').textContent)[1]);
      const stored = Number(document.getElementById('log-download').dataset.lines);
      // The table's rows: its head, the run's heading and a row a line.
      const rows = Number(document.getElementById('log-table').getAttribute('aria-rowcount')) - 2;
      seen.push({ turns, stored, rows });
      if (seen.length < frames)
        requestAnimationFrame(look);
      else
        resolve(seen);
    };
    document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown', { key: 'F5', shiftKey: true, bubbles: true }));
    requestAnimationFrame(look);
  }), frames);
}

// The same slow store where the page has no worker to store its lines
// from, and stores them itself.
const SLOWNOWORKER = {
  init: common.everywhere(slowcommit, () => {
    localStorage.setItem('vantor-pace', 'none');
    delete window.Worker;
  }),
};

test('a fast run shows only what is stored, and its log is the same bytes', async (t) => {
  for (const [how, setting, workers] of [['stored from a worker', SLOWSTORE, 1], ['stored by the page itself', SLOWNOWORKER, 0]])
    await t.test(how, async () => {
      const page = await h.openpage(env.browser, env.base, setting);
      await counting(page);
      const seen = await watchrun(page, 60);
      await h.keys(page, 'Escape');
      assert.equal(page.workers().length, workers, 'the workers the page started');
      const last = seen[seen.length - 1];
      assert.ok(last.turns > 1000, `the run went on (${last.turns} turns)`);
      for (const at of seen) {
        assert.ok(at.turns + 1 <= at.stored, `turn ${at.turns} shown with ${at.stored} lines stored`);
        assert.ok(at.rows <= at.stored, `${at.rows} lines in the table with ${at.stored} stored`);
      }
      const turns = Number((await h.screenlines(page)).join('\n').match(/Turns: (\d+)/)[1]);
      await h.stored(page, turns + 1);
      assert.equal(await h.storedbytes(page), upto(turns + 1));
      const download = await h.downloaded(page, '#log-download');
      assert.equal(download.bytes, upto(turns + 1), 'the download gives the bytes stored');
      await h.closepage(page);
    });
});

// The page closed, or killed without its unload, and opened again.
async function reopen(context, page, how) {
  if (how === 'closed') {
    await page.close();
  } else {
    const crashed = page.waitForEvent('crash');
    (await context.newCDPSession(page)).send('Page.crash').catch(() => {});
    await crashed;
  }
  return opened(context);
}

// A page opened in context, once its engine waits.
async function opened(context) {
  const page = await context.newPage();
  await page.goto(env.base);
  await h.idle(page);
  return page;
}

// A context of its own, init run in each of its pages, and a page in it.
async function openwith(init) {
  const context = await env.browser.newContext();
  await context.addInitScript(init);
  return { context, page: await opened(context) };
}

test('a closed tab or a killed page loses no line it showed', async (t) => {
  for (const how of ['closed', 'killed'])
    await t.test(how, async () => {
      const { context, page } = await openwith(SLOWSTORE.init);
      await counting(page);
      const seen = await watchrun(page, 20);
      const shown = Math.max(...seen.map((at) => Math.max(at.turns + 1, at.rows)));
      const again = await reopen(context, page, how);
      const stored = (await h.storedbytes(again)).length / 33;
      assert.ok(stored >= shown, `${stored} lines stored, ${shown} shown`);
      assert.equal(await h.storedbytes(again), upto(stored));
      await context.close();
    });
});

test('100,000 lines at no pause in a time one transaction a line could not keep', async () => {
  const page = await h.openpage(env.browser, env.base, NOPAUSE);
  await counting(page);
  const start = Date.now();
  await page.keyboard.press('Shift+F5');
  await page.waitForFunction(() => Number(document.getElementById('log-download').dataset.lines) > 100000,
    null, { timeout: 120000, polling: 200 });
  const took = (Date.now() - start) / 1000;
  await h.keys(page, 'Escape');
  // Each line its own transaction took some 8 ms a line (13 minutes for
  // 100,000); stored together they take a few seconds, more on a loaded
  // machine.
  assert.ok(took < 90, `100,000 lines in ${took.toFixed(1)} s`);
  const turns = Number((await h.screenlines(page)).join('\n').match(/Turns: (\d+)/)[1]);
  await h.stored(page, turns + 1);
  assert.equal(await h.storedbytes(page), upto(turns + 1));
  // A row a line, the run's heading and the table's head, once the table
  // out of view has caught up.
  await page.waitForFunction((n) => document.getElementById('log-table').getAttribute('aria-rowcount') === String(n), turns + 3);
  await h.closepage(page);
});

const LOG10 = { 'fn-name': 'log10', 'fn-from': '1000', 'fn-step': '1', 'fn-decimals': '7', 'fn-order': '3', 'fn-lines': '3000' };

// Every checked line of the table: its X, value and check.
async function checked(page) {
  return (await h.csvrows(page)).filter((line) => line.check).map(({ x, value, check }) => [Number(x), value, check]);
}

// The checked lines: X going up by one but where T is logged again as the
// log is switched on after Resume (resumes times, no more), each check
// saying whether the value is log10 X to 7 decimals, and each value so but
// at the X's turned by hand (byhand), where no re-set keeps the engine
// right.
function allright(lines, resumes = 0, byhand = new Set()) {
  let again = 0;
  lines.forEach(([x, value, check], i) => {
    const right = Math.abs(Number(value) - Math.log10(x)) <= 0.5e-7 + 1e-12;
    assert.equal(check === 'ok', right, `X = ${x}: ${value} marked ${check}`);
    assert.ok(right || byhand.has(x), `X = ${x}: ${value} in the table's own run`);
    if (i > 0)
      assert.ok(x === lines[i - 1][0] + 1 || x === lines[i - 1][0], `X = ${x} after ${lines[i - 1][0]}`);
    again += i > 0 && x === lines[i - 1][0] ? 1 : 0;
  });
  assert.equal(again, resumes, 'an X logged twice only where Resume logs T again');
}

// Once at least n lines are stored.
async function storing(page, n) {
  await page.waitForFunction((n) => Number(document.getElementById('log-download').dataset.lines) >= n, n);
}

// Resume chosen, and the engine waiting once it has been keyed in.
async function resume(page) {
  await page.waitForSelector('#resume-offer:not([hidden])');
  await page.click('#resume');
  await page.waitForSelector('#calc-report[data-typed="1"]', { state: 'attached' });
  await h.idle(page);
}

// Reloads once at least n lines are stored, then resumes.
async function reloadat(page, n) {
  await storing(page, n);
  await page.reload();
  await h.idle(page);
  await resume(page);
}

// The tables' form, each field as given to h.tabulate.
function formof(page) {
  return page.evaluate((ids) => Object.fromEntries(ids.map((id) => [id, document.getElementById(id).value])), Object.keys(LOG10));
}

const TEN31 = 10n ** 31n;

// The engine's rows on the screen, T first, then d1 ... d7.
async function screenrows(page) {
  const got = await h.rows(page);
  return ['T', '1', '2', '3', '4', '5', '6', '7'].map((row) => BigInt(got[row] ?? 0));
}

// The engine's turn on rows (T first), forwards or undone.
function turned(rows, back) {
  const v = rows.slice();
  if (back) {
    for (let i = 0; i < 7; i++)
      v[i] = (v[i] - v[i + 1] + TEN31) % TEN31;
  } else {
    for (let i = 6; i >= 0; i--)
      v[i] = (v[i] + v[i + 1]) % TEN31;
  }
  return v;
}

const digitsof = (v) => v.toString().padStart(31, '0');

// After Resume the engine holds the state it made the last stored line in:
// its rows turned back give the lines of the run before it, as stored. The
// log is on, as the run had it, and T logged again. Three turns by hand
// are three lines, each the next X and as those rows make them; Go on then
// goes on after them. Gives the X's turned by hand.
async function turnsafterresume(page) {
  assert.match(await h.screenline(page, 23), /LOG\*/, 'the log on again');
  const table = await h.csvrows(page);
  const resumed = table.at(-1);
  const before = table.slice(0, -1);
  assert.equal(resumed.digits, before.at(-1).digits, 'T of the last stored line logged again');
  const start = await screenrows(page);
  let rows = start;
  for (let i = before.length - 1; i >= 0 && before[i].run === before.at(-1).run && i >= before.length - 20; i--) {
    assert.equal(digitsof(rows[0]), before[i].digits, `the rows turned back to X = ${before[i].x}`);
    rows = turned(rows, true);
  }
  const last = Number(resumed.x);
  await page.focus('#screen');
  await h.keys(page, 'F5', 'F5', 'F5');
  await h.stored(page, table.length + 3);
  const lines = (await h.csvrows(page)).slice(-3);
  assert.deepEqual(lines.map((line) => Number(line.x)), [last + 1, last + 2, last + 3]);
  rows = start;
  for (const line of lines) {
    rows = turned(rows, false);
    assert.equal(line.digits, digitsof(rows[0]), `X = ${line.x} as the engine turns`);
  }
  assert.equal(await page.textContent('#fn-on'), `Go on from X = ${last + 4}`);
  return [last + 1, last + 2, last + 3];
}

test('reloads at random points of a fast table, then Resume, turns and go on: the engine as it was, every check true, the form as it was', async () => {
  const page = await h.openpage(env.browser, env.base, NOPAUSE);
  await h.tabulate(page, LOG10);
  // A field typed in as the table runs: a reload gives the form back as
  // typed, Resume as the run was asked for.
  await page.fill('#fn-lines', '40');
  const first = 100 + Math.floor(Math.random() * 1500);
  await storing(page, first);
  await page.reload();
  await h.idle(page);
  assert.deepEqual(await formof(page), { ...LOG10, 'fn-lines': '40' });
  await resume(page);
  assert.deepEqual(await formof(page), LOG10);
  const onward = await page.textContent('#fn-on');
  const last = (await checked(page)).at(-1)[0];
  assert.equal(onward, `Go on from X = ${last + 1}`);
  const byhand = new Set(await turnsafterresume(page));

  await page.click('#fn-on');
  await reloadat(page, first + 200 + Math.floor(Math.random() * 800));
  (await turnsafterresume(page)).forEach((x) => byhand.add(x));
  const lines = await checked(page);
  allright(lines, 2, byhand);
  assert.equal(lines[0][0], 1000);
  assert.ok(lines.length >= first + 205, `${lines.length} checked lines`);
  assert.equal(new Set(lines.map((line) => line[0])).size, lines.at(-1)[0] - 999, 'no X missing');
  await h.closepage(page);
});

test('a page killed during a fast function table leaves no stored line without its run, X, value and check', async () => {
  const { context, page } = await openwith(NOPAUSE.init);
  await h.tabulate(page, { ...LOG10, 'fn-lines': '20000' });
  const at = 300 + Math.floor(Math.random() * 3000);
  await page.waitForFunction((n) => Number(document.getElementById('log-download').dataset.lines) >= n, at);
  // Reopened, Resume not chosen: the table shows what the page knew.
  const again = await reopen(context, page, 'killed');
  const stored = (await h.storedbytes(again)).length / 33;
  assert.ok(stored >= at, `${stored} lines stored, killed after ${at}`);
  const rows = await h.csvrows(again);
  assert.equal(rows.length, stored, 'a row a stored line');
  const heading = rows[0].heading;
  assert.match(heading, /^log10 X from X = 1000 to 20999 step 1, 7 decimals/);
  rows.forEach((row, i) => assert.ok(row.table === rows[0].table && row.heading.startsWith(heading),
    `line ${i + 1} in the table's run: ${row.heading}`));
  const lines = rows.map(({ x, value, check }) => [Number(x), value, check]);
  allright(lines);
  assert.equal(lines[0][0], 1000);
  assert.equal(lines.at(-1)[0], 999 + stored, 'an X for every line, none twice');

  // Resume keys in the state of the last stored line, the log on: its T
  // logged again, then turns and the table's going on log each X once.
  await h.idle(again);
  await resume(again);
  await h.stored(again, stored + 1);
  const byhand = new Set(await turnsafterresume(again));
  await again.click('#fn-on');
  await storing(again, stored + 200);
  await again.click('#fn-go');
  await again.waitForSelector('#fn:not([data-state])', { state: 'attached' });
  await h.idle(again);
  const after = await checked(again);
  allright(after, 1, byhand);
  assert.equal(new Set(after.map((line) => line[0])).size, after.at(-1)[0] - 999, 'no X missing');
  await context.close();
});

// Runs keyed in one straight after another, the page killed soon after
// the second begins, before the work would be kept again had it waited
// for a quiet moment: each case does the first (its lines stored and its
// work kept), and gives the lines it stored, the second, and what the
// offer to resume says the engine held.
const LESSON = async (page, id, lines) => {
  await page.click(`[data-lesson="${id}"]`);
  await storing(page, lines);
};
const SECONDS = [
  ['a lesson\'s polynomial, then another', async (page) => {
    await LESSON(page, 'squares', 7);
    return [7, () => LESSON(page, 'cubes', 8 + Math.floor(Math.random() * 3)), /held Y=X\^3\+0 at X = /];
  }],
  ['a lesson\'s polynomial, then another whose carry leaves the log to the lesson', async (page) => {
    await LESSON(page, 'squares', 7);
    return [7, async () => {
      await page.setChecked('#carry-log', false);
      await page.focus('#screen');
      await h.keys(page, 'F7');
      await LESSON(page, 'cubes', 8 + Math.floor(Math.random() * 3));
    }, /held Y=X\^3\+0 at X = /];
  }],
  ['a lesson\'s polynomial, then rows changed by hand and turned', async (page) => {
    await LESSON(page, 'squares', 7);
    return [7, async () => {
      await page.focus('#screen');
      await h.keys(page, 'F4', '5', 'F5', 'F5', 'F5');
      await storing(page, 9);
    }, /held rows keyed by hand/];
  }],
  ['a function table, then another that re-sets often', async (page) => {
    await h.tabulate(page, { ...LOG10, 'fn-lines': '30' });
    await h.tabulated(page, 30);
    return [30, async () => {
      await h.tabulate(page, { ...LOG10, 'fn-order': '2', 'fn-lines': '20000' });
      await storing(page, 31 + Math.floor(Math.random() * 200));
    }, /held log10 X from X = 1000 to 20999 step 1, .* at X = /];
  }],
];

test('a page killed soon after a second run is keyed in: Resume keys in the state of its last stored line', async (t) => {
  for (const [name, steps] of SECONDS)
    await t.test(name, async () => {
      const { context, page } = await openwith(NOPAUSE.init);
      const [first, second, held] = await steps(page);
      await page.waitForFunction((n) => JSON.parse(localStorage.getItem('vantor-work') || 'null')?.stored === n, first);
      await second();
      const again = await reopen(context, page, 'killed');
      const stored = (await h.storedbytes(again)).length / 33;
      const before = await h.csvrows(again);
      await again.waitForSelector('#resume-offer:not([hidden])');
      await again.waitForFunction((source) => new RegExp(source).test(document.getElementById('resume-what').textContent), held.source);
      await resume(again);
      await h.stored(again, stored + 1);
      const logged = (await h.storedbytes(again)).slice(-33, -2);
      assert.equal(logged, before.at(-1).digits, 'T of the last stored line logged again');
      // The rows turned back give the lines of its run before it.
      const start = await screenrows(again);
      let rows = start;
      const run = before.filter((line) => line.table === before.at(-1).table && line.run === before.at(-1).run);
      for (let i = run.length - 1; i >= 0 && i >= run.length - 20; i--) {
        assert.equal(digitsof(rows[0]), run[i].digits, `line ${i + 1} of its run`);
        rows = turned(rows, true);
      }
      await again.focus('#screen');
      await h.keys(again, 'F5', 'F5');
      await h.stored(again, stored + 3);
      rows = start;
      for (const line of (await h.storedbytes(again)).slice(-66).split('\r\n').slice(0, 2)) {
        rows = turned(rows, false);
        assert.equal(line, digitsof(rows[0]), 'a turn after Resume as the engine turns');
      }
      // Checked as the run it goes on with, X after X.
      const x = Number(before.at(-1).x);
      if (before.at(-1).x)
        assert.deepEqual((await h.csvrows(again)).slice(-2).map((line) => Number(line.x)), [x + 1, x + 2]);
      await context.close();
    });
});

test('keys that scroll or find leave a running table alone; a stopped one goes on', async () => {
  const page = await h.openpage(env.browser, env.base, { viewport: { width: 1280, height: 600 } });
  await h.tabulate(page, { ...LOG10, 'fn-lines': '4' });
  await h.stored(page, 1);
  await page.evaluate(() => document.activeElement.blur());
  for (const key of ['PageDown', 'Space', 'ArrowDown', 'End', 'Control+f', 'PageUp']) {
    await page.keyboard.press(key);
    assert.equal(await page.getAttribute('#fn', 'data-state'), 'tabulating', `${key} left the table running`);
  }
  assert.ok(await page.evaluate(() => window.scrollY > 0), 'the keys scrolled the page');
  assert.equal(await page.getAttribute('#screen', 'data-state'), 'running', 'the engine turns on');

  // A key of the engine stops it; it goes on from its next line, no X twice.
  await page.keyboard.press('5');
  await page.waitForSelector('#fn:not([data-state])', { state: 'attached' });
  assert.match(await page.textContent('#fn-note'), /^Stopped after/);
  await page.waitForSelector('#fn-on:not([hidden])');
  await page.click('#fn-on');
  await h.tabulated(page, 4);
  const lines = await checked(page);
  assert.deepEqual(lines.map((line) => line[0]), [1000, 1001, 1002, 1003]);
  allright(lines);
  await h.closepage(page);
});
