// Prepared work that is never lost, and what the page says of it: a lesson
// after another with the log on keeps its first line, as do the exact
// settings and Resume; Resume gives back the log and the transcript and
// says that the counter starts again; a quit offers the work back; one
// Enter too many leaves the report; the note beside the table follows a
// table of a function; the table's scrolling boxes take the focus; and on
// a phone held sideways in full screen the way out covers no key, and the
// question before a quit shows there.
//
//   node tests/web/kept.test.js     (VANTOR_WEB: the build's web folder)

'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');

const env = h.enginetests();

// The table's rows, once it shows the newest stored line and its check:
// it draws at most once a frame, so it may be a frame behind the store.
async function lines(page) {
  await page.waitForFunction(() => {
    const last = [...document.querySelectorAll('#log-table tbody tr[data-line]')].at(-1);
    return last && last.dataset.check && last.dataset.line === document.getElementById('log-download').dataset.lines;
  });
  return page.$$eval('#log-table tbody tr[data-line]', (trs) => trs.map((tr) => ({
    x: tr.dataset.x, t: tr.cells[2].textContent, check: tr.dataset.check,
  })));
}

async function lesson(page, id, count) {
  const typed = Number(await page.getAttribute('#calc-report', 'data-typed') || 0);
  await page.click(`[data-lesson="${id}"]`);
  await page.waitForSelector(`#calc-report[data-typed="${typed + 1}"]`, { state: 'attached' });
  await h.stored(page, count);
  await h.idle(page);
}

test('a lesson after another, the log already on, starts at its own first X', async () => {
  const page = await h.openpage(env.browser, env.base);
  await page.selectOption('#pace', 'none');
  await lesson(page, 'cubes', 7);
  await lesson(page, 'squares', 14);
  const got = await lines(page);
  assert.deepEqual(got.slice(7).map((l) => [l.x, l.t, l.check]),
    [0, 1, 2, 3, 4, 5, 6].map((x) => [String(x), String(x * x), 'ok']), 'the squares from X = 0');
  // The exact settings keyed in, the log still on: their first line too.
  await page.click('#calc-again');
  await page.fill('#calc-input', '7 0 0 0 0 0 0 0 1 200');
  await page.press('#calc-input', 'Enter');
  await page.waitForSelector('#calc-carry-exact:visible');
  await page.click('#calc-carry-exact');
  await h.stored(page, 15);
  await h.idle(page);
  const last = (await lines(page)).at(-1);
  assert.deepEqual([last.x, last.t, last.check], ['200', String(200n ** 7n), 'ok']);
  await h.closepage(page);
});

test('a table of a function after a polynomial: the note says what the engine holds', async () => {
  const page = await h.openpage(env.browser, env.base);
  await page.selectOption('#pace', 'none');
  await lesson(page, 'seventh', 9);
  assert.match(await page.textContent('#log-check'), /Y=X\^7/);
  await page.click('[data-lesson="logs"]');
  await h.tabulated(page, 21);
  const note = await page.textContent('#log-check');
  assert.doesNotMatch(note, /X\^7/);
  assert.match(note, /^The engine holds log10 X from X = 1000 to 1011 step 1, 7 decimals .*from X = 1000\./);
  await h.closepage(page);
});

test('Resume gives back the log, the transcript and what it cannot give back', { concurrency: true }, async (t) => {
  await t.test('after a quit and after a reload, every line logged and the next turn too', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.selectOption('#pace', 'none');
    await lesson(page, 'cubes', 7);
    const transcript = await page.textContent('#calc-output');
    const before = await lines(page);
    await page.focus('#screen');
    // F10 asks first, the engine holding work; it quits, and the work is
    // offered back.
    await page.keyboard.press('F10');
    await page.click('#quit-ask[open] #quit-go');
    await page.waitForSelector('#screen[data-state="ended"]');
    await page.waitForSelector('#resume-offer:not([hidden])');
    const what = await page.textContent('#resume-what');
    assert.match(what, /^Before it quit the engine held Y=.*X\^3.* at X = 6, in RUN mode, after 6 turns, with 7 checked lines\. The log was on\./);
    assert.match(what, /the turn counter starts again at 0: only turns move it\.$/);
    // A fresh engine started meanwhile keeps the offer standing.
    await page.click('#engine-again');
    await h.idle(page);
    assert.equal(await page.isVisible('#resume-offer'), true);
    // A reload offers it too.
    await page.reload();
    await h.idle(page);
    await page.waitForSelector('#resume-offer:not([hidden])');
    assert.match(await page.textContent('#resume-what'), /at X = 6, in RUN mode, after 6 turns, with 7 checked lines\. The log was on\./);
    await page.click('#resume');
    await page.waitForSelector('#calc-report[data-typed="1"]', { state: 'attached' });
    await h.idle(page);
    assert.match((await h.screenlines(page)).join('\n'), /LOG\*/, 'the log on, as it was');
    await page.waitForFunction((t) => document.getElementById('calc-output').textContent === t, transcript);
    assert.equal(await page.isVisible('#calc-carry'), true, 'the report beside the transcript');
    // The log switched on again logs T at once, the resumed run's first
    // line; the next turn (T = 343) is logged and checked.
    await h.keys(page, 'F5');
    await h.stored(page, 9);
    await h.idle(page);
    const after = await lines(page);
    assert.deepEqual(after.slice(0, 7), before);
    assert.deepEqual(after.slice(7).map((l) => [l.x, l.t, l.check]), [['6', '216', 'ok'], ['7', '343', 'ok']]);
    assert.match((await h.screenlines(page)).join('\n'), /Turns: 1 /);
    await h.closepage(page);
  });

  await t.test('a quit with nothing on the engine offers nothing', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.focus('#screen');
    await page.keyboard.press('F10');
    await page.waitForSelector('#screen[data-state="ended"]');
    await page.waitForSelector('#engine-again:visible');
    assert.equal(await page.isVisible('#resume-offer'), false);
    await h.closepage(page);
  });
});

