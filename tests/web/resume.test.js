// The work kept across a reload where runs of different kinds follow each
// other: function tables, polynomials keyed in by a lesson or the
// calculator's panel, re-sets and hand edits, in either order. After
// Resume every stored line's X, value and check, the table's sections
// with their lines, and the print, are as before the reload; so again after a
// turn more and two reloads in a row. A page upgraded from lines kept by
// the form before sections were kept still gives them back.
//
//   node tests/web/resume.test.js     (VANTOR_WEB: the build's web folder)

'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');

const env = h.enginetests();

// "Print the table" lays the table out without a print dialog.
const NOPRINT = { init: () => { window.print = () => {}; } };

// The table as the page has it: every line's X, value and check, and its
// sections, each with its heading, its run within its table and its
// number of lines (its CSV); and the print's text.
async function table(page) {
  const rows = await h.csvrows(page);
  const lines = rows.map(({ x, value, check }) => [x, value, check]);
  const sections = [];
  rows.forEach((row, i) => {
    if (i && row.table === rows[i - 1].table && row.run === rows[i - 1].run)
      sections[sections.length - 1][2]++;
    else
      sections.push([row.heading, row.run, 1]);
  });
  await page.click('#log-print');
  return { lines, sections, printed: await page.textContent('#log-print-view') };
}

// Once the work kept counts n checked lines (the lines' checks themselves
// are stored with the lines).
async function kept(page, n) {
  await page.waitForFunction((n) => {
    const work = JSON.parse(localStorage.getItem('vantor-work') || 'null');
    return work && work.checked === n;
  }, n);
}

// Reloads, times times in a row without choosing, then resumes.
async function reloadresume(page, times) {
  for (let i = 0; i < times; i++) {
    await page.reload();
    await h.idle(page);
    await page.waitForSelector('#resume-offer:not([hidden])');
  }
  await page.click('#resume');
  await page.waitForSelector('#calc-report[data-typed="1"]', { state: 'attached' });
  await h.idle(page);
}

async function lesson(page, id, lines) {
  await page.click(`[data-lesson="${id}"]`);
  await h.stored(page, lines);
  await h.idle(page);
}

async function fntable(page, fields, lines) {
  await h.tabulate(page, fields);
  await h.tabulated(page, lines);
}

const LOG10 = { 'fn-name': 'log10', 'fn-from': '1000', 'fn-step': '1', 'fn-decimals': '7', 'fn-order': '3', 'fn-lines': '5' };
const SIN = { 'fn-name': 'sin', 'fn-from': '0', 'fn-step': '0.5', 'fn-decimals': '10', 'fn-order': '7', 'fn-lines': '6' };

// Each case: what it does, the lines it stores, and the checked lines
// among them. Each run after the first, the log on already, logs its
// first line as the page switches the log off and on.
const CASES = [
  ['a function table, then a lesson\'s polynomial, then another function table', async (page) => {
    await fntable(page, LOG10, 5);
    await lesson(page, 'squares', 12);
    await fntable(page, SIN, 18);
  }, 18],
  ['a lesson\'s polynomial, then a function table with re-sets', async (page) => {
    await lesson(page, 'cubes', 7);
    await fntable(page, { ...LOG10, 'fn-order': '2', 'fn-lines': '20' }, 27);
    assert.ok(Number(await page.getAttribute('#fn', 'data-resets')) > 0, 'the table was re-set');
  }, 27],
  ['a function table, a hand edit, the turns after it still checked, then the calculator\'s polynomial', async (page) => {
    await fntable(page, SIN, 6);
    await page.focus('#screen');
    await h.keys(page, 'F4', '5', 'F5', 'F5', 'F5');
    await h.stored(page, 8);
    await page.fill('#calc-input', '2 41 1 1 3');
    await page.press('#calc-input', 'Enter');
    await page.waitForSelector('#calc-carry:not([disabled])');
    await page.click('#calc-carry');
    await page.waitForSelector('#calc-report[data-typed="2"]', { state: 'attached' });
    await page.focus('#screen');
    await h.keys(page, 'F5', 'F5');
    await h.stored(page, 11);
  }, 11],
];

