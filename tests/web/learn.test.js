// Learning the method in the page: the table of differences beside the
// engine against differences this test computes itself, through hand
// edits, a negative polynomial and a turn's carries; every lesson
// tabulating what it says; and the work kept across a reload.
//
//   node tests/web/learn.test.js     (VANTOR_WEB: the build's web folder)

'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');

const env = h.enginetests();

const TEN31 = 10n ** 31n;
const signed = (v) => { const r = ((v % TEN31) + TEN31) % TEN31; return r >= TEN31 / 2n ? r - TEN31 : r; };

// The engine's rows as this test keeps them: index 0 the 7th difference,
// 7 the value T, signed. A turn adds each row's upper neighbour into it,
// row 1 first, each with the new value above.
function turn(rows) {
  const next = rows.slice();
  for (let k = 1; k < 8; k++)
    next[k] = signed(next[k] + next[k - 1]);
  return next;
}

// The polynomial c0 + c1 X + ... at x, exactly.
const value = (coef, x) => coef.reduceRight((y, c) => y * BigInt(x) + BigInt(c), 0n);

// The method's table as drawn, in the window: per line its X and, per
// data-row, the value.
async function methodtable(page) {
  await h.showmethod(page);
  return page.$$eval('#method-table tbody tr', (trs) => trs.map((tr) => {
    const cells = {};
    for (const td of tr.querySelectorAll('td'))
      cells[td.dataset.row] = { value: td.dataset.value, x: td.dataset.x, sum: td.querySelector('.sum')?.textContent || '' };
    return { x: tr.querySelector('th').textContent, cells };
  }));
}

// The lines this test expects: for each entry of the history (turns and
// rows), the X and the value of every order shown (T, d1, ...).
function expected(history, orders, x0 = 0) {
  return history.map(([turns, rows]) => {
    const cells = {};
    for (let n = 0; n <= orders; n++)
      cells[n] = String(rows[n === 0 ? 7 : 7 - n]);
    return { x: String(x0 + turns), cells };
  });
}

function values(table) {
  return table.map((line) => ({
    x: line.x,
    cells: Object.fromEntries(Object.entries(line.cells).map(([n, c]) => [n, c.value])),
  }));
}

// Waits until the method's table ends at turn n, its latest line shown.
async function tableat(page, x) {
  await h.idle(page);
  await h.showmethod(page);
  await page.waitForFunction((want) => {
    const last = document.querySelector('#method-table tbody tr:last-child th');
    return last && last.textContent === want;
  }, String(x));
  return methodtable(page);
}