test('one Enter more after the last answer leaves the report as it is', async () => {
  const page = await h.openpage(env.browser, env.base);
  await page.fill('#calc-input', '2 0 0 1 10');
  await page.press('#calc-input', 'Enter');
  await page.waitForSelector('#calc-output[data-state="ended"]', { state: 'attached' });
  const transcript = await page.textContent('#calc-output');
  await page.keyboard.press('Enter');
  // Send the engine a key with an effect it shows: the Enter came before.
  await page.keyboard.press('F8');
  await h.idle(page);
  await page.waitForFunction(() => /F8:BELL /.test(document.getElementById('screen').textContent));
  assert.equal(await page.textContent('#calc-output'), transcript, 'the dialogue not run again');
  assert.equal(await page.isVisible('#calc-carry'), true);
  assert.equal(await page.isVisible('#calc-copy'), true);
  await h.closepage(page);
});

test('the tables\' scrolling boxes: reachable by keyboard, scrolled by its arrows, and axe-clean', async () => {
  const page = await h.openpage(env.browser, env.base);
  await page.selectOption('#pace', 'none');
  await lesson(page, 'squares', 7);
  assert.deepEqual(await h.axe(page), []);
  // The arrows on a focused box scroll it and leave the engine as it is.
  await page.focus('.log-rows');
  await page.keyboard.press('ArrowDown');
  await page.focus('#screen');
  await h.keys(page, 'F8');
  assert.match((await h.screenlines(page)).join('\n'), /RUN\*/);
  await h.closepage(page);
});

test('full screen on a phone held sideways: the way out covers no key of the pad', { concurrency: true }, async (t) => {
  for (const viewport of [{ width: 667, height: 375 }, { width: 844, height: 390 }])
    await t.test(`${viewport.width}x${viewport.height}`, async () => {
      const page = await h.openpage(env.browser, env.base, { viewport, touch: true });
      await page.tap('#engine-fullscreen');
      await page.waitForFunction(() => document.fullscreenElement?.id === 'engine');
      const covered = await page.evaluate(() => {
        const exit = document.getElementById('engine-exit').getBoundingClientRect();
        return [...document.querySelectorAll('#pad button')].filter((b) => {
          const r = b.getBoundingClientRect();
          return r.left < exit.right && exit.left < r.right && r.top < exit.bottom && exit.top < r.bottom;
        }).map((b) => b.dataset.key);
      });
      assert.deepEqual(covered, []);
      for (const key of ['F7', 'F8', 'F10'])
        assert.equal(await page.evaluate((k) => {
          const r = document.querySelector(`#pad button[data-key="${k}"]`).getBoundingClientRect();
          return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2).closest('button').dataset.key;
        }, key), key, `${key} can be tapped`);
      // With work on the engine, Quit asks there too, over the screen and
      // the pad, its answer to be tapped.
      await page.tap('#pad button[data-key="5"]');
      await h.idle(page);
      await page.tap('#pad button[data-key="F10"]');
      await page.waitForSelector('#quit-ask[open]');
      assert.equal(await page.evaluate(() => {
        const r = document.getElementById('quit-go').getBoundingClientRect();
        return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)?.id;
      }), 'quit-go', 'the question shown in full screen');
      await page.tap('#quit-go');
      await page.waitForSelector('#screen[data-state="ended"]');
      // Full screen left, the work offered back with the focus on Resume.
      await page.waitForFunction(() => !document.fullscreenElement && document.activeElement.id === 'resume');
      await h.closepage(page);
    });
});
