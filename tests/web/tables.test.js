// Making tables in the page: the pace of the engine's pause, Turn N times,
// the log switched on by a carry, tables of functions checked line by line
// against values this test computes itself (re-set where needed, or left
// to depart where the test says they must), bad input, the printed page
// and its PDF, the CSV against ENGINE.LOG's bytes, and a table of 100,000
// stored lines.
//
//   node tests/web/tables.test.js     (VANTOR_WEB: the build's web folder)

'use strict';

const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');
const h = require('./harness');

const env = h.enginetests();
const TEN31 = 10n ** 31n;

async function menu(page) {
  return (await h.screenlines(page)).find((l) => /QUIT/.test(l));
}

async function turns(page) {
  return Number(/Turns: (-?\d+)/.exec((await h.screenlines(page)).join('\n'))[1]);
}

async function pace(page, name) {
  await page.selectOption('#pace', name);
}

// The function at x, in doubles, to d decimals in units of 10^-d, or null
// where it lies too near a half unit for doubles to round it surely.
function mine(f, x, d) {
  const v = f(x) * 10 ** d;
  if (Math.abs(Math.abs(v - Math.trunc(v)) - 0.5) < 1e-3)
    return null;
  return BigInt(Math.sign(v) * Math.round(Math.abs(v)));
}

const units = (text) => BigInt(text.replace('.', ''));
const sindeg = (x) => Math.sin(x * Math.PI / 180);

