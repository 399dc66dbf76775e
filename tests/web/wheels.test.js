// The machine's figure wheels (#wheels) against the engine's rows as its
// screen shows them: every wheel's figure after a keyed report, a negative
// row, hand edits and 20 turns; the carries of an addition at the slow
// pace against the carries this test works out, in the engine's order; the
// bell rung by a carry out of the top wheel with the bell on, and not with
// it off; reduced motion; nothing drawn while folded, nor out of view but
// the text alternative, and the rows drawn once seen; the view's size on
// a projector and a phone, and axe-core.
//
//   node tests/web/wheels.test.js     (VANTOR_WEB: the build's web folder)

'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');

const env = h.enginetests();
const LABEL = { 0: 'T', 1: '1', 2: '2', 3: '3', 4: '4', 5: '5', 6: '6', 7: '7' };

// The places, top first, out of which a carry goes when the digits of b
// are added into those of a, as '0' and '1'.
function carries(a, b) {
  const out = [];
  let carry = 0;
  for (let p = 30; p >= 0; p--) {
    carry = Number(a[p]) + Number(b[p]) + carry >= 10 ? 1 : 0;
    out.unshift(carry);
  }
  return out.join('');
}

const digits = (v) => ((v % 10n ** 31n + 10n ** 31n) % 10n ** 31n).toString().padStart(31, '0');

// Per column (by data-row), the figures its canvas shows at rest, its
// data-digits, value, greying, the carries marked and the levers lit.
function wheels(page) {
  return page.$$eval('#wheels .column', (columns) => Object.fromEntries(columns.map((c) => [c.dataset.row, {
    shown: c.dataset.drawn, digits: c.dataset.digits, value: c.querySelector('.value').textContent,
    quiet: c.classList.contains('quiet'), carries: c.dataset.carries || null, lit: c.dataset.lit,
    cursor: Number(c.dataset.cursor || 0),
  }])));
}

// Once every wheel has come to rest on the row the screen shows (a wrong
// wheel keeps this waiting until the test's time runs out).
function rest(page) {
  return page.waitForFunction(h.wheelsatrest);
}

// Every column shows the engine's row on the screen, wheel by wheel.
async function matches(page, what) {
  await rest(page);
  const screen = await h.rows(page);
  const shown = await wheels(page);
  for (const [row, c] of Object.entries(shown)) {
    const text = screen[LABEL[row]];
    assert.equal(c.digits, text, `${what}: row ${LABEL[row]}'s data-digits`);
    assert.equal(c.shown, text, `${what}: row ${LABEL[row]}'s wheels`);
    const v = BigInt(text);
    assert.equal(c.value, String(v >= 5n * 10n ** 30n ? v - 10n ** 31n : v), `${what}: row ${LABEL[row]}'s value`);
    assert.equal(c.quiet, v === 0n, `${what}: row ${LABEL[row]} quiet`);
  }
  return shown;
}

async function pace(page, name) {
  await page.selectOption('#pace', name);
  await page.locator('#screen').focus();
}

test('the wheels show the rows: a keyed report, 20 turns, a negative row and hand edits', async () => {
  // Y = X^3 - 2X from X = 5, keyed in by the page from the calculator.
  const page = await h.openpage(env.browser, env.base + '#answers=3,0,-2,0,1,5', { viewport: h.TALL });
  await page.waitForSelector('#calc-report[data-typed="1"]', { state: 'attached' });
  await h.idle(page);
  let shown = await matches(page, 'the report');
  assert.equal(shown[0].value, String(5 ** 3 - 10));
  assert.deepEqual(Object.values(shown).map((c) => c.quiet), [false, false, false, false, true, true, true, true]);

  await pace(page, 'none');
  for (let i = 0; i < 20; i++)
    await h.keys(page, 'F5');
  shown = await matches(page, '20 turns');
  assert.equal(shown[0].value, String(25 ** 3 - 50));

  // SET mode: F1 clears, the cursor's wheel is marked, typed digits and
  // F3 make row 1 a column of nines.
  await h.keys(page, 'F4', 'F1', 'ArrowUp', '1', 'F3');
  shown = await matches(page, 'a negative row');
  assert.equal(shown[1].digits, '9'.repeat(31));
  assert.equal(shown[1].value, '-1');
  await h.keys(page, 'ArrowLeft', 'ArrowLeft', '4', '2');
  await matches(page, 'hand edits');
  const at = Object.entries(await wheels(page)).filter(([, c]) => c.cursor).map(([row, c]) => [row, c.cursor]);
  assert.deepEqual(at, [['1', 31]], 'the cursor\'s wheel: row 1, the units');
  await h.closepage(page);
});

