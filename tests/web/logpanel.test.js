// The printed table in headless Chromium: lines given to window.logpanel by
// reset and add must show as rows of X, check, the exact signed value
// (ten's complement), line number and 31 digits, in runs, each with its
// heading row and its series on the chart; only the rows in view are in
// the page, whatever the table's length, and the chart keeps a bounded
// number of points; the runs of one table of a function are one series and
// one table in the CSV and the print.
//
//   node tests/web/logpanel.test.js     (VANTOR_WEB: the build's web folder)

'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { panelspage } = require('./calcpage.js');
const { launch, browsepage, closepage, WAIT } = require('./harness.js');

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

// The table's rows in the page as text (a run's heading as its one cell,
// the spacers left out) and the chart's series, once the panel has drawn
// every line given to it.
async function panel() {
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  return page.evaluate(() => {
    const rows = [...document.querySelectorAll('#log-table tbody tr:not(.spacer)')]
      .map((tr) => [...tr.cells].map((td) => td.textContent));
    const chart = window.logpanel.chart();
    const canvas = document.querySelector('#log-chart canvas');
    return {
      rows,
      data: chart ? chart.data.slice(1).map((facet) => facet.map((values) => [...values])) : null,
      scale: chart ? [chart.scales.y.min, chart.scales.y.max] : null,
      canvas: canvas ? canvas.width > 0 && canvas.height > 0 : false,
      count: document.getElementById('log-table').getAttribute('aria-rowcount'),
    };
  });
}

// The rows of a run of unchecked lines: its heading, then each line with
// its X and check cells empty.
function expected(pairs, title = 'ENGINE.LOG as stored') {
  return [[title], ...pairs.map(([line, value], i) => ['', '', value, String(i + 1), line])];
}

test('reset shows every line with its signed value and plots it', async () => {
  await page.evaluate((lines) => window.logpanel.reset(lines), cases.map(([line]) => line));
  const got = await panel();
  assert.deepEqual(got.rows, expected(cases));
  assert.equal(got.count, String(1 + 1 + cases.length), 'the header, the run\'s heading, the lines');
  assert.ok(got.canvas, 'the chart is drawn');
  assert.deepEqual(got.data[0], [cases.map((_, i) => i + 1), cases.map(([, value]) => Number(value))]);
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
  assert.deepEqual(got.data[0][1], cases.slice(0, 5).map(([, value]) => Number(value)));
});

test('reset replaces the table and the chart; an emptied log shows nothing', async () => {
  await page.evaluate((lines) => window.logpanel.reset(lines), cases.map(([line]) => line));
  await panel();
  await page.evaluate((line) => window.logpanel.reset([line]), nines);
  let got = await panel();
  assert.deepEqual(got.rows, expected([[nines, '-1']]));
  assert.deepEqual(got.data[0], [[1], [-1]]);
  await page.evaluate(() => window.logpanel.reset([]));
  got = await panel();
  assert.deepEqual(got.rows, []);
  assert.equal(got.count, '1');
  assert.deepEqual(got.data[0], [[], []]);
  await page.evaluate((line) => window.logpanel.add(line), cases[0][0]);
  got = await panel();
  assert.deepEqual(got.rows, expected([cases[0]], 'ENGINE.LOG'));
});