test('the table of differences', { concurrency: true }, async (t) => {
  await t.test('keyed by hand, turned, edited and turned again: the differences as computed here', async () => {
    const page = await h.openpage(env.browser, env.base);
    // T = 5, d1 = 3, d2 = -2 (keyed as 2, then F3): a falling parabola.
    await h.keys(page, '5', 'ArrowUp', '3', 'ArrowUp', '2', 'F3');
    let rows = [0n, 0n, 0n, 0n, 0n, -2n, 3n, 5n];
    let table = await tableat(page, 0);
    assert.deepEqual(values(table), expected([[0, rows]], 2), 'the rows as keyed, at turn 0');
    // The cursor on row 2: its column is the current one.
    assert.deepEqual(await page.$$eval('#method-table .current', (els) => [...new Set(els.map((e) => e.dataset.row || e.textContent))]), ['d2', '2']);
    const history = [[0, rows]];
    await h.keys(page, 'F5');
    for (let n = 1; n <= 4; n++) {
      await h.keys(page, 'F5');
      rows = turn(rows);
      history.push([n, rows]);
    }
    table = await tableat(page, 4);
    assert.deepEqual(values(table), expected(history, 2), 'four turns');
    // The latest line's new numbers as their sums: old value plus the new
    // value of the row above (T: -3 + -6 ... as computed here).
    const before = history[3][1];
    assert.equal(table[4].cells[0].sum, `= ${before[7]} ${rows[6] < 0 ? '\u2212 ' + -rows[6] : '+ ' + rows[6]}`);
    assert.equal(table[4].cells[1].sum, `= ${before[6]} \u2212 2`);
    assert.equal(table[4].cells[2].sum, '= -2 + 0');
    // A hand edit at turn 4: row 1 cleared and set to 7; it takes turn 4's
    // place, and the turns after it go on from the edited rows.
    await h.keys(page, 'F4', 'ArrowUp', 'F2', '7');
    rows = rows.slice();
    rows[6] = 7n;
    history[4] = [4, rows];
    table = await tableat(page, 4);
    assert.deepEqual(values(table), expected(history, 2), 'the edit in place of turn 4');
    assert.equal(table[4].cells[0].sum, '', 'an edited line shows no sums');
    await h.keys(page, 'F5', 'F5', 'F5');
    for (let n = 5; n <= 6; n++) {
      rows = turn(rows);
      history.push([n, rows]);
    }
    table = await tableat(page, 6);
    assert.deepEqual(values(table), expected(history, 2), 'the whole run, the edit in it');
    assert.deepEqual(table.map((line) => Object.values(line.cells).some((c) => c.sum)), [false, false, false, false, false, false, true],
      'the sums on the latest line only');
    // F1 starts the table afresh.
    await h.keys(page, 'F4', 'F1');
    table = await tableat(page, 0);
    assert.equal(table.length, 1);
    await h.closepage(page);
  });

  await t.test('at the slow pace, each addition while the marker stands beside its row', async () => {
    const page = await h.openpage(env.browser, env.base);
    // T = 95, d1 = 5; RUN mode.
    await h.keys(page, 'ArrowLeft', '9', '5', 'ArrowUp', '5', 'F5');
    await page.selectOption('#pace', 'slow');
    await page.focus('#screen');
    await h.showmethod(page);
    await page.keyboard.press('F5');
    for (let n = 6; n >= 0; n--) {
      // The screen and the panel read at once, while the step is shown: on
      // a loaded machine the marker may move on between two reads.
      const shown = await page.waitForFunction((row) => {
        const step = document.querySelector('.method-step');
        if (step.dataset.row !== row)
          return null;
        const lines = document.getElementById('screen').innerText.split('\n');
        return {
          marked: lines.find((line) => /\d{31}_/.test(line)) || '',
          adding: [...new Set([...document.querySelectorAll('#method-table td.adding')].map((td) => td.dataset.row))],
          carries: step.dataset.carries,
        };
      }, String(n));
      const { marked, adding, carries } = await shown.jsonValue();
      const label = n ? String(n) : 'T';
      assert.match(marked, new RegExp(`${label}:.?\\d{31}_`), `the marker beside row ${label}`);
      assert.deepEqual(adding, n <= 1 ? [String(n)] : [], `row ${label} marked as being added`);
      assert.equal(carries, n === 0 ? '30,31' : '', `row ${label}'s carries`);
    }
    await h.idle(page);
    assert.match(await page.textContent('.method-step'), /Row T adds row 1: 95 \+ 5 = 100\./);
    await h.closepage(page);
  });

  await t.test('in a continuous run, a line for each turn while it runs, as computed here', async () => {
    const page = await h.openpage(env.browser, env.base);
    // T = 1, d1 = 1, d2 = 2: the squares from (0 + 1)^2.
    await h.keys(page, '1', 'ArrowUp', '1', 'ArrowUp', '2', 'F5');
    await page.selectOption('#pace', 'quick');
    await page.focus('#screen');
    await h.showmethod(page);
    await page.keyboard.press('Shift+F5');
    // No wait comes between the turns: the table moves on all the same.
    await page.waitForFunction(() => {
      const last = document.querySelector('#method-table tbody tr:last-child th');
      return document.getElementById('screen').dataset.state === 'running' && last && Number(last.textContent) >= 8;
    });
    await h.keys(page, 'F4');  // stops the run, and does nothing else
    const table = await methodtable(page);
    const turns = Number(table[table.length - 1].x);
    const history = [];
    let rows = [0n, 0n, 0n, 0n, 0n, 2n, 1n, 1n];
    for (let n = 0; n <= turns; n++, rows = turn(rows))
      history.push([n, rows]);
    // The rows drawn are the lines in the box's view, up to the newest.
    assert.deepEqual(values(table), expected(history, 2).slice(-table.length), 'every turn to the newest');
    assert.equal(table.at(-1).cells[0].value, String((turns + 1) ** 2));
    assert.equal(table.at(-1).cells[0].sum, `= ${turns ** 2} + ${2 * turns + 1}`);
    await h.closepage(page);
  });

  await t.test('a turn\'s additions: the last one shown with the places that carry', async () => {
    const page = await h.openpage(env.browser, env.base);
    // T = 95, d1 = 5: T's addition carries out of places 31 and 30.
    await h.showmethod(page);
    await h.keys(page, 'ArrowLeft', '9', '5', 'ArrowUp', '5', 'F5', 'F5');
    await page.waitForSelector('.method-step:not([hidden])');
    const step = await page.$eval('.method-step', (el) => ({ row: el.dataset.row, carries: el.dataset.carries, text: el.textContent }));
    assert.equal(step.row, '0', 'T was added last');
    assert.equal(step.carries, '30,31');
    assert.match(step.text, /Row T adds row 1: 95 \+ 5 = 100\./);
    assert.equal(await page.$$eval('#method-table .adding', (els) => els.length), 0, 'nothing is being added after the turn');
    await h.closepage(page);
  });
});