test('an addition at the slow pace: its carries marked, in the engine\'s order', async () => {
  const page = await h.openpage(env.browser, env.base, { viewport: h.TALL });
  // T = 100, d1 = 19, d2 = 2, as the README keys them.
  await h.keys(page, 'ArrowLeft', 'ArrowLeft', '1', '0', '0', 'ArrowUp', 'ArrowLeft', '1', '9', 'ArrowUp', '2', 'F5');
  await pace(page, 'slow');
  const before = await wheels(page);
  await page.keyboard.press('F5');
  // Row 1 adds row 2 first, with T as it was; T adds the new row 1 last.
  await page.waitForFunction(() => !!document.querySelector('#wheels .column[data-row="1"]').dataset.carries);
  const during = await wheels(page);
  assert.equal(during[1].carries, carries(before[1].digits, before[2].digits));
  assert.equal(during[1].digits, digits(21n));
  assert.equal(during[0].digits, before[0].digits, 'T not yet added');
  assert.ok(Number(await page.getAttribute('#wheels', 'data-turned')) > 0, 'the wheels turn');
  await h.idle(page);
  const after = await matches(page, 'the turn');
  assert.equal(after[0].carries, carries(before[0].digits, after[1].digits));
  assert.equal(after[1].carries, null, 'only the latest addition marked');
  assert.equal(after[1].lit, '0'.repeat(31));
  await h.closepage(page);
});

test('a carry out of the top wheel rings the column with the bell on, not with it off; reduced motion turns nothing', async () => {
  for (const motion of ['no-preference', 'reduce']) {
    const page = await h.openpage(env.browser, env.base, { viewport: h.TALL, reducedMotion: motion });
    await pace(page, 'slow');
    const bells = async () => Number(await page.getAttribute('#screen-room', 'data-bells') || 0);
    const rings = async () => Number(await page.getAttribute('#wheels', 'data-rings') || 0);
    const bellon = async () => /BELL\*/.test(await page.locator('#screen').innerText());
    assert.equal(await bellon(), true, 'the bell starts on');
    // T = -1 (a column of nines), d1 = 1: T's addition carries out of every place.
    const minusone = ['1', 'F3', 'ArrowUp', '1', 'F5', 'F5'];
    await h.keys(page, 'F8', ...minusone);
    assert.equal(await bellon(), false);
    let c = (await wheels(page))[0];
    assert.equal(c.carries, '1'.repeat(31), `${motion}: every place carries`);
    assert.equal(await rings(), 0, `${motion}: the bell off, no ring`);
    assert.equal(await bells(), 0);

    await h.keys(page, 'F8', 'F4', 'F1', 'ArrowDown', ...minusone);
    assert.equal(await bells(), 1, `${motion}: the engine rang`);
    assert.equal(await rings(), 1, `${motion}: the column rang`);
    c = (await wheels(page))[0];
    assert.equal(c.carries, '1'.repeat(31));
    const turned = Number(await page.getAttribute('#wheels', 'data-turned') || 0);
    if (motion === 'reduce') {
      assert.equal(turned, 0, 'no wheel turned');
      assert.equal(c.lit, '1'.repeat(31), 'every lever lit at once, the top one too');
    } else {
      assert.ok(turned >= 62, `${turned} wheels turned`);
      await page.waitForFunction(() => document.querySelector('#wheels .column[data-row="0"]').dataset.lit === '1'.repeat(31));
    }
    await matches(page, motion);
    await h.closepage(page);
  }
});

