// Making tables and learning the method in the browser named (node
// tables.test.js BROWSER): the pace set to no pause and a turn made at it,
// Turn N times logging N lines, a table of log10 whose every line is
// checked ok and equals the value this test computes itself, the printed
// page's rules and its view of the table, a table begun while the page
// still reads the lines stored before (none logged until they are read,
// then every line kept and marked), the method panel's cells against
// differences computed here, and the chart drawn where the browser's
// language is one Intl does not know ("C", as under a C locale).
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { createRequire } = require('node:module');
const { test, before, after } = require('node:test');
const c = require('../common');
const { launch, site } = require('./drivers');

const Decimal = createRequire(path.join(c.root, 'web', 'package.json'))('decimal.js');

// Run in the page before its scripts: the browser's own print left out,
// and counted.
function noprint() {
  window.printed = 0;
  window.print = () => { window.printed++; };
}

// Run in the page before its scripts: a language Intl does not know.
function localec() {
  Object.defineProperty(navigator, 'language', { get: () => 'C', configurable: true });
  window.given = navigator.language;
}

// Run in the page before its scripts: the page's first read of the stored
// lines held until the test calls window.letread(), as a slow storage
// would hold it.
function heldread() {
  const getall = IDBObjectStore.prototype.getAll;
  let held = true;
  /** @type {(() => void)[]} */
  const waiting = [];
  window.letread = () => {
    held = false;
    waiting.splice(0).forEach((f) => f());
  };
  IDBObjectStore.prototype.getAll = function (...args) {
    const request = getall.apply(this, args);
    if (this.name !== 'enginelog' || !held)
      return request;
    let handler = null;
    Object.defineProperty(request, 'onsuccess', { get: () => handler, set: (f) => { handler = f; } });
    request.addEventListener('success', (event) => {
      const done = () => handler && handler.call(request, event);
      if (held)
        waiting.push(done);
      else
        done();
    });
    return request;
  };
}

let browser, served;
before(async () => {
  browser = await launch();
  served = await site({ noprint, localec, heldread });
});
after(() => browser.close());

// Sets a field as a user does, with the events a user's edit fires.
function setfield(page, selector, value) {
  return page.evaluate(([s, v]) => {
    const el = document.querySelector(s);
    if (el.type === 'checkbox')
      el.checked = v;
    else
      el.value = v;
    el.dispatchEvent(new Event('input', { bubbles: true }));
    el.dispatchEvent(new Event('change', { bubbles: true }));
  }, [selector, value]);
}

const stored = (page, n) => page.until((want) => document.getElementById('log-download')?.dataset.lines === want,
  String(n), `${n} stored lines`);

const turns = async (page) => Number(/Turns: (-?\d+)/.exec((await page.lines()).join('\n'))[1]);

// The table's every line as the page gives it in its CSV, read from the
// link's own address as the browser would save it.
async function csvrows(page) {
  await page.evaluate(() => {
    window.csvtext = undefined;
    window.addEventListener('click', (event) => {
      if (!event.target.closest('#log-csv'))
        return;
      event.preventDefault();
      fetch(event.target.closest('#log-csv').href).then((r) => r.text()).then((text) => { window.csvtext = text; });
    }, { once: true });
  });
  await page.click('#log-csv');
  const text = await page.until(() => window.csvtext, null, 'the CSV');
  assert.ok(text.endsWith('\r\n'));
  // The first six fields hold no comma; the heading after them may, quoted.
  const rows = text.slice(0, -2).split('\r\n').map((line) => line.split(',').slice(0, 6));
  assert.deepEqual(rows[0], ['X', 'ENGINE.LOG', 'T', 'value', 'check', 'table']);
  return rows.slice(1).map(([x, , , value, check, table]) => ({ x, value, check, table }));
}

test('the pace reaches the engine, and Turn N times logs N lines', async () => {
  const page = await browser.open(served.url);
  await setfield(page, '#pace', 'none');
  await page.focus('#screen');
  await page.keys('1', 'ArrowUp', '1', 'F7');  // the log on; SET mode: the first F5 only switches
  await stored(page, 1);
  await page.keys('F5', 'F5');
  await stored(page, 2);
  assert.equal(await turns(page), 1);

  await setfield(page, '#turn-count', '5');
  await page.click('#turn-go');
  await page.until(() => document.querySelector('#turn-go:not([data-state])')?.dataset.done === '5', null, 'five turns done');
  await stored(page, 7);
  await page.idle();
  assert.equal(await turns(page), 6);
  await page.reload();
  await page.idle();
  assert.equal(await page.evaluate(() => document.getElementById('pace').value), 'none', 'the pace kept');
  await page.close();
});