// The rows of the method's table drawn in its box's view, once the rows
// cover it: each line's place (from 0), X, T and its re-set mark; and the
// box's scroll, the most it scrolls, and a view's height below its header.
// Scrolled to top first, where given.
async function inview(page, top = null) {
  const view = await page.waitForFunction((top) => {
    const box = document.querySelector('#method .method-rows');
    if (top !== null)
      box.scrollTop = top;
    const edge = box.getBoundingClientRect();
    const head = document.querySelector('#method-table thead').getBoundingClientRect();
    const lines = Number(document.getElementById('method-table').getAttribute('aria-rowcount')) - 1;
    const trs = [...box.querySelectorAll('tbody tr')].filter((tr) => {
      const r = tr.getBoundingClientRect();
      return r.bottom > head.bottom + 1 && r.top < edge.bottom - 1;
    });
    if (!trs.length)
      return null;
    const at = (tr) => Number(tr.getAttribute('aria-rowindex')) - 2;
    const first = trs[0].getBoundingClientRect(), last = trs[trs.length - 1].getBoundingClientRect();
    if ((first.top > head.bottom + 1 && at(trs[0]) > 0) || (last.bottom < edge.bottom - 1 && at(trs[trs.length - 1]) < lines - 1))
      return null;  // not drawn yet where the box now shows
    return {
      lines: trs.map((tr) => ({
        at: at(tr), x: tr.querySelector('th').textContent, t: tr.querySelector('td[data-row="0"]').dataset.value,
        latest: tr.classList.contains('latest'), reset: tr.classList.contains('reset') ? tr.title : null,
      })),
      count: lines, top: box.scrollTop, most: box.scrollHeight - box.clientHeight, step: Math.floor(edge.bottom - head.bottom),
    };
  }, top);
  return view.jsonValue();
}

// Every line of the method's table, as a reader reads it: the box scrolled
// from its top to its end, a view at a time.
async function wholetable(page) {
  await h.showmethod(page);
  const lines = new Map();
  for (let top = 0; ;) {
    const view = await inview(page, top);
    for (const line of view.lines)
      lines.set(line.at, line);
    if (view.top >= view.most - 1)
      return [...lines.values()].sort((a, b) => a.at - b.at);
    top = view.top + view.step;
  }
}

