// The printed table in headless Chromium: lines given to window.logpanel by
// reset and add must show as rows of line number, 31 digits and the exact
// signed value (ten's complement), and as the chart's points, T over the
// line numbers.
//
//   node tests/web/logpanel.test.js     (VANTOR_WEB: the build's web folder)

'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { panelspage } = require('./calcpage.js');
const { launch, browsepage, closepage } = require('./harness.js');

const nines = '9'.repeat(31);
const cases = [ // a log line and its signed value
  ['0000000000000000000000000000121', '121'],
  [nines, '-1'],
  ['0'.repeat(31), '0'],
  ['4' + '9'.repeat(30), '4' + '9'.repeat(30)],           // the largest positive
  ['5' + '0'.repeat(30), '-5' + '0'.repeat(30)],          // the most negative
  ['9'.repeat(28) + '856', '-144'],
  ['1234567890123456789012345678901', '1234567890123456789012345678901'],
];

let browser;
let page;
before(async () => {
  browser = await launch();
  page = await browsepage(browser, panelspage());
});
after(async () => { await browser.close(); });

// The table's rows as text and the chart's data, once the panel has drawn
// every line given to it.
async function panel() {
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  return page.evaluate(() => {
    const rows = [...document.querySelectorAll('#log-table tbody tr')]
      .map((tr) => [...tr.cells].map((td) => td.textContent));
    const chart = window.logpanel.chart();
    const canvas = document.querySelector('#log-chart canvas');
    return {
      rows,
      data: chart ? chart.data.map((series) => [...series]) : null,
      scale: chart ? [chart.scales.y.min, chart.scales.y.max] : null,
      canvas: canvas ? canvas.width > 0 && canvas.height > 0 : false,
    };
  });
}

// The rows of unchecked lines: their X and check cells empty.
function expected(pairs) {
  return pairs.map(([line, value], i) => [String(i + 1), line, value, '', '']);
}

test('reset shows every line with its signed value and plots it', async () => {
  await page.evaluate((lines) => window.logpanel.reset(lines), cases.map(([line]) => line));
  const got = await panel();
  assert.deepEqual(got.rows, expected(cases));
  assert.ok(got.canvas, 'the chart is drawn');
  assert.deepEqual(got.data[0], cases.map((_, i) => i + 1));
  assert.deepEqual(got.data[1], cases.map(([, value]) => Number(value)));
  assert.ok(got.scale[0] <= -5e30 && got.scale[1] >= 4.9e30, `every point within the scale: ${got.scale}`);
});

test('add appends a line, a burst of them too, CR LF or not', async () => {
  await page.evaluate((lines) => window.logpanel.reset(lines), cases.slice(0, 2).map(([line]) => line));
  await panel();
  await page.evaluate(([a, b, c]) => {
    window.logpanel.add(a + '\r\n');
    window.logpanel.add(b);
    window.logpanel.add(c);
  }, cases.slice(2, 5).map(([line]) => line));
  const got = await panel();
  assert.deepEqual(got.rows, expected(cases.slice(0, 5)));
  assert.deepEqual(got.data[1], cases.slice(0, 5).map(([, value]) => Number(value)));
});

test('reset replaces the table and the chart; an emptied log shows nothing', async () => {
  await page.evaluate((lines) => window.logpanel.reset(lines), cases.map(([line]) => line));
  await panel();
  await page.evaluate((line) => window.logpanel.reset([line]), nines);
  let got = await panel();
  assert.deepEqual(got.rows, [['1', nines, '-1', '', '']]);
  assert.deepEqual(got.data, [[1], [-1]]);
  await page.evaluate(() => window.logpanel.reset([]));
  got = await panel();
  assert.deepEqual(got.rows, []);
  assert.deepEqual(got.data, [[], []]);
  await page.evaluate((line) => window.logpanel.add(line), cases[0][0]);
  got = await panel();
  assert.deepEqual(got.rows, [['1', cases[0][0], '121', '', '']]);
});

// Whether the chart shows a picture of what its canvas holds now, pixel for
// pixel, in the canvas's place, the canvas itself hidden; waits up to three
// seconds for the picture of the last draw, made once the chart is still.
function pictured() {
  return page.evaluate(async () => {
    const box = document.getElementById('log-chart');
    const canvas = box.querySelector('canvas');
    const pixels = (source) => {
      const copy = document.createElement('canvas');
      copy.width = canvas.width;
      copy.height = canvas.height;
      const ctx = copy.getContext('2d');
      ctx.drawImage(source, 0, 0, canvas.width, canvas.height);
      return ctx.getImageData(0, 0, canvas.width, canvas.height).data;
    };
    let why = 'no picture';
    for (let tries = 0; tries < 60; tries++) {
      const img = box.querySelector('img.picture');
      if (img && img.complete && img.naturalWidth) {
        const want = pixels(canvas), got = pixels(img);
        const same = want.every((v, i) => v === got[i]);
        const place = img.getBoundingClientRect(), wrap = canvas.parentNode.getBoundingClientRect();
        why = !same ? 'the picture is not the canvas'
          : getComputedStyle(canvas).display !== 'none' ? 'the canvas is shown'
          : getComputedStyle(img).display === 'none' ? 'the picture is hidden'
          : [place.x, place.y, place.width, place.height].join() !== [wrap.x, wrap.y, wrap.width, wrap.height].join()
            ? 'the picture is not in the canvas\'s place' : '';
        if (!why)
          return '';
      }
      await new Promise((wake) => setTimeout(wake, 50));
    }
    return why;
  });
}

test('the chart shows as a picture of its canvas, drawn again with each new line', async () => {
  await page.evaluate((lines) => window.logpanel.reset(lines), cases.slice(0, 3).map(([line]) => line));
  await panel();
  assert.equal(await pictured(), '');
  await page.evaluate((line) => window.logpanel.add(line), cases[3][0]);
  await panel();
  assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('#log-chart canvas')).display),
    'block', 'the new line is shown at once, on the canvas');
  assert.equal(await pictured(), '', 'after a line is added');
});

test('a checked line shows its X and its check, marked before or after it is drawn', async () => {
  await page.evaluate((lines) => {
    window.logpanel.reset([]);
    window.marks = [];
    window.logpanel.watchlines((digits, mark) => window.marks.push([digits, mark]));
    for (const line of lines)
      window.logpanel.add(line + '\r\n');
    window.marks[0][1](10, true, '121');   // before the table is drawn
  }, cases.slice(0, 3).map(([line]) => line));
  await panel();
  await page.evaluate(() => window.marks[1][1](-3, false, '7'));  // after
  const got = await panel();
  const checks = await page.evaluate(() => [...document.querySelectorAll('#log-table tbody tr')]
    .map((tr) => [tr.dataset.x, tr.dataset.check]));
  assert.deepEqual(await page.evaluate(() => window.marks.map(([digits]) => digits)),
    cases.slice(0, 3).map(([line]) => line), 'each added line given to the watcher, without its CR LF');
  assert.deepEqual(got.rows.map((r) => r.slice(3)), [['10', 'ok'], ['-3', 'wrong: should be 7'], ['', '']]);
  assert.deepEqual(checks, [['10', 'ok'], ['-3', 'wrong'], [undefined, undefined]]);
  await page.evaluate((line) => window.logpanel.reset([line]), nines);
  assert.deepEqual((await panel()).rows, [['1', nines, '-1', '', '']], 'lines read back at start are not checked');
  await page.evaluate(() => window.logpanel.watchlines(null));
  await closepage(page);
});