test('pace and Turn N times', { concurrency: true }, async (t) => {
  await t.test('no pause is quicker than as built; the pace is kept across visits', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.focus('#screen');
    await h.keys(page, '1', 'ArrowUp', '1', 'F5');  // RUN mode, T counts up by one
    // A turn's time in the page, from F5's keydown until the engine waits
    // again, so that the driver's round trips, which a loaded machine
    // makes long and uneven, are not in it.
    const turn = async () => {
      await page.focus('#screen');
      await page.evaluate(() => {
        const screen = document.getElementById('screen');
        let start;
        window.turntime = undefined;
        window.addEventListener('keydown', () => { start = performance.now(); }, { once: true, capture: true });
        const watch = new MutationObserver(() => {
          if (start !== undefined && screen.dataset.state === 'waiting') {
            window.turntime = performance.now() - start;
            watch.disconnect();
          }
        });
        watch.observe(screen, { attributes: true, attributeFilter: ['data-state'] });
      });
      await h.keys(page, 'F5');
      return page.evaluate(() => window.turntime);
    };
    await pace(page, 'built');
    const built = await turn();
    await pace(page, 'none');
    const none = await turn();
    assert.ok(none < built, `no pause ${none} ms, as built ${built} ms`);
    assert.ok(built >= 700, `as built: seven pauses of 100 ms, ${built} ms`);
    await page.reload();
    await h.idle(page);
    assert.equal(await page.inputValue('#pace'), 'none');
    await h.closepage(page);
  });

  await t.test('at no pause a continuous run leaves the page to take a key at once', async () => {
    const page = await h.openpage(env.browser, env.base);
    await pace(page, 'none');
    await page.focus('#screen');
    await h.keys(page, '1', 'ArrowUp', '1', 'F5');
    await page.keyboard.press('Shift+F5');
    await page.waitForFunction(() => /Turns: [1-9]\d{2,}/.test(document.getElementById('screen').textContent));
    await page.click('#pad button[aria-keyshortcuts="F4"]');  // a pad button stops it
    await h.idle(page);
    const n = await turns(page);
    assert.ok(n >= 100);
    assert.match(await menu(page), /RUN\*/, 'the key that stops the run does nothing else');
    await h.closepage(page);
  });

  await t.test('Turn N times logs N lines, counting only real turns; pressed again, or a key, stops it', async () => {
    const page = await h.openpage(env.browser, env.base);
    await pace(page, 'quick');
    await page.focus('#screen');
    await h.keys(page, '1', 'ArrowUp', '1', 'F7');  // SET mode still: the first F5 only switches
    await h.stored(page, 1);
    await page.fill('#turn-count', '12');
    await page.click('#turn-go');
    await page.waitForSelector('#turn-go:not([data-state])');
    await h.stored(page, 13);
    assert.equal(await page.getAttribute('#turn-go', 'data-done'), '12');
    assert.equal(await turns(page), 12);

    for (const how of ['again', 'key']) {
      await pace(page, 'built');
      await page.fill('#turn-count', '1000');
      await page.click('#turn-go');
      await page.waitForSelector('#turn-go[data-done="1"]');
      // The count as the stop reaches the page, read there: the turn under
      // way may still end, no later one may start, however long the driver
      // takes to give the stop on a loaded machine.
      await page.evaluate(() => {
        const once = new AbortController();
        const note = () => {
          window.doneatstop = Number(document.getElementById('turn-go').dataset.done);
          once.abort();
        };
        for (const type of ['click', 'keydown'])
          window.addEventListener(type, note, { capture: true, signal: once.signal });
      });
      if (how === 'again')
        await page.click('#turn-go');
      else
        await page.keyboard.press('F4');
      await page.waitForSelector('#turn-go:not([data-state])');
      await h.idle(page);
      const done = Number(await page.getAttribute('#turn-go', 'data-done'));
      const atstop = await page.evaluate(() => window.doneatstop);
      assert.ok(done >= 1 && done - atstop <= 1, `${how}: stopped after ${done}, the stop given after ${atstop}`);
      assert.match(await menu(page), /RUN\*/, `${how}: nothing else done`);
    }
    await page.fill('#turn-count', '100001');
    await page.click('#turn-go');
    assert.match(await page.textContent('#turn-note'), /1 to 100,000/);
    await h.closepage(page);
  });

  await t.test('a carry switches the log on as the box beside it says, and leaves it off unticked', async () => {
    for (const on of [true, false]) {
      const page = await h.openpage(env.browser, env.base);
      await page.fill('#calc-input', '2 0 0 1 10');
      await page.press('#calc-input', 'Enter');
      await page.waitForSelector('#calc-carry:not([disabled])');
      await page.setChecked('#carry-log', on);
      await page.click('#calc-carry');
      await page.waitForSelector('#calc-report[data-typed="1"]', { state: 'attached' });
      await h.idle(page);
      assert.equal(/LOG\*/.test(await menu(page)), on);
      if (on) {
        await h.stored(page, 1);
        await page.focus('#screen');
        await h.keys(page, 'F5');
        await h.stored(page, 2);
        await page.waitForSelector('#log-table tr[data-line="2"][data-check="ok"][data-x="11"]');
      } else {
        assert.equal(await page.getAttribute('#log-download', 'data-lines'), '0');
      }
      await h.closepage(page);
    }
  });
});