test('the table keeps the whole run', { concurrency: true }, async (t) => {
  await t.test('2,000 turns: the first line and any line between read back, the newest one in view', async () => {
    const page = await h.openpage(env.browser, env.base);
    // T = 1, d1 = 1, d2 = 2: the squares from (0 + 1)^2.
    await h.keys(page, '1', 'ArrowUp', '1', 'ArrowUp', '2', 'F5');
    await page.selectOption('#pace', 'none');
    await page.fill('#turn-count', '2000');
    await page.click('#turn-go');
    await page.waitForFunction(() => document.getElementById('turn-go').dataset.done === '2000');
    await h.idle(page);
    await h.showmethod(page);
    const square = (line) => String((line.at + 1) ** 2);
    const end = await inview(page);
    assert.equal(end.count, 2001, 'a line for X = 0 and one a turn');
    assert.ok(end.most - end.top <= 1, 'the box at its end');
    assert.deepEqual(end.lines.at(-1), { at: 2000, x: '2000', t: String(2001 ** 2), latest: true, reset: null });
    const top = await inview(page, 0);
    assert.deepEqual(top.lines[0], { at: 0, x: '0', t: '1', latest: false, reset: null }, 'the first line kept');
    const middle = await inview(page, Math.floor(top.most / 2));
    const from = middle.lines[0].at;
    assert.ok(from > 500 && from < 1500, `the middle of the run: from line ${from}`);
    assert.deepEqual(middle.lines.map((l) => [l.x, l.t]), middle.lines.map((l, i) => [String(from + i), square(l)]),
      'each line in view its X and its square');
    assert.ok(await page.$$eval('#method-table tbody tr', (trs) => trs.length) < 60, 'only the rows near the view drawn');
    assert.deepEqual(await h.axe(page), [], 'the scrolling box');
    await h.closepage(page);
  });

  await t.test('while it runs the newest line is in view, unless the user scrolls away from it', async () => {
    const page = await h.openpage(env.browser, env.base);
    await h.keys(page, '1', 'ArrowUp', '1', 'F5');  // T counts up from 1
    await page.selectOption('#pace', 'quick');
    await page.focus('#screen');
    await h.showmethod(page);
    await page.keyboard.press('Shift+F5');
    const newest = (n) => page.waitForFunction((more) => {
      const box = document.querySelector('#method .method-rows');
      const latest = box.querySelector('tr.latest');
      const count = Number(document.getElementById('method-table').getAttribute('aria-rowcount')) - 1;
      if (!latest || count < more)
        return null;
      const r = latest.getBoundingClientRect(), edge = box.getBoundingClientRect();
      return r.top >= edge.top && r.bottom <= edge.bottom + 1 ? count : null;
    }, n);
    let count = await (await page.waitForFunction(() => {
      const box = document.querySelector('#method .method-rows');
      const latest = box.querySelector('tr.latest');
      if (!latest || Number(latest.querySelector('th').textContent) < 20)
        return null;
      const r = latest.getBoundingClientRect(), edge = box.getBoundingClientRect();
      return r.top >= edge.top && r.bottom <= edge.bottom + 1 && Number(latest.querySelector('th').textContent);
    })).jsonValue();
    assert.ok(count >= 20, 'more lines than the box shows, the newest in view');
    // The user scrolls up to read: the view stays there as lines come.
    const box = await page.$('#method .method-rows');
    const edge = await box.boundingBox();
    await page.mouse.move(edge.x + edge.width / 2, edge.y + edge.height / 2);
    // A wheel that lands while the page moves the box to a new newest line
    // may stop short of the top, the page's scroll and the user's summed:
    // turned again, as a user would, until the box is at its top.
    const scrolled = () => page.$eval('#method .method-rows', (el) => new Promise((done) => {
      requestAnimationFrame(() => requestAnimationFrame(() => done({
        top: el.scrollTop, height: el.scrollHeight, view: el.clientHeight,
        lines: document.getElementById('method-table').getAttribute('aria-rowcount'),
      })));
    }));
    for (let turns = 1; ; turns++) {
      await page.mouse.wheel(0, -100000);
      const at = await scrolled();
      if (at.top === 0)
        break;
      assert.ok(turns < 50, `wheeled up ${turns} times, the box stands at ${JSON.stringify(at)}`);
    }
    const lines = () => page.$eval('#method-table', (t) => Number(t.getAttribute('aria-rowcount')) - 1);
    const before = await lines();
    await page.waitForFunction((n) => Number(document.getElementById('method-table').getAttribute('aria-rowcount')) - 1 >= n,
      before + 5);
    const kept = await inview(page);
    assert.equal(kept.top, 0, 'the view left where the user scrolled');
    assert.equal(kept.lines[0].x, '0');
    assert.ok(!kept.lines.some((l) => l.latest), 'the newest line out of view');
    // Back at the end, it follows the newest line again.
    await page.mouse.wheel(0, 1e7);
    count = await lines();
    await newest(count + 5);
    await h.keys(page, 'F4');
    const end = await inview(page);
    assert.ok(end.most - end.top <= 1, 'at its end');
    assert.deepEqual(end.lines.at(-1), { at: end.count - 1, x: String(end.count - 1), t: String(end.count), latest: true, reset: null });
    await h.closepage(page);
  });

  await t.test('folded or out of the window nothing is drawn, and shown again it catches up', async () => {
    const page = await h.openpage(env.browser, env.base);
    const frames = () => page.evaluate(() => new Promise((done) => { requestAnimationFrame(() => requestAnimationFrame(done)); }));
    const latest = () => page.$eval('#method-table', (t) => ({
      x: t.querySelector('tbody tr.latest th')?.textContent, rows: t.tBodies[0].rows.length,
    }));
    const newest = (x) => page.waitForFunction((x) => document.querySelector('#method-table tbody tr.latest th')?.textContent === x, x);
    await h.keys(page, '1', 'ArrowUp', '1', 'F5', 'F5');
    await h.showmethod(page);
    await newest('1');
    await page.click('#method > summary');
    assert.equal(await page.$eval('#method', (d) => d.open), false);
    await h.keys(page, 'F5', 'F5', 'F5');
    await frames();
    assert.deepEqual(await latest(), { x: '1', rows: 2 }, 'folded: the rows as they were');
    await page.click('#method > summary');
    await h.showmethod(page);
    await newest('4');
    await page.evaluate(() => window.scrollTo(0, 0));
    assert.ok(await page.$eval('#method .method-rows', (box) => box.getBoundingClientRect().top > innerHeight), 'out of the window');
    await h.keys(page, 'F5', 'F5');
    await frames();
    assert.deepEqual(await latest(), { x: '4', rows: 5 }, 'out of the window: the rows as they were');
    await h.showmethod(page);
    await newest('6');
    assert.deepEqual((await inview(page)).lines.map((l) => [l.x, l.t]), [0, 1, 2, 3, 4, 5, 6].map((x) => [String(x), String(x + 1)]));
    await h.closepage(page);
  });

  await t.test('a table of a function: one run, X and the values with their decimal point, each re-set marked', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.selectOption('#pace', 'none');
    // X0 written with a decimal, so that every X is.
    await h.tabulate(page, { 'fn-name': 'sin', 'fn-from': '0.0', 'fn-step': '1', 'fn-decimals': '7', 'fn-order': '4',
      'fn-lines': '40', 'fn-reset': true });
    await h.tabulated(page, 40);
    // Where the printed table (its CSV) says the page re-set the engine,
    // and its values to 7 decimals.
    const csv = (await h.csvrows(page)).filter((line) => line.check);
    const resets = csv.filter((line) => line.reset === 'yes').map((line) => line.x);
    assert.ok(resets.length >= 3, `re-set at ${resets}`);
    const printed = new Map(csv.map((line) => [line.x, line.value]));
    const lines = await wholetable(page);
    assert.deepEqual(lines.map((l) => l.x), csv.map((line) => line.x), 'X from 0.0 to 39.0 as printed, one table');
    assert.deepEqual(lines.filter((l) => l.reset).map((l) => l.x), resets, 'marked where the page re-set');
    for (const line of lines.filter((l) => l.reset))
      assert.match(line.reset, new RegExp(`^re-set at X = ${line.x}: the engine's run would have made T -?\\d\\.\\d{17} here; ` +
        'the page keyed in \\d\\.\\d{17}$'));
    // T with its 17 places (7 shown, 10 guard digits), to 7 as printed.
    const rounded = (t) => {
      const units = BigInt(t.replace('.', ''));
      return ((units + 5n * 10n ** 9n) / 10n ** 10n).toString().padStart(8, '0').replace(/^(\d)/, '$1.');
    };
    for (const line of lines) {
      assert.match(line.t, /^\d\.\d{17}$/, `X = ${line.x}`);
      assert.equal(rounded(line.t), printed.get(line.x), `X = ${line.x} as printed`);
    }
    await h.closepage(page);
  });
});