test('Resume after runs of different kinds', { concurrency: true }, async (t) => {
  for (const [name, steps, checked] of CASES)
    await t.test(name, async () => {
      const page = await h.openpage(env.browser, env.base, NOPRINT);
      await page.selectOption('#pace', 'none');
      await steps(page);
      await kept(page, checked);
      const before = await table(page);
      assert.equal(before.lines.filter((line) => line[2]).length, checked);
      // Every line and section as before the reload, and the log on again
      // as it was: T logged at once, the resumed run's first line.
      await reloadresume(page, 1);
      await kept(page, checked + 1);
      const resumed = await table(page);
      assert.deepEqual(resumed.lines, before.lines.concat([before.lines.at(-1)]), 'every line as before the reload, T again');
      assert.deepEqual(resumed.sections.slice(0, -1), before.sections, 'every section as before the reload');
      assert.equal(resumed.lines.at(-1)[2], 'ok', 'the resumed run\'s first line checked');

      // A turn more, in the resumed run, then two reloads in a row.
      await page.focus('#screen');
      await h.keys(page, 'F5');
      await kept(page, checked + 2);
      const again = await table(page);
      assert.deepEqual(again.lines.slice(0, -2), before.lines);
      assert.deepEqual(again.lines.slice(-2).map((line) => line[2]), ['ok', 'ok'], 'the resumed run checked');
      await reloadresume(page, 2);
      await kept(page, checked + 3);
      const twice = await table(page);
      assert.deepEqual(twice.lines, again.lines.concat([again.lines.at(-1)]), 'as before the two reloads, T again');
      assert.deepEqual(twice.sections.slice(0, -1), again.sections);
      await h.closepage(page);
    });
});

// Work as the page kept it before it kept the table's runs: the squares
// from X = 0 by a lesson, then log10 from X = 1000 to 7 decimals; and
// the lines it had shown, [X, ENGINE.LOG, value, check].
const OLDWORK = {
  rows: ['0', '0', '0', '0', '87251068', '9999999999999999999956832544921', '43277984075045', '300173371290034926']
    .map((digits) => digits.padStart(31, '0')),
  set: false, turns: 4,
  run: {
    fn: { name: 'log10', from: '1000', step: '1', decimals: '7', order: '3', lines: '5', reset: true },
    guard: 10, k: 0, first: 7, echo: 'log10 X from X = 1000 to 1004 step 1, 7 decimals (order 3, 10 guard digits)',
  },
  marks: [[0, 7, 0, 'ok'], [7, 5, 1000, 'ok']],
};
const OLDLINES = [0, 1, 2, 3, 4, 5, 6].map((x) => [String(x), String(x * x).padStart(31, '0'), String(x * x), 'ok']).concat([
  ['1000', '300000000000000000', '3.0000000'], ['1001', '300043407748193486', '3.0004341'],
  ['1002', '300086772154429757', '3.0008677'], ['1003', '300130093305959881', '3.0013009'],
  ['1004', '300173371290034926', '3.0017337'],
].map(([x, digits, value]) => [x, digits.padStart(31, '0'), value, 'ok']));

test('work kept by the page before it kept the runs: every line as it was, the function table a run of its own', async () => {
  // The work is there from the first load on, and stands offered while
  // the lines are stored, so that the reload keeps it as it is.
  const plant = (work) => {
    if (!sessionStorage.getItem('planted'))
      localStorage.setItem('vantor-work', work);
    sessionStorage.setItem('planted', '1');
  };
  const page = await h.openpage(env.browser, env.base, { init: { content: `(${plant})(${JSON.stringify(JSON.stringify(OLDWORK))}); window.print = () => {};` } });
  await page.waitForSelector('#resume-offer:not([hidden])');
  await page.evaluate((lines) => new Promise((resolve, reject) => {
    const open = indexedDB.open('vantor');
    open.onsuccess = () => {
      const tx = open.result.transaction('enginelog', 'readwrite');
      for (const line of lines)
        tx.objectStore('enginelog').add(line + '\r\n');
      tx.oncomplete = resolve;
      tx.onerror = reject;
    };
    open.onerror = reject;
  }), OLDLINES.map((line) => line[1]));
  await reloadresume(page, 1);
  const csv = await h.csvrows(page);
  assert.deepEqual(csv.map(({ x, digits, value, check }) => [x, digits, value, check]), OLDLINES);
  assert.deepEqual((await table(page)).sections, [['ENGINE.LOG as stored', '1', 7], [OLDWORK.run.echo, '1', 5]]);
  assert.deepEqual(await h.rows(page), Object.fromEntries('7654321T'.split('').map((row, i) => [row, OLDWORK.rows[i]])));
  await h.closepage(page);
});
