// The page in a classroom in the browser named (node classroom.test.js
// BROWSER): the class view with the engine, the difference table and the
// lesson's text in the window once a lesson starts, at 1280x800, and the
// view remembered; the light and dark themes chosen, and "system" as the
// browser's own preference says, the engine's screen in its colours in
// each, and each choice's label beside its list; and Start from values keying in a table of squares, checked as the
// engine turns on, and refusing values that fit no polynomial.
'use strict';

const assert = require('node:assert/strict');
const { test, before, after } = require('node:test');
const { launch, site } = require('./drivers');

let browser, served;
before(async () => {
  browser = await launch();
  served = await site();
});
after(() => browser.close());

// Sets a field or a list as a user does, with the events a user's edit fires.
function setfield(page, selector, value) {
  return page.evaluate(([s, v]) => {
    const el = document.querySelector(s);
    el.value = v;
    el.dispatchEvent(new Event('input', { bubbles: true }));
    el.dispatchEvent(new Event('change', { bubbles: true }));
  }, [selector, value]);
}

// The elements not whole in the window, to a pixel.
function outside(page, selectors) {
  return page.evaluate((list) => list.filter((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return !(r.width > 0 && r.height > 0 && r.top >= -1 && r.left >= -1 && r.bottom <= innerHeight + 1 && r.right <= innerWidth + 1);
  }), selectors);
}

test('the class view: the engine, the table and the lesson in the window at 1280x800', async () => {
  const page = await browser.open(served.url, { viewport: { width: 1280, height: 800 } });
  await setfield(page, '#pace', 'none');
  await setfield(page, '#view', 'class');
  await page.reload();
  await page.idle();
  assert.equal(await page.evaluate(() => document.documentElement.dataset.view), 'class', 'remembered');
  await page.click('[data-lesson="cubes"]');
  await page.until(() => document.getElementById('calc-report').dataset.typed === '1', null, 'the lesson keyed in');
  await page.until(() => document.querySelectorAll('#log-table tbody tr[data-check]').length === 7, null, 'its lines');
  await page.idle();
  assert.deepEqual(await outside(page, ['#screen', '#method .method-rows', '#lesson-note']), []);
  const last = await page.evaluate(() => document.querySelector('#method-table tbody tr:last-child td[data-row="0"]').dataset.value);
  assert.equal(last, '216', 'the newest line of the table: T = 6^3');
  await page.close();
});

test('the themes: light, dark, and the system\'s', async () => {
  const page = await browser.open(served.url);
  const look = () => page.evaluate(() => ({
    page: getComputedStyle(document.body).backgroundColor,
    screen: getComputedStyle(document.querySelector('#screen > div')).backgroundColor,
    prefers: matchMedia('(prefers-color-scheme: light)').matches,
  }));
  // Each list on the line of its label, however the controls wrap.
  assert.deepEqual(await page.evaluate(() => ['view', 'theme'].filter((id) => {
    const [label, list] = [document.querySelector(`label[for="${id}"]`), document.getElementById(id)]
      .map((el) => el.getBoundingClientRect());
    return Math.abs((label.top + label.bottom) / 2 - (list.top + list.bottom) / 2) > label.height / 2;
  })), [], 'a label apart from its list');
  const system = await look();
  const light = 'rgb(251, 251, 248)', dark = 'rgb(27, 29, 34)';
  assert.equal(system.page, system.prefers ? light : dark, 'as the browser prefers');
  for (const [choice, want] of [['light', light], ['dark', dark]]) {
    await setfield(page, '#theme', choice);
    const now = await look();
    assert.equal(now.page, want, choice);
    assert.equal(now.screen, system.screen, 'the engine\'s screen keeps its colours');
  }
  await page.reload();
  await page.idle();
  assert.equal((await look()).page, dark, 'the choice remembered');
  await page.close();
});

test('Start from values: squares keyed in and turned on; values of no polynomial refused', async () => {
  const page = await browser.open(served.url);
  await setfield(page, '#pace', 'none');
  await setfield(page, '#values-input', '1 2 4 8 16 32 64 128 256');
  assert.match(await page.text('#values-note'), /^The 7th differences, 1, 2, are not constant/);
  await page.click('#values-go');
  await setfield(page, '#values-input', '0, 1, 4, 9, 16');
  assert.match(await page.text('#values-note'), /a polynomial of order 2\./);
  await page.click('#values-go');
  await page.until(() => document.getElementById('calc-report').dataset.typed === '1', null, 'the values keyed in');
  await page.idle();
  await page.focus('#screen');
  await page.keys('F5', 'F5');
  await page.until(() => document.querySelectorAll('#log-table tbody tr[data-check]').length === 3, null, 'three lines');
  const lines = await page.evaluate(() => [...document.querySelectorAll('#log-table tbody tr[data-line]')]
    .map((tr) => [tr.dataset.x, tr.cells[2].textContent, tr.dataset.check]));
  assert.deepEqual(lines, [['4', '16', 'ok'], ['5', '25', 'ok'], ['6', '36', 'ok']]);
  await page.close();
});