// Each lesson's polynomial: the answers' coefficients and first X.
function polyof(answers) {
  const order = Number(answers[0]);
  return { coef: answers.slice(1, order + 2).map(Number), x: Number(answers[order + 2]) };
}

test('every lesson tabulates what it says, every line ok', { concurrency: 3 }, async (t) => {
  const page0 = await h.openpage(env.browser, env.base);
  const lessons = await page0.$$eval('#lessons [data-lesson]', (buttons) => buttons.map((b) => b.dataset.lesson));
  await h.closepage(page0);
  assert.deepEqual(lessons, ['squares', 'cubes', 'euler', 'negative', 'bell', 'seventh', 'logs', 'sines']);
  // What each lesson says it shows among its values, and its lines: the
  // one logged as the log goes on, and one a turn.
  const claims = {
    squares: [7, '1', '4', '9', '16'], cubes: [7, '1', '8', '27', '64'], euler: [9, '41', '43', '47', '53', '61'],
    negative: [7, '3', '2', '-1', '-6'], bell: [8, '10', '5', '2', '1', '2'], seventh: [9, '2097152'],
    logs: [12, '3.0000000', '3.0043214'], sines: [15, '0.0000000', '0.0174524', '0.2419219'],
  };
  for (const id of lessons)
    await t.test(id, async () => {
      const page = await h.openpage(env.browser, env.base);
      await page.click(`[data-lesson="${id}"]`);
      await page.waitForSelector('#calc-report[data-typed="1"]', { state: 'attached' });
      await h.idle(page);
      // Every line checked once the engine shows its counter.
      const [count, ...shows] = claims[id];
      await page.waitForFunction((n) => {
        const trs = document.querySelectorAll('#log-table tbody tr[data-line]');
        return trs.length === n && [...trs].every((tr) => tr.dataset.check);
      }, count);
      const lines = await page.$$eval('#log-table tbody tr[data-line]', (trs) => trs.map((tr) => ({
        t: tr.cells[2].textContent, x: tr.dataset.x, check: tr.dataset.check,
      })));
      assert.deepEqual(lines.map((l) => l.check), lines.map(() => 'ok'), 'every line ok');
      if (id === 'logs' || id === 'sines') {
        // The function's table: its X from the lesson's first X in steps of 1.
        const from = id === 'logs' ? 1000 : 0;
        assert.deepEqual(lines.map((l) => l.x), lines.map((_, i) => String(from + i)));
      } else {
        const words = await page.$$eval('#calc-output .typed', (spans) => spans.map((s) => s.textContent.trim()));
        const { coef, x } = polyof(words);
        assert.deepEqual(lines.map((l) => l.t), lines.map((l) => String(value(coef, Number(l.x)))));
        assert.equal(lines[0].x, String(x));
      }
      const ts = lines.map((l) => l.t);
      for (const claim of shows)
        assert.ok(ts.includes(claim), `${id}: ${claim} among ${ts}`);
      assert.match(await page.textContent('#lesson-note'), /\w/, 'the note says what to watch');
      if (id === 'bell')
        assert.equal(await page.getAttribute('#screen-room', 'data-bells'), '4', 'four carries out of a row');
      await h.closepage(page);
    });
});