test('tables of functions', { concurrency: true }, async (t) => {
  await t.test('log10 from 1000, 7 decimals, order 3, 300 lines, re-set where needed: every line ok', async () => {
    const page = await h.openpage(env.browser, env.base);
    await pace(page, 'none');
    await h.tabulate(page, { 'fn-name': 'log10', 'fn-from': '1000', 'fn-step': '1', 'fn-decimals': '7', 'fn-order': '3', 'fn-lines': '300' });
    await h.tabulated(page, 300);
    const rows = await h.csvrows(page);
    assert.equal(rows.length, 300);
    let compared = 0;
    rows.forEach((row, i) => {
      assert.equal(row.x, String(1000 + i));
      assert.equal(row.check, 'ok', `X = ${row.x}`);
      assert.match(row.value, /^\d\.\d{7}$/);
      const want = mine(Math.log10, 1000 + i, 7);
      if (want !== null) {
        assert.equal(units(row.value), want, `X = ${row.x}`);
        compared++;
      }
    });
    assert.ok(compared > 290);
    const resets = Number(await page.getAttribute('#fn', 'data-resets'));
    assert.ok(resets > 0, 'order 3 at 7 decimals needs re-setting');
    // Each re-set says where and why: the line the run would have shown.
    const said = await page.$$eval('#log-table tr.run', (trs) => trs.map((tr) => tr.textContent));
    for (const text of said.filter((t) => t.startsWith('re-set'))) {
      const m = /^re-set at X = (1\d{3}): the engine's run would have shown (\d\.\d{7}) there, and the value is (\d\.\d{7})$/.exec(text);
      assert.ok(m, text);
      assert.notEqual(m[2], m[3]);
      assert.equal(rows[Number(m[1]) - 1000].value, m[3], `X = ${m[1]}`);
    }
    assert.equal(await page.getAttribute('#log-table', 'aria-rowcount'), String(1 + 300 + 1 + resets));
    await h.closepage(page);
  });

  await t.test('sin in degrees from 0 step 0.5, 10 decimals; unset, it departs where its own rows say', async () => {
    const page = await h.openpage(env.browser, env.base);
    await pace(page, 'none');
    const fields = { 'fn-name': 'sin', 'fn-from': '0', 'fn-step': '0.5', 'fn-decimals': '10', 'fn-order': '7', 'fn-lines': '120' };
    await h.tabulate(page, fields);
    await h.tabulated(page, 120);
    const rows = await h.csvrows(page);
    assert.match(rows[0].heading, /°/, 'the degree sign read back as written');
    rows.forEach((row, i) => {
      assert.equal(row.check, 'ok', `X = ${row.x}`);
      const want = mine(sindeg, i * 0.5, 10);
      if (want !== null)
        assert.equal(units(row.value), want, `X = ${row.x}`);
    });

    // Re-setting off: the engine's rows at the end, turned back here as
    // many times as the engine turned them, are the settings it started
    // from; turned forward again, they say where the table departs.
    await h.tabulate(page, { ...fields, 'fn-lines': '200', 'fn-reset': false });
    await page.waitForSelector('#fn[data-state]', { state: 'attached' });
    await h.tabulated(page, 320);
    assert.equal(await page.getAttribute('#fn', 'data-resets'), '0');
    const engine = [];
    for (const l of await h.screenlines(page)) {
      const m = /([1-7T]):\D?(\d{31})/.exec(l);
      if (m)
        engine['7654321T'.indexOf(m[1])] = BigInt(m[2]);
    }
    for (let i = 0; i < 199; i++)
      for (let k = 7; k >= 1; k--)
        engine[k] = (engine[k] - engine[k - 1] + TEN31) % TEN31;
    const guard = Number(/keep (\d+) guard digits/.exec(await page.textContent('#fn-guard'))[1]);
    const unit = 10n ** BigInt(guard);
    const logged = (await h.csvrows(page)).slice(120);
    let departs = null;
    for (let i = 0; i < 200; i++) {
      if (i)
        for (let k = 1; k < 8; k++)
          engine[k] = (engine[k] + engine[k - 1]) % TEN31;
      assert.equal(engine[7].toString().padStart(31, '0'), logged[i].digits, `line ${i}: the engine's own T`);
      const v = engine[7] >= TEN31 / 2n ? engine[7] - TEN31 : engine[7];
      const shown = v < 0n ? -((-v * 2n + unit) / (unit * 2n)) : (v * 2n + unit) / (unit * 2n);
      const want = mine(sindeg, i * 0.5, 10);
      if (departs === null && want !== null && shown !== want)
        departs = i;
    }
    assert.ok(departs !== null && departs > 0, `unset, the sines depart within 200 lines, not at once: ${departs}`);
    assert.equal(logged.findIndex((row) => row.check !== 'ok'), departs, `departs at X = ${departs * 0.5}`);
    assert.match(logged[departs].check, /^off by [+-]\d+$/);
    await h.closepage(page);
  });

  await t.test('a field put right and Tabulate clicked once: the message follows the typing, nothing moves, the table starts', async () => {
    const page = await h.openpage(env.browser, env.base);
    await pace(page, 'none');
    await page.fill('#fn-lines', '0');
    assert.match(await page.textContent('#fn-lines-error'), /1 to 100,000/, 'the message as the field is typed in');
    await page.focus('#fn-lines');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('20');
    assert.equal(await page.textContent('#fn-lines-error'), '', 'gone as the field is put right, before it loses the focus');
    await page.evaluate(() => {
      const go = document.getElementById('fn-go');
      // Where it is in the page, whatever the page's scrolling.
      const place = () => {
        const r = go.getBoundingClientRect();
        return JSON.stringify([r.left + window.scrollX, r.top + window.scrollY, r.width, r.height]);
      };
      window.places = [place()];
      for (const type of ['mousedown', 'mouseup', 'click'])
        go.addEventListener(type, () => window.places.push(place()), true);
    });
    await page.click('#fn-go');
    await h.tabulated(page, 20);
    const places = await page.evaluate(() => window.places);
    assert.equal(places.length, 4, 'the button had its mouse-down, mouse-up and click');
    assert.equal(new Set(places).size, 1, `the button stayed where it was: ${places}`);
    await h.closepage(page);
  });

  await t.test('a digit changed by hand: the lines after it checked and off, in a run of their own that says so', async () => {
    const page = await h.openpage(env.browser, env.base);
    await pace(page, 'none');
    await h.tabulate(page, { 'fn-name': 'sin', 'fn-from': '0', 'fn-step': '0.5', 'fn-decimals': '10', 'fn-order': '7', 'fn-lines': '20' });
    await h.tabulated(page, 20);
    const guard = Number(/keep (\d+) guard digits/.exec(await page.textContent('#fn-guard'))[1]);
    await page.focus('#screen');
    await h.keys(page, 'F4', ...Array(guard).fill('ArrowLeft'));
    // T's figure of the last decimal shown, changed.
    const t = (await h.rows(page)).T;
    await h.keys(page, String((Number(t[30 - guard]) + 5) % 10), 'F5', 'F5', 'F5', 'F5');  // to RUN mode, three turns
    await h.stored(page, 23);
    const rows = await h.csvrows(page);
    assert.ok(rows.slice(0, 20).every((row) => row.check === 'ok' && row.run === '1'));
    assert.deepEqual(rows.slice(20).map((row) => [row.x, row.run, row.reset]), [['10.0', '2', 'no'], ['10.5', '2', 'no'], ['11.0', '2', 'no']]);
    assert.ok(rows.slice(20).every((row) => /^off by [+-]5\d*$/.test(row.check)), rows.slice(20).map((row) => row.check).join(', '));
    assert.match(await page.textContent('#log-check'), /changed by hand after X = 9\.5\. Each line the engine logs is still checked/);
    assert.ok(await page.$$eval('#log-table tr.run', (trs) => trs.some((tr) => /^the rows changed by hand after X = 9\.5: each line checked against the function until the next re-set$/.test(tr.textContent))));
    await h.closepage(page);
  });

  await t.test('bad input: a message beside its field, nothing keyed', async () => {
    const page = await h.openpage(env.browser, env.base);
    const screen = await h.screenlines(page);
    const base = { 'fn-name': 'log10', 'fn-from': '1000', 'fn-step': '1', 'fn-decimals': '7', 'fn-order': '3', 'fn-lines': '300' };
    const cases = [
      [{ 'fn-name': 'log10', 'fn-from': '1' }, 'fn-from', /0 or less/],
      [{ 'fn-name': 'sqrt', 'fn-from': '-4' }, 'fn-from', /0 or less/],
      [{ 'fn-name': 'recip', 'fn-from': '-5' }, 'fn-from', /undefined at X = 0/],
      [{ 'fn-name': 'tan', 'fn-from': '0', 'fn-step': '1', 'fn-lines': '100' }, 'fn-from', /undefined at X = 90/],
      [{ 'fn-name': 'sqrt', 'fn-from': '1' + '0'.repeat(30), 'fn-decimals': '15' }, 'fn-decimals', /need \d+ digits/],
      [{ 'fn-name': 'exp', 'fn-from': '100' }, 'fn-from', /e\^X at X = 399 has 174 figures before the point/],
      [{ 'fn-name': 'exp', 'fn-from': '100000000000000000000' }, 'fn-from', /has about 4\.34 × 10\^19 figures before the point/],
      [{ 'fn-step': '0' }, 'fn-step', /above 0/],
      [{ 'fn-step': '-0.5' }, 'fn-step', /above 0/],
      [{ 'fn-from': 'a thousand' }, 'fn-from', /not a number/],
      [{ 'fn-lines': '100001' }, 'fn-lines', /1 to 100,000/],
    ];
    for (const [fields, id, said] of cases) {
      await h.tabulate(page, { ...base, ...fields });
      assert.match(await page.textContent(`#${id}-error`), said, JSON.stringify(fields));
      // No message left from the field's last value, and none elsewhere.
      for (const other of ['fn-from', 'fn-step', 'fn-decimals', 'fn-order', 'fn-lines'].filter((f) => f !== id))
        assert.equal(await page.textContent(`#${other}-error`), '', `${JSON.stringify(fields)}: #${other}-error`);
      assert.equal(await page.getAttribute(`#${id}`, 'aria-invalid'), 'true');
      const beside = await page.evaluate((id) => {
        const field = document.getElementById(id).getBoundingClientRect();
        const note = document.getElementById(`${id}-error`).getBoundingClientRect();
        return note.top >= field.top - 1 && note.top - field.bottom < 40;
      }, id);
      assert.ok(beside, `${id}: the message beside its field`);
    }
    assert.equal(await page.getAttribute('#fn', 'data-state'), null);
    assert.deepEqual(await h.screenlines(page), screen, 'nothing keyed in');
    await h.closepage(page);
  });
});

