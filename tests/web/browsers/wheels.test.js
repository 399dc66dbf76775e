// The machine's figure wheels in the browser named (node wheels.test.js
// BROWSER): a report keyed in by a link and turned, a negative row keyed by
// hand, each column's figures as its canvas shows them against the
// engine's rows on the screen; the carries of a turn, and the machine's
// width on the page.
'use strict';

const assert = require('node:assert/strict');
const { test, before, after } = require('node:test');
const c = require('../common');
const { launch, site } = require('./drivers');

let browser, served;
before(async () => {
  browser = await launch();
  served = await site();
});
after(() => browser.close());

// Once every column's wheels rest on the engine's rows as the screen
// shows them: per data-row, [figures drawn, value].
async function columns(page) {
  await page.until(c.wheelsatrest, null, 'the wheels at rest on the screen\'s rows');
  const rows = {};
  for (const line of await page.lines()) {
    const m = /([1-7T]):\D?(\d{31})/.exec(line);
    if (m)
      rows[m[1] === 'T' ? '0' : m[1]] = m[2];
  }
  const shown = await page.evaluate(() => [...document.querySelectorAll('#wheels .column')]
    .map((c) => [c.dataset.row, c.dataset.drawn, c.querySelector('.value').textContent, c.dataset.carries || '']));
  for (const [row, drawn] of shown)
    assert.equal(drawn, rows[row], `row ${row}'s wheels`);
  return Object.fromEntries(shown.map(([row, , value, carries]) => [row, { value, carries }]));
}

test('the wheels show the engine\'s rows and carries', async () => {
  const page = await browser.open(`${served.url}#answers=2,0,0,1,10`, { viewport: c.TALL });
  await page.until(() => document.getElementById('calc-report').dataset.typed === '1', null, 'the carry');
  await page.idle();
  let shown = await columns(page);
  assert.deepEqual([shown[0].value, shown[1].value, shown[2].value], ['100', '19', '2']);
  await page.keys('F5');
  shown = await columns(page);
  assert.deepEqual([shown[0].value, shown[1].value], ['121', '21']);
  assert.equal(shown[0].carries, '0'.repeat(31), 'T added last, 100 + 21 carries nowhere');

  await page.keys('F4', 'F1', '1', 'F3');
  shown = await columns(page);
  assert.equal(shown[0].value, '-1', 'a column of nines');
  const width = await page.evaluate(() => [document.querySelector('#wheels .machine').getBoundingClientRect().right,
    document.documentElement.clientWidth]);
  assert.ok(width[0] <= width[1], `the machine ends at ${width[0]} of ${width[1]}`);
  await page.close();
});