function checks(page) {
  return page.$$eval('#log-table tbody tr[data-line]', (trs) => trs.map((tr) => [tr.dataset.x, tr.dataset.check]));
}

test('the work kept across a reload', { concurrency: true }, async (t) => {
  await t.test('Resume keys the rows back in, with every line\'s X and check, and X goes on', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.click('[data-lesson="cubes"]');
    await page.waitForSelector('#calc-report[data-typed="1"]', { state: 'attached' });
    await h.idle(page);
    assert.deepEqual(await h.axe(page), [], 'the method\'s table, its addition and the lessons');
    const rows = await h.rows(page);
    const marks = await checks(page);
    assert.equal(marks.length, 7);
    await page.waitForFunction(() => JSON.parse(localStorage.getItem('vantor-work') || 'null')?.turns === 6);
    await page.reload();
    await h.idle(page);
    await page.waitForSelector('#resume-offer:not([hidden])');
    assert.match(await page.textContent('#resume-what'), /Y=.*X\^3.* at X = 6, in RUN mode, after 6 turns, with 7 checked lines\./);
    assert.deepEqual(await h.axe(page), [], 'the offer to resume');
    await page.waitForFunction((n) => document.querySelectorAll('#log-table tbody tr[data-check]').length === n, marks.length);
    assert.deepEqual(await checks(page), marks, 'every line\'s X and check shown at once, before Resume');
    await page.click('#resume');
    await page.waitForSelector('#calc-report[data-typed="1"]', { state: 'attached' });
    await h.idle(page);
    assert.equal(await page.isHidden('#resume-offer'), true);
    assert.deepEqual(await h.rows(page), rows, 'the rows as before');
    assert.match((await h.screenlines(page)).join('\n'), /RUN\*/);
    // Every line's X and check as before, and the log on again as it was:
    // T at X = 6 logged at once, the resumed run's first line.
    await page.waitForFunction((n) => document.querySelectorAll('#log-table tbody tr[data-check]').length === n, marks.length + 1);
    assert.deepEqual(await checks(page), marks.concat([['6', 'ok']]), 'every line\'s X and check as before');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    assert.match((await h.screenlines(page)).join('\n'), /LOG\*/);
    // The counter starts again at 0, and the next turn is X = 7, checked.
    await h.keys(page, 'F5');
    await page.waitForFunction(() => document.querySelectorAll('#log-table tbody tr[data-check]').length === 9);
    assert.deepEqual((await checks(page)).slice(-2), [['6', 'ok'], ['7', 'ok']]);
    assert.match((await h.screenlines(page)).join('\n'), /Turns: 1 /);
    await h.closepage(page);
  });

  await t.test('Resume gives a function table back: each line\'s X, value to its decimals and check, and goes on checked', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.selectOption('#pace', 'none');
    await page.selectOption('#fn-name', 'log10');
    for (const [id, value] of [['fn-from', '1000'], ['fn-step', '1'], ['fn-decimals', '7'], ['fn-order', '3'], ['fn-lines', '5']])
      await page.fill(`#${id}`, value);
    await page.click('#fn-go');
    await page.waitForSelector('#fn:not([data-state])', { state: 'attached' });
    await page.waitForSelector('#log-download[data-lines="5"]', { state: 'attached' });
    await h.idle(page);
    const lines = () => page.$$eval('#log-table tbody tr[data-line]', (trs) => trs.map((tr) => [tr.dataset.x, tr.dataset.value, tr.dataset.check]));
    const log10 = (x) => [String(x), Math.log10(x).toFixed(7), 'ok'];
    const before = await lines();
    assert.deepEqual(before, [1000, 1001, 1002, 1003, 1004].map(log10));
    await page.waitForFunction(() => JSON.parse(localStorage.getItem('vantor-work') || 'null')?.turns === 4);
    await page.reload();
    await h.idle(page);
    await page.waitForSelector('#resume-offer:not([hidden])');
    assert.match(await page.textContent('#resume-what'),
      /log10 X from X = 1000 to 1004 step 1, 7 decimals .* at X = 1004, in RUN mode, after 4 turns, with 5 checked lines\./);
    await page.click('#resume');
    await page.waitForSelector('#calc-report[data-typed="1"]', { state: 'attached' });
    await h.idle(page);
    await page.waitForFunction((n) => document.querySelectorAll('#log-table tbody tr[data-check]').length === n, before.length + 1);
    assert.deepEqual(await lines(), before.concat([log10(1004)]), 'every line\'s X, value and check as before, and T logged again');
    await h.keys(page, 'F5');  // the log on again, as it was
    await page.waitForFunction(() => document.querySelectorAll('#log-table tbody tr[data-check]').length === 7);
    assert.deepEqual((await lines()).slice(-2), [1004, 1005].map(log10));
    await h.closepage(page);
  });

  await t.test('Start afresh forgets the work; hand-keyed rows are offered in SET mode', async () => {
    const page = await h.openpage(env.browser, env.base);
    await h.keys(page, 'ArrowLeft', '4', '2', 'ArrowUp', '7', 'F3');
    await page.waitForFunction(() => JSON.parse(localStorage.getItem('vantor-work') || 'null')?.rows[6] === '9'.repeat(30) + '3');
    await page.reload();
    await h.idle(page);
    await page.waitForSelector('#resume-offer:not([hidden])');
    assert.equal(await page.textContent('#resume-what'),
      'Before the page was reloaded the engine held rows keyed by hand, T = 42, in SET mode, after 0 turns.');
    await page.click('#resume-decline');
    assert.equal(await page.isHidden('#resume-offer'), true);
    assert.equal(await page.evaluate(() => localStorage.getItem('vantor-work')), null);
    await page.reload();
    await h.idle(page);
    assert.equal(await page.isHidden('#resume-offer'), true, 'nothing offered after starting afresh');
    await h.closepage(page);
  });

  await t.test('using the engine before choosing withdraws the offer', async () => {
    const page = await h.openpage(env.browser, env.base);
    await h.keys(page, '3');
    await page.waitForFunction(() => localStorage.getItem('vantor-work'));
    await page.reload();
    await h.idle(page);
    await page.waitForSelector('#resume-offer:not([hidden])');
    await h.keys(page, '9');
    await page.waitForSelector('#resume-offer', { state: 'hidden' });
    await page.waitForFunction(() => JSON.parse(localStorage.getItem('vantor-work') || 'null')?.rows[7].endsWith('9'));
    await h.closepage(page);
  });
});