// The lines of a table in the published form as pdftotext gives its
// pages' text, read as a reader reads them: { x, value, off } for each,
// N and the figure across the top making X (both tables here start their
// first line at 0), the leading figures from the column of their own or,
// for a value marked with an asterisk, from the next line, t figures in
// each cell, D after them.
function readprinted(text, t) {
  const cell = new RegExp(`^(\\*?)(\\d{${t}})(†?)$`);
  const rows = [];
  // A dagger follows its figures, and may touch the next cell's.
  for (const line of text.replace(/\s*†\s*/g, '† ').split('\n')) {
    const words = line.trim().split(/\s+/);
    if (!/^\d+(\.\d+)?$/.test(words[0]) || words.length < 2 || !(cell.test(words[1]) || /^-?\d+\.\d*$/.test(words[1])))
      continue;
    const row = { n: words.shift(), head: /^-?\d+\.\d*$/.test(words[0]) && !cell.test(words[0]) ? words.shift() : '', cells: [] };
    while (words.length && cell.test(words[0]))
      row.cells.push(cell.exec(words.shift()));
    rows.push(row);
  }
  const lines = [];
  let head = '';
  rows.forEach((row, r) => {
    head = row.head || head;
    row.cells.forEach(([, next, tail, dagger], j) => {
      const lead = next ? rows[r + 1].head : head;
      lines.push({ x: `${row.n}${j}`, value: lead + tail, off: !!dagger });
    });
  });
  return lines;
}