test('folded, the machine draws nothing; opened, it shows the rows at once; the fold is kept', async () => {
  const page = await h.openpage(env.browser, env.base, { viewport: h.TALL });
  await page.click('#wheels > summary');
  assert.equal(await page.evaluate(() => document.getElementById('wheels').open), false);
  const draws = await page.getAttribute('#wheels', 'data-draws');
  await page.locator('#screen').focus();
  await h.keys(page, 'ArrowUp', '3', 'F5', 'F5', 'F5', 'F5');
  assert.equal(await page.getAttribute('#wheels', 'data-draws'), draws, 'no drawing while folded');
  await page.click('#wheels > summary');
  await page.waitForFunction(() => document.querySelector('#wheels .column[data-row="0"]').dataset.digits.endsWith('9'),
    undefined, { timeout: 60000 }).catch(async (error) => {
    const state = await page.evaluate(() => ({
      open: document.getElementById('wheels').open, draws: document.getElementById('wheels').dataset.draws,
      t: document.querySelector('#wheels .column[data-row="0"]').dataset.digits,
      engine: document.getElementById('screen').dataset.state,
    }));
    assert.fail(`opened, the machine shows ${JSON.stringify(state)}: ${error.message}`);
  });
  await matches(page, 'opened');
  await page.click('#wheels > summary');
  await page.waitForFunction(() => localStorage.getItem('vantor-wheels-folded') === '1');
  await page.reload();
  await h.idle(page);
  assert.equal(await page.evaluate(() => document.getElementById('wheels').open), false, 'the fold kept');
  await h.closepage(page);
});

test('out of view the machine draws nothing but its text alternative; near the view again it shows the rows', async () => {
  // At 1280 by 900 the machine lies below the window. Y = X^2 + 2X
  // (T = 0, d1 = 1, d2 = 2) turned six times at the pace as built, then
  // the machine scrolled into view.
  const counts = (page) => page.evaluate(() => ['draws', 'pictures'].map((n) => Number(document.getElementById('wheels').dataset[n] || 0)));
  const page = await h.openpage(env.browser, env.base);
  assert.ok(await page.evaluate(() => document.querySelector('#wheels .machine').getBoundingClientRect().top > innerHeight),
    'the machine starts out of view');
  const before = await counts(page);
  await page.locator('#screen').focus();
  await h.keys(page, 'ArrowUp', '1', 'ArrowUp', '2', 'F5', 'F5', 'F5', 'F5', 'F5', 'F5', 'F5');
  assert.deepEqual(await counts(page), before, 'nothing drawn out of view');
  assert.match(await page.getAttribute('#wheels .machine', 'aria-label'), /: T 48, 1st difference 13, 2nd difference 2, 3rd/,
    'the text alternative kept true');
  await page.evaluate(() => document.getElementById('wheels').scrollIntoView());
  await matches(page, 'scrolled into view');
  const after = await counts(page);
  assert.ok(after[0] > before[0] && after[1] >= before[1] + 3, `drawn once seen: ${before} then ${after}`);
  await h.closepage(page);
});

test('the machine on a projector and on a phone: its figures as large as the engine\'s, no sideways scrolling', async () => {
  for (const viewport of [{ width: 1920, height: 1080 }, { width: 1280, height: 800 }, { width: 390, height: 844 }, { width: 320, height: 640 }]) {
    const page = await h.openpage(env.browser, env.base, { viewport, touch: viewport.width < 500 });
    const sizes = await page.evaluate(() => ({
      wheel: parseFloat(getComputedStyle(document.querySelector('#wheels .machine')).fontSize),
      engine: parseFloat(getComputedStyle(document.getElementById('screen')).fontSize),
      page: document.documentElement.scrollWidth,
      machine: document.querySelector('#wheels .machine').getBoundingClientRect().right,
    }));
    if (viewport.width >= 1280)
      assert.ok(sizes.wheel >= Math.min(sizes.engine, 16), `${viewport.width}: figures ${sizes.wheel} px, the engine's ${sizes.engine}`);
    assert.ok(sizes.page <= viewport.width, `${viewport.width}: the page is ${sizes.page} px wide`);
    assert.ok(sizes.machine <= viewport.width, `${viewport.width}: the machine ends at ${sizes.machine}`);
    assert.deepEqual(await h.axe(page), [], `${viewport.width}: axe-core`);
    const label = await page.getAttribute('#wheels .machine', 'aria-label');
    assert.match(label, /T 0, 1st difference 0, .*7th difference 0$/);
    await h.closepage(page);
  }
});