test('a table of log10: every line ok and as computed here; its printed page', async () => {
  const page = await browser.open(served.at('noprint'));
  await setfield(page, '#pace', 'none');
  const fields = { '#fn-name': 'log10', '#fn-from': '1000', '#fn-step': '1', '#fn-decimals': '7', '#fn-order': '3', '#fn-lines': '40' };
  for (const [selector, value] of Object.entries(fields))
    await setfield(page, selector, value);
  await page.click('#fn-go');
  await page.until(() => !!document.querySelector('#fn:not([data-state])'), null, 'the table made');
  await stored(page, 40);
  await page.idle();
  const rows = await csvrows(page);
  assert.equal(rows.length, 40);
  rows.forEach((row, i) => {
    const x = 1000 + i;
    assert.equal(row.x, String(x));
    assert.equal(row.check, 'ok', `X = ${x}`);
    assert.equal(row.value, Decimal.log10(x).toFixed(7), `X = ${x}`);
  });

  await page.click('#log-print');
  assert.equal(await page.evaluate(() => window.printed), 1);
  // The printed view, a published table: N, the leading figures where they
  // change, the last figures under 0 to 9 (marked * where the leading
  // figures are the next line's), D; read back, every line's X and value.
  const grid = await page.evaluate(() => [...document.querySelectorAll('#log-print-view tbody tr')]
    .map((tr) => [...tr.cells].map((td) => td.textContent)));
  const printed = [];
  let head = '';
  grid.forEach(([n, lead, ...cells], r) => {
    head = lead || head;
    cells.slice(0, 10).forEach((cell, j) => {
      if (cell)
        printed.push([`${n}${j}`, (cell.startsWith('*') ? grid[r + 1][1] : head) + cell.replace('*', '')]);
    });
  });
  assert.deepEqual(printed, rows.map((row) => [row.x, row.value]), 'the printed view: every line, X and value');
  // Print media can be emulated by only one of the drivers, so in every
  // browser the page's own print rules are read and matched against the
  // page: what each hides, and what stays shown.
  const hidden = await page.evaluate(() => {
    const rules = [];
    const gather = (list, print) => {
      for (const rule of list) {
        if (rule instanceof CSSMediaRule)
          gather(rule.cssRules, print || [...rule.media].includes('print'));
        else if (print && rule instanceof CSSStyleRule && rule.style.display === 'none')
          rules.push(rule.selectorText);
      }
    };
    for (const sheet of document.styleSheets)
      gather(sheet.cssRules, [...sheet.media].includes('print'));
    const hides = (el) => {
      for (; el; el = el.parentElement) {
        if (rules.some((s) => el.matches(s)))
          return true;
      }
      return false;
    };
    return Object.fromEntries(['#screen', '#pad', '#help', '#calc', '#fn', '#log-print', '#log-chart', '#log-print-view']
      .map((s) => [s, hides(document.querySelector(s))]));
  });
  assert.deepEqual(hidden, { '#screen': true, '#pad': true, '#help': true, '#calc': true, '#fn': true,
    '#log-print': true, '#log-chart': true, '#log-print-view': false });
  await page.close();
});

test('a table begun before the stored lines are read: the lines from before first, then its own, every one marked', async () => {
  const page = await browser.open(served.at('heldread'));
  await page.evaluate(() => window.letread());
  await setfield(page, '#pace', 'none');
  await page.focus('#screen');
  await page.keys('7', 'F7', 'F7');  // one line logged, and the log off again
  await stored(page, 1);
  const before = (await csvrows(page)).map((row) => row.value);
  await page.reload();  // the read held again

  const fields = { '#fn-name': 'log10', '#fn-from': '1000', '#fn-step': '1', '#fn-decimals': '7', '#fn-order': '3', '#fn-lines': '3' };
  for (const [selector, value] of Object.entries(fields))
    await setfield(page, selector, value);
  await page.click('#fn-go');
  const note = await page.until(() => document.getElementById('log-state').textContent ||
    (document.getElementById('log-download').dataset.lines ?? '0') !== '0', null, 'the log waiting, or a line stored');
  assert.match(String(note), /^Reading the lines ENGINE\.LOG holds/, 'no line stored before the stored lines are read');
  await page.evaluate(() => window.letread());
  await page.until(() => !!document.querySelector('#fn:not([data-state])'), null, 'the table made');
  await stored(page, 4);
  await page.idle();
  assert.equal(await page.text('#log-state'), '');
  // The line from before in a table of its own, the function's lines in
  // the function table's.
  const rows = await csvrows(page);
  assert.deepEqual(rows.map((row) => [row.x, row.value, row.check, row.table]), [['', before[0], '', '1'],
    ...[1000, 1001, 1002].map((x) => [String(x), Decimal.log10(x).toFixed(7), 'ok', '2'])]);
  await page.close();
});

// Y = T, d1, d2 turned as the engine turns: d1 adds d2, then T adds d1.
const turned = ([t, d1, d2]) => [t + d1 + d2, d1 + d2, d2];

test('the method panel: its cells are the differences as computed here', async () => {
  const page = await browser.open(served.url);
  await page.focus('#screen');
  // T = 5, d1 = 3, d2 = -2 (keyed as 2, then F3), then three turns.
  await page.keys('5', 'ArrowUp', '3', 'ArrowUp', '2', 'F3', 'F5', 'F5', 'F5', 'F5');
  const want = [[5n, 3n, -2n]];
  for (let n = 1; n <= 3; n++)
    want.push(turned(want[n - 1]));
  await page.evaluate(() => document.querySelector('#method .method-rows').scrollIntoView({ block: 'center' }));
  await page.until(() => document.querySelector('#method-table tbody tr:last-child th')?.textContent === '3',
    null, 'the method table at turn 3');
  const cells = await page.evaluate(() => [...document.querySelectorAll('#method-table tbody td')]
    .map((td) => [td.dataset.x, td.dataset.row, td.dataset.value]));
  assert.deepEqual(cells, want.flatMap((rows, x) => rows.map((v, n) => [String(x), String(n), String(v)])));
  await page.close();
});

test('a language Intl does not know leaves the chart drawn', async () => {
  const page = await browser.open(served.at('localec'));
  assert.equal(await page.evaluate(() => window.given), 'C');
  assert.ok(await page.evaluate(() => new Intl.NumberFormat(navigator.language).format(1000)), 'a language Intl knows');
  assert.equal(await page.evaluate(() => typeof uPlot), 'function', 'uPlot loaded');
  await page.focus('#screen');
  await page.keys('1', 'ArrowUp', '1', 'F7', 'F5', 'F5', 'F5');
  await stored(page, 3);
  await page.until(() => !!document.querySelector('#log-chart .uplot'), null, 'the chart drawn');
  await page.close();
});