test('the printed table: a published table in a PDF, its figures the table\'s; the CSV says what it holds', async (t) => {
  if (spawnSync('pdftotext', ['-v']).error)
    return t.skip('pdftotext (poppler-utils) is missing');
  const page = await h.openpage(env.browser, env.base, { init: () => { window.print = () => { window.printed = true; }; } });
  await pace(page, 'none');
  const LOG = { 'fn-name': 'log10', 'fn-from': '1000', 'fn-step': '1', 'fn-decimals': '7', 'fn-order': '3', 'fn-lines': '1001' };
  await h.tabulate(page, LOG);
  await h.tabulated(page, 1001);
  const resets = Number(await page.getAttribute('#fn', 'data-resets'));
  const guard = Number(/keep (\d+) guard digits/.exec(await page.textContent('#fn-guard'))[1]);
  // A second table, not re-set, from 1 by 0.001: it departs, and its
  // lines off are marked.
  await h.tabulate(page, { ...LOG, 'fn-from': '1', 'fn-step': '0.001', 'fn-lines': '60', 'fn-reset': false });
  await h.tabulated(page, 1061);
  const csv = await h.csvrows(page);
  const [first, second] = [csv.slice(0, 1001), csv.slice(1001)];
  assert.ok(second.some((row) => row.check !== 'ok'), 'the second table departs');

  // The CSV: which table each line is, its heading, function, decimals,
  // the scale of T, its run, and whether it was keyed in afresh.
  assert.ok(first.every((row) => row.table === '1' && row.function === 'log10 X' && row.decimals === '7' && row.scale === `1e-${7 + guard}`));
  assert.ok(second.every((row) => row.table === '2' && row.function === 'log10 X' && row.run === '1' && row.reset === 'no'));
  assert.match(first[0].heading, /^log10 X from X = 1000 to 2000 step 1, 7 decimals/);
  assert.match(second[0].heading, /^log10 X from X = 1\.000 to 1\.059 step 0\.001, 7 decimals/);
  assert.equal(first.filter((row) => row.reset === 'yes').length, resets);
  first.forEach((row, i) => assert.equal(Number(row.run), i ? Number(first[i - 1].run) + (row.reset === 'yes' ? 1 : 0) : 1, `line ${i}`));
  assert.equal(second[13].x, '1.013');

  await page.click('#log-print');
  assert.equal(await page.evaluate(() => window.printed), true);
  await page.emulateMedia({ media: 'print' });
  for (const hidden of ['#screen', '#pad', '#help', '#calc', '#fn', '#log-print', '#log-chart'])
    assert.equal(await page.isVisible(hidden), false, `${hidden} hidden in print`);
  const size = await page.evaluate(() => parseFloat(getComputedStyle(document.querySelector('.print-page')).fontSize));
  assert.ok(size >= 12, `figures of ${size} px, 9 pt or more`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vantor-print-'));
  const file = path.join(dir, 'table.pdf');
  fs.writeFileSync(file, await page.pdf({ format: 'A4' }));
  await page.emulateMedia({ media: 'screen' });
  const text = spawnSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' });
  fs.rmSync(dir, { recursive: true, force: true });
  assert.equal(text.status, 0, text.stderr);
  const pages = text.stdout.split('\f').filter((p) => p.trim());
  // Every page has its table's running head and its number.
  const heads = pages.map((p) => (p.includes(first[0].heading) ? 1 : p.includes(second[0].heading) ? 2 : 0));
  pages.forEach((p, i) => assert.match(p, new RegExp(`page ${i + 1} of ${pages.length}`), `page ${i + 1}`));
  assert.ok(heads.every((n, i) => n === (i < heads.indexOf(2) ? 1 : 2)), `running heads: ${heads}`);
  const firstpages = pages.filter((_, i) => heads[i] === 1);
  assert.ok(firstpages.length <= 2, `1,001 lines on ${firstpages.length} pages`);
  assert.ok(!pages.some((p) => /re-set at/.test(p)), 're-sets are not seen in print');
  // The figures, read back, are the table's, the lines off marked.
  for (const [lines, from, text] of [[first, 1000, firstpages.join('\n')], [second, 1, pages.filter((_, i) => heads[i] === 2).join('\n')]]) {
    const read = readprinted(text, 5);
    assert.deepEqual(read.map((line) => line.value), lines.map((row) => row.value), `the values from X = ${from}`);
    assert.deepEqual(read.map((line) => line.off), lines.map((row) => row.check !== 'ok'), `the lines marked failed from X = ${from}`);
    assert.deepEqual(read.map((line) => line.x), lines.map((row) => row.x), `X from X = ${from}`);
  }
  const offs = second.filter((row) => row.check !== 'ok').length;
  assert.match(pages[pages.length - 1].replace(/\s+/g, ' '), new RegExp(`${offs} lines failed and are marked †`));
  assert.match(firstpages[firstpages.length - 1].replace(/\s+/g, ' '), /keyed in afresh \d+ times.*every line agreed/);

  const log = await h.downloaded(page, '#log-download');
  assert.equal(csv.map((row) => row.digits + '\r\n').join(''), log.bytes, 'the CSV holds ENGINE.LOG\'s lines');
  csv.forEach((row) => {
    const v = BigInt(row.digits);
    assert.equal(row.t, String(v >= TEN31 / 2n ? v - TEN31 : v));
  });
  await h.closepage(page);
});

test('the CSV says what a polynomial\'s lines hold beside a function table\'s, each table apart, after a reload too', async () => {
  const page = await h.openpage(env.browser, env.base);
  await pace(page, 'none');
  const lesson = async (id, n) => {
    await page.click(`[data-lesson="${id}"]`);
    await h.stored(page, n);
    await h.idle(page);
  };
  await lesson('cubes', 7);
  await h.tabulate(page, { 'fn-name': 'log10', 'fn-from': '1000', 'fn-step': '1', 'fn-decimals': '7', 'fn-order': '3', 'fn-lines': '5' });
  await h.tabulated(page, 12);
  await lesson('squares', 19);
  const csv = await h.csvrows(page);
  const what = (row) => [row.table, row.function, row.decimals, row.scale, row.run, row.reset];
  const want = [
    ...Array(7).fill(['1', 'Y=X^3+0', '0', '1', '1', 'no']),
    ...Array(5).fill(['2', 'log10 X', '7', csv[7].scale, '1', 'no']),
    ...Array(7).fill(['3', 'Y=X^2+0', '0', '1', '1', 'no']),
  ];
  assert.deepEqual(csv.map(what), want);
  assert.match(csv[7].scale, /^1e-\d+$/);
  csv.slice(0, 7).forEach((row, x) => assert.deepEqual([row.x, row.value], [String(x), String(x ** 3)]));
  csv.slice(12).forEach((row, x) => assert.deepEqual([row.x, row.value], [String(x), String(x ** 2)]));
  await page.reload();
  await h.idle(page);
  assert.deepEqual((await h.csvrows(page)).map(what), want, 'kept with the lines');
  await h.closepage(page);
});

test('100,000 stored lines: the count, the last line in view at the end, a turn adds the next', async () => {
  for (const viewport of [h.DESKTOP, h.PHONE]) {
    const page = await h.openpage(env.browser, env.base, { viewport });
    const N = 100000;
    await page.evaluate((n) => new Promise((resolve, reject) => {
      const open = indexedDB.open('vantor');
      open.onsuccess = () => {
        const tx = open.result.transaction('enginelog', 'readwrite');
        const store = tx.objectStore('enginelog');
        for (let i = 1; i <= n; i++)
          store.add(String(i).padStart(31, '0') + '\r\n');
        tx.oncomplete = resolve;
        tx.onerror = reject;
      };
      open.onerror = reject;
    }), N);
    await page.reload();
    await h.idle(page);
    await h.stored(page, N);
    await page.waitForSelector(`#log-table[aria-rowcount="${N + 2}"]`, { state: 'attached' });
    const drawn = await page.$$eval('#log-table tbody tr', (trs) => trs.length);
    assert.ok(drawn < 200, `${drawn} rows in the page`);
    await page.$eval('.log-rows', (box) => { box.scrollTop = box.scrollHeight; });
    await page.waitForSelector(`#log-table tr[data-line="${N}"]`);
    assert.ok(await page.isVisible(`#log-table tr[data-line="${N}"]`));

    // X and the check stand inside the table's box, without scrolling sideways.
    await page.focus('#screen');
    await h.keys(page, 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', '1', '0', '0', '0', '0', '1',
      'ArrowUp', '1', 'F7', 'F5', 'F5');
    await h.stored(page, N + 2);
    await page.waitForSelector(`#log-table tr[data-line="${N + 2}"]`);
    assert.equal(await page.textContent(`#log-table tr[data-line="${N + 2}"] td:nth-child(5)`), '100002'.padStart(31, '0'));
    const inside = await page.evaluate(() => {
      const box = document.querySelector('.log-rows').getBoundingClientRect();
      const th = [...document.querySelectorAll('#log-table thead th')].slice(0, 2).map((e) => e.getBoundingClientRect());
      return th.every((r) => r.left >= box.left && r.right <= box.right);
    });
    assert.ok(inside, `X and Check in view at ${viewport.width} px`);
    await h.closepage(page);
  }
});