// Whether the chart shows a picture of what its canvas holds now, pixel for
// pixel, in the canvas's place, the canvas itself hidden; waits as long as
// any awaited effect may take for the picture of the last draw, made once
// the chart is still.
function pictured() {
  return page.evaluate(async (wait) => {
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
    for (const deadline = performance.now() + wait; performance.now() < deadline;) {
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
  }, WAIT);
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

test('a checked run: its heading, each line\'s X and check, marked before or after it is drawn, and its own series', async () => {
  await page.evaluate((lines) => {
    window.logpanel.reset([lines[0]]);
    window.marks = [];
    window.logpanel.watchlines((digits, mark) => window.marks.push([digits, mark]));
    window.logpanel.section({ title: 'Y = X^2 from X = 10', checked: true });
    for (const line of lines.slice(1))
      window.logpanel.add(line + '\r\n');
    window.marks[0][1]({ x: '10', value: '121', check: 'ok', note: '', exact: 121 });  // before the table is drawn
  }, cases.slice(0, 4).map(([line]) => line));
  await panel();
  await page.evaluate(() => window.marks[1][1]({ x: '-3', value: '-1', check: 'wrong', note: ': should be 7', exact: 7 }));
  const got = await panel();
  const checks = await page.evaluate(() => [...document.querySelectorAll('#log-table tbody tr[data-line]')]
    .map((tr) => [tr.dataset.line, tr.dataset.x, tr.dataset.check]));
  assert.deepEqual(await page.evaluate(() => window.marks.map(([digits]) => digits)),
    cases.slice(1, 4).map(([line]) => line), 'each added line given to the watcher, without its CR LF');
  assert.deepEqual(got.rows, [
    ['ENGINE.LOG as stored'], ['', '', '121', '1', cases[0][0]],
    ['Y = X^2 from X = 10'], ['10', 'ok', '121', '2', cases[1][0]],
    ['-3', 'wrong: should be 7', '-1', '3', cases[2][0]], ['', '', cases[3][1], '4', cases[3][0]],
  ]);
  assert.deepEqual(checks, [['1', undefined, undefined], ['2', '10', 'ok'], ['3', '-3', 'wrong'], ['4', undefined, undefined]]);
  // The checked run's series: its engine's points at X, the exact curve,
  // and no re-set.
  assert.deepEqual(got.data, [[[10, -3], [121, -1]], [[10, -3], [121, 7]], [[], []]]);
  await page.evaluate((line) => window.logpanel.reset([line]), nines);
  assert.deepEqual((await panel()).rows, expected([[nines, '-1']]), 'lines read back at start are not checked');
  await page.evaluate(() => window.logpanel.watchlines(null));
});

// What the tables of functions give section() for each of their runs.
function fixed(id, run) {
  return { decimals: 1, guard: 0, id, head: `table ${id}`, written: 'f X', step: '1', order: 2, precision: 12, run };
}

test('the runs of one table of a function: one series, its re-sets ringed, one table in the CSV; the next table apart', async () => {
  await page.evaluate(({ lines, a, areset, b }) => {
    window.logpanel.reset([]);
    window.logpanel.watchlines((digits, mark) => mark({ x: String(Number(digits)), value: `${Number(digits)}.0`, check: 'ok', note: '', exact: Number(digits) }));
    window.logpanel.section({ title: 'table a', checked: true, fixed: a });
    lines.slice(0, 3).forEach(window.logpanel.add);
    window.logpanel.section({ title: 're-set at X = 4', checked: true, fixed: areset });
    lines.slice(3, 5).forEach(window.logpanel.add);
    for (let k = 0; k < 30; k++) {  // more re-sets than the chart shows tables
      window.logpanel.section({ title: 'a re-set', checked: true, fixed: areset });
      window.logpanel.add(String(100 + k).padStart(31, '0'));
    }
    window.logpanel.section({ title: 'table b', checked: true, fixed: b });
    lines.slice(5).forEach(window.logpanel.add);
  }, { lines: [1, 2, 3, 4, 5, 6, 7].map((n) => String(n).padStart(31, '0')), a: fixed('a', 'set'), areset: fixed('a', 'reset'), b: fixed('b', 'set') });
  const got = await panel();
  // Per table its points, its exact curve and its re-sets, every line of
  // it however many its re-sets.
  const more = Array.from({ length: 30 }, (_, k) => 100 + k);
  const a = [1, 2, 3, 4, 5, ...more];
  assert.deepEqual(got.data, [
    [a, a], [a, a], [[4, ...more], [4, ...more]],
    [[6, 7], [6, 7]], [[6, 7], [6, 7]], [[], []],
  ]);
  // Each tick's label is its tick's value.
  const axes = await page.evaluate(() => window.logpanel.chart().axes.map((axis) => [axis._splits, axis._values]));
  for (const [splits, values] of axes) {
    assert.ok(splits.length > 1);
    values.forEach((label, i) => assert.ok(Math.abs(Number(label) - splits[i]) <= 1e-9 * Math.max(1, Math.abs(splits[i])), `${label} for ${splits[i]}`));
  }
  const colours = await page.evaluate(() => window.logpanel.chart().series.slice(1).map((s) => s.stroke()));
  assert.equal(colours[0], colours[1], 'the engine\'s points and the curve of one table in one colour');
  assert.notEqual(colours[0], colours[3], 'the next table in another');
  const csv = (await page.evaluate(() => window.logpanel.csv())).trimEnd().split('\r\n').map((line) => line.split(','));
  assert.deepEqual(csv[0].slice(5), ['table', 'heading', 'function', 'decimals', 'scale', 'run', 'reset']);
  assert.deepEqual(csv.slice(1).map((row) => [row[0], row[3], ...row.slice(5)]), [
    ['1', '1.0', '1', 'table a', 'f X', '1', '1e-1', '1', 'no'], ['2', '2.0', '1', 'table a', 'f X', '1', '1e-1', '1', 'no'],
    ['3', '3.0', '1', 'table a', 'f X', '1', '1e-1', '1', 'no'], ['4', '4.0', '1', 'table a', 'f X', '1', '1e-1', '2', 'yes'],
    ['5', '5.0', '1', 'table a', 'f X', '1', '1e-1', '2', 'no'],
    ...more.map((x, k) => [String(x), `${x}.0`, '1', 'table a', 'f X', '1', '1e-1', String(3 + k), 'yes']),
    ['6', '6.0', '2', 'table b', 'f X', '1', '1e-1', '1', 'no'], ['7', '7.0', '2', 'table b', 'f X', '1', '1e-1', '1', 'no'],
  ]);
  // In print, each table from a page of its own, the re-set not seen.
  const pages = await page.evaluate(() => {
    window.logpanel.printview();
    return [...document.querySelectorAll('#log-print-view .print-page')].map((p) => p.textContent);
  });
  assert.equal(pages.length, 2);
  assert.match(pages[0], /^table apage 1 of 2/);
  assert.match(pages[1], /^table bpage 2 of 2/);
  assert.ok(!pages.some((text) => /re-set at/.test(text)));
  // A table of another function next: its X is another axis, and the
  // chart shows it alone.
  await page.evaluate(({ c }) => {
    window.logpanel.section({ title: 'table c', checked: true, fixed: c });
    [8, 9].forEach((n) => window.logpanel.add(String(n).padStart(31, '0')));
  }, { c: { ...fixed('c', 'set'), written: 'g X' } });
  assert.deepEqual((await panel()).data, [[[8, 9], [8, 9]], [[8, 9], [8, 9]], [[], []]]);
  await page.evaluate(() => window.logpanel.watchlines(null));
});

test('a table far from 0: its points apart on the chart, each X label its tick\'s true X', async () => {
  // X = 36000000000000000000 + k/4, which doubles make one X; a re-set
  // among them.
  const origin = 36000000000000000000n;
  await page.evaluate(({ far, farreset }) => {
    window.logpanel.reset([]);
    window.logpanel.watchlines((digits, mark) => {
      const k = Number(digits);
      const x = `${36000000000000000000n + BigInt(Math.floor(k / 4))}.${String(k % 4 * 25).padStart(2, '0')}`;
      mark({ x, value: `${k}.0`, check: 'ok', note: '', exact: k });
    });
    window.logpanel.section({ title: 'far', checked: true, fixed: far });
    for (let k = 0; k < 6; k++)
      window.logpanel.add(String(k).padStart(31, '0'));
    window.logpanel.section({ title: 're-set', checked: true, fixed: farreset });
    for (let k = 6; k < 12; k++)
      window.logpanel.add(String(k).padStart(31, '0'));
    window.logpanel.watchlines(null);
  }, { far: fixed('far', 'set'), farreset: fixed('far', 'reset') });
  const got = await panel();
  const quarters = Array.from({ length: 12 }, (_, k) => k / 4);
  assert.deepEqual(got.data[0][0], quarters, 'each point at its own X, from the first');
  assert.deepEqual(got.data[2][0], [1.5], 'the re-set at its X');
  const [splits, labels] = await page.evaluate(() => [window.logpanel.chart().axes[0]._splits, window.logpanel.chart().axes[0]._values]);
  assert.ok(splits.length > 1);
  labels.forEach((label, i) => {
    const [whole, part = ''] = label.split('.');
    const quarterunits = (BigInt(whole) - origin) * 10n ** BigInt(part.length) + BigInt(part || '0');
    assert.ok(Math.abs(Number(quarterunits) / 10 ** part.length - splits[i]) <= 1e-9, `${label} for the tick at ${origin} + ${splits[i]}`);
  });
});

test('a table gone on from a line the engine had passed: in print each X once, the line made again in place of the first', async () => {
  // X 1 to 4, X = 3 logged off (3.1), the table gone on from X = 3 again
  // (the engine's line 103 standing for its X = 3, right this time).
  const pages = await page.evaluate(({ a, on }) => {
    window.logpanel.reset([]);
    window.logpanel.watchlines((digits, mark) => {
      const n = Number(digits);
      mark({ x: String(n % 100), value: n === 3 ? '3.1' : `${n % 100}.0`, check: n === 3 ? 'off' : 'ok', note: n === 3 ? ' by +1' : '', exact: n % 100 });
    });
    window.logpanel.section({ title: 'table a', checked: true, fixed: a });
    [1, 2, 3, 4].forEach((n) => window.logpanel.add(String(n).padStart(31, '0')));
    window.logpanel.section({ title: 'went on at X = 3', checked: true, fixed: on });
    [103, 4].forEach((n) => window.logpanel.add(String(n).padStart(31, '0')));
    window.logpanel.printview();
    window.logpanel.watchlines(null);
    return [...document.querySelectorAll('#log-print-view .print-page')].map((p) => ({
      cells: [...p.querySelectorAll('tbody td')].map((td) => td.textContent),
      offs: p.querySelectorAll('td.off').length,
      footnote: p.querySelector('.footnote').textContent,
    }));
  }, { a: fixed('a', 'set'), on: fixed('a', 'set') });
  assert.equal(pages.length, 1);
  // One line, N = 0: its leading figures 1., then X = 0 to 4: none, 1.0's
  // last figure, and 2.0 to 4.0 whole (their leading figures change).
  assert.deepEqual(pages[0].cells.slice(0, 7), ['0', '1.', '', '0', '2.0', '3.0', '4.0']);
  assert.equal(pages[0].offs, 0, 'the failed line made again right is not marked');
  assert.match(pages[0].footnote, /2 lines were made again after a stop, and stand in place of the first\. .*every line agreed\./);
});

test('print media shows the table as it stands, with no print asked for', async () => {
  // The print view once print media holds it: the media's change is told
  // at the next frame, and screen media is given its frame before print
  // comes again, so that the two are not one.
  const printed = async (want) => {
    await page.emulateMedia({ media: 'print' });
    await page.waitForFunction((source) => new RegExp(source).test([...document.querySelectorAll('#log-print-view .print-page')]
      .map((p) => p.textContent).join('')), want.source);
    await page.emulateMedia({ media: 'screen' });
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  };
  await page.evaluate(() => {
    window.logpanel.reset([]);
    window.logpanel.section({ title: 'Y=X^2+0 from X = 10' });
    window.logpanel.add('100'.padStart(31, '0'));
  });
  await printed(/^Y=X\^2\+0 from X = 10page 1 of 1/);
  await page.evaluate(() => window.logpanel.add('121'.padStart(31, '0')));
  await printed(/1100.*2121/);  // the line added since
});

test('in print, every page\'s lines stand within the width of A4 inside its margins', async () => {
  // Tables of a function as the print lays them out, their values made
  // here: a grid of 84 characters (log10 by 1), one wider that takes a
  // smaller type (sin by 0.1, six figures a cell), and columns (step 0.5).
  const tables = [
    { step: '1', xs: Array.from({ length: 1000 }, (_, k) => String(1000 + k)), f: Math.log10 },
    { step: '0.1', xs: Array.from({ length: 900 }, (_, k) => (k / 10).toFixed(1)), f: (x) => Math.sin(x * Math.PI / 180) },
    { step: '0.5', xs: Array.from({ length: 300 }, (_, k) => (10 + k / 2).toFixed(1)), f: Math.log10 },
  ];
  await page.emulateMedia({ media: 'print' });
  for (const [i, { step, xs, f }] of tables.entries()) {
    const values = xs.map((x) => f(Number(x)).toFixed(7));
    const over = await page.evaluate(({ id, step, xs, values }) => {
      const byline = new Map(xs.map((x, k) => [String(k + 1), { x, value: values[k] }]));
      window.logpanel.reset([]);
      window.logpanel.watchlines((digits, mark) => mark({ ...byline.get(String(Number(digits))), check: 'ok', note: '' }));
      window.logpanel.section({ title: id, checked: true,
        fixed: { decimals: 7, guard: 0, id, head: id, written: id, step, order: 3, precision: 20, run: 'set' } });
      xs.forEach((_, k) => window.logpanel.add(String(k + 1).padStart(31, '0')));
      window.logpanel.watchlines(null);
      window.logpanel.printview();
      // The lines' width: the grid's, or from the first block's left to the
      // last one's right; against 180 mm, A4 less its margins.
      const A4 = 180 * 96 / 25.4;
      return [...document.querySelectorAll('#log-print-view .print-page')].map((p) => {
        const lines = /** @type {HTMLElement} */ (p.querySelector('table.grid, .blocks'));
        const boxes = [...(lines.matches('.blocks') ? lines.children : [lines])].map((e) => e.getBoundingClientRect());
        const width = Math.max(...boxes.map((b) => b.right)) - Math.min(...boxes.map((b) => b.left));
        return [lines.className, Math.round(width - A4), parseFloat(getComputedStyle(p).fontSize)];
      });
    }, { id: `table ${i}`, step, xs, values });
    assert.ok(over.length > 0);
    for (const [form, past, size] of over) {
      assert.ok(past <= 0, `table ${i} (${form}): ${past} px past the page's width`);
      assert.ok(size >= 8 * 4 / 3, `table ${i}: type of ${size} px`);
    }
  }
  await page.emulateMedia({ media: 'screen' });
  await page.evaluate(() => window.logpanel.reset([]));
});

test('a long table: only the rows in view in the page, every one reached by scrolling, the chart thinned', async () => {
  const N = 20000;
  await page.evaluate((n) => {
    const lines = [];
    for (let i = 1; i <= n; i++)
      lines.push(String(i).padStart(31, '0'));
    window.logpanel.reset(lines.slice(0, n / 2));
    window.logpanel.section({ title: 'the second half' });
    lines.slice(n / 2).forEach(window.logpanel.add);
  }, N);
  let got = await panel();
  assert.equal(got.count, String(1 + 2 + N));
  assert.ok(got.rows.length < 100, `${got.rows.length} rows in the page`);
  assert.deepEqual(got.rows[got.rows.length - 1], ['', '', String(N), String(N), String(N).padStart(31, '0')], 'at the end');
  // Each point of the chart is a line's, the first and the last kept.
  for (const [xs, ys] of got.data.filter((facet) => facet[0].length)) {
    assert.ok(xs.length <= 2049, `${xs.length} points`);
    assert.deepEqual(xs, ys);
  }
  assert.deepEqual([got.data[0][0][0], got.data[3][0].at(-1)], [1, N]);
  // The middle of the table: the second run's heading and its first lines.
  const at = await page.evaluate((n) => {
    const box = document.querySelector('#log-table').parentElement;
    const row = document.querySelector('#log-table tbody tr[data-line]').getBoundingClientRect().height;
    box.scrollTop = (n / 2 + 1) * row;
    return row;
  }, N);
  assert.ok(at > 0);
  got = await panel();
  const shown = got.rows.map((r) => r.length === 1 ? r[0] : r[3]);
  const mid = shown.indexOf('the second half');
  assert.ok(mid > 0, `the run's heading in view: ${shown}`);
  assert.deepEqual([shown[mid - 1], shown[mid + 1]], [String(N / 2), String(N / 2 + 1)]);
  await page.evaluate(() => window.logpanel.reset([]));
  await closepage(page);
});
