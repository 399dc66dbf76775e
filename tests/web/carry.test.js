// The page as an operator: the calculator's report keyed into the engine
// through its keys, the printed table checked line by line against the
// polynomial, the exact settings where the calculator's doubles round, hand
// edits that stop the check, keys pressed during a carry, links with
// answers, the first example on a desktop and a phone, and the help.
//
//   node tests/web/carry.test.js     (VANTOR_WEB: the build's web folder)

'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');

const env = h.enginetests();
const TEN31 = 10n ** 31n;

// A number as a row holds it: 31 digits, modulo 10^31.
const row31 = (v) => (((v % TEN31) + TEN31) % TEN31).toString().padStart(31, '0');

// The polynomial c0 + c1 X + ... at x, exactly.
function poly(coef) {
  return (x) => coef.reduceRight((y, c) => y * BigInt(x) + BigInt(c), 0n);
}

async function mode(page) {
  const menu = (await h.screenlines(page)).find((line) => /QUIT/.test(line));
  return /SET\*/.test(menu) ? 'SET' : 'RUN';
}

// The calculator's report as the transcript shows it: { d1: '19', T: '100', ... }.
async function report(page) {
  const text = await page.textContent('#calc-output');
  const got = {};
  for (const m of text.matchAll(/^ ?(d[1-7]|T): (-?\d+)$/gm))
    got[m[1]] = m[2];
  return got;
}

// The rows a report should leave: d<n> in row n, T in row T, 0 elsewhere.
function rowsof(rep) {
  const want = {};
  for (const label of '7654321T')
    want[label] = row31(BigInt(rep[label === 'T' ? 'T' : `d${label}`] || 0));
  return want;
}

// The printed table: each row's T, X and check.
function table(page) {
  return page.evaluate(() => [...document.querySelectorAll('#log-table tbody tr[data-line]')].map((tr) => ({
    digits: tr.dataset.digits, t: tr.cells[2].textContent,
    x: tr.dataset.x, check: tr.dataset.check,
  })));
}

// Waits until the table has n rows, each checked or not as it will be:
// a line's mark follows once the engine shows its turn counter.
async function lines(page, n) {
  await page.waitForFunction((count) => {
    const trs = document.querySelectorAll('#log-table tbody tr[data-line]');
    return trs.length >= count;
  }, n);
  await h.idle(page);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  return table(page);
}

// Waits until the page has finished its n-th typing into the engine.
async function typed(page, n = 1) {
  await page.waitForSelector(`#calc-report[data-typed="${n}"]`, { state: 'attached' });
  await h.idle(page);
}

// The barrier after which the engine's screen shows whatever the page had
// typed: F8, a key of the user's, which the engine reads only after every
// key the page typed before it. Returns the screen, expected to be before
// with the bell switched off on the menu line and nothing else changed.
async function bellbarrier(page, before) {
  await page.focus('#screen');
  await h.keys(page, 'F8');
  return [await h.screenlines(page), before.map((line) => line.replace('F8:BELL*', 'F8:BELL '))];
}

// Answers the calculator as a user would, on one line, and waits for the
// report and its carry button.
async function answer(page, answers) {
  await page.fill('#calc-input', answers);
  await page.press('#calc-input', 'Enter');
  await page.waitForSelector('#calc-carry:not([disabled])');
}

// The link "Copy link" gives: the one it puts on the clipboard (data-link),
// where the browser lets it (not from file://) the clipboard's text too.
async function copied(page) {
  await page.click('#calc-copy');
  await page.waitForFunction(() => document.getElementById('calc-copied').textContent);
  const link = await page.getAttribute('#calc-copy', 'data-link');
  assert.equal(await page.textContent('#calc-copied'), (/^Link copied/.test(await page.textContent('#calc-copied'))
    ? 'Link copied: ' : 'Copy this link: ') + link);
  return link;
}

// Opens the page, answers the calculator and carries the report; returns
// the page and the report.
async function carried(answers, options) {
  const page = await h.openpage(env.browser, env.base, options);
  await answer(page, answers);
  await page.click('#calc-carry');
  await typed(page);
  return { page, rep: await report(page) };
}

// Turns the engine n times with F5 (the carry has switched the log on).
async function turn(page, n) {
  await page.focus('#screen');
  for (let i = 0; i < n; i++)
    await h.keys(page, 'F5');
}

test('carries', { concurrency: 2 }, async (t) => {
  await t.test('Y = X^2 from X = 10: the report in the rows, RUN mode, lines 100, 121, 144 ok', async () => {
    const { page, rep } = await carried('2 0 0 1 10');
    assert.deepEqual(rep, { d2: '2', d1: '19', T: '100' });
    assert.deepEqual(await h.rows(page), rowsof(rep));
    assert.equal(await mode(page), 'RUN');
    assert.match(await h.screenline(page, 20), /Turns: 0 /);
    await turn(page, 2);
    const got = await lines(page, 3);
    assert.deepEqual(got.map((l) => [l.x, l.t, l.check]),
      [['10', '100', 'ok'], ['11', '121', 'ok'], ['12', '144', 'ok']]);
    await h.closepage(page);
  });

  await t.test('negative settings go in as ten\'s complements and stay exact', async () => {
    // Y = -3X^2 + 5X - 7 from X = -4, and a cubic whose T and d3 are negative.
    for (const [answers, coef, x] of [['2 -7 5 -3 -4', [-7, 5, -3], -4], ['3 -100 0 0 -2 3', [-100, 0, 0, -2], 3]]) {
      const { page, rep } = await carried(answers);
      assert.ok(Object.values(rep).some((v) => v.startsWith('-')), `${answers}: a negative setting`);
      assert.deepEqual(await h.rows(page), rowsof(rep), answers);
      await turn(page, 4);
      const got = await lines(page, 5);
      const y = poly(coef);
      assert.deepEqual(got.map((l) => [l.x, l.digits, l.check]),
        got.map((l, i) => [String(x + i), row31(y(x + i)), 'ok']), answers);
      await h.closepage(page);
    }
  });

  await t.test('settings past 2^53: the table departs where the rounding shows, the exact ones stay ok', async () => {
    // Y = 1000 X^7 from X = 100: values near 10^17, past the doubles' 2^53.
    const coef = [0, 0, 0, 0, 0, 0, 0, 1000];
    const x0 = 100;
    const y = poly(coef);
    const { page, rep } = await carried(`7 ${coef.join(' ')} ${x0}`);
    assert.deepEqual(await h.rows(page), rowsof(rep), 'carried as printed');

    // Where the printed settings, turned as the engine turns, leave Y.
    const engine = Object.values(rowsof(rep)).map(BigInt);
    const departs = [];
    for (let i = 0; i < 6; i++) {
      departs.push(engine[7] === BigInt(row31(y(x0 + i))));
      for (let k = 1; k < 8; k++)
        engine[k] = (engine[k] + engine[k - 1]) % TEN31;
    }
    const first = departs.indexOf(false);
    assert.ok(first >= 0, 'the printed settings do depart within five turns');
    await turn(page, 5);
    const got = await lines(page, 6);
    assert.deepEqual(got.map((l) => l.check), departs.map((ok) => (ok ? 'ok' : 'wrong')));
    assert.deepEqual(got.map((l) => l.x), departs.map((_, i) => String(x0 + i)));
    assert.match(await page.textContent('#log-check'), new RegExp(`From X = ${x0 + first} on, the table departs.*rounded`));

    // The page names the rounded settings with their exact values.
    const values = [];
    for (let j = 0; j <= 7; j++)
      values.push(y(x0 - 7 + j));
    const exact = {};
    for (let n = 1, col = values; n <= 7; n++) {
      col = col.slice(1).map((v, i) => v - col[i]);
      exact[`d${n}`] = col[col.length - 1];
    }
    exact.T = y(x0);
    const named = await page.textContent('#calc-exact-values');
    const wrong = Object.keys(exact).filter((k) => String(exact[k]) !== rep[k]);
    assert.ok(wrong.length > 0);
    for (const k of Object.keys(exact)) {
      const line = new RegExp(`^ ?${k}: ${exact[k]} +\\(printed ${rep[k]}\\)$`, 'm');
      assert.equal(line.test(named), wrong.includes(k), `${k} named when rounded: ${named}`);
    }

    // The exact carry: every turn ok, from a fresh counter at X = 100,
    // whose T is logged as the carry switches the log off and on.
    await page.click('#calc-carry-exact');
    await typed(page, 2);
    const exactrows = rowsof(Object.fromEntries(Object.entries(exact).map(([k, v]) => [k, String(v)])));
    assert.deepEqual(await h.rows(page), exactrows);
    await turn(page, 6);
    const after = (await lines(page, 13)).slice(6);
    assert.deepEqual(after.map((l) => [l.x, l.digits, l.check]),
      after.map((l, i) => [String(x0 + i), row31(y(x0 + i)), 'ok']));
    await h.closepage(page);
  });

  await t.test('a hand edit after the carry stops the marks, once; moving about does not', async () => {
    // Keys after the carry (in RUN mode); whether they edit the rows.
    const cases = [
      [['F4', '5'], true],
      [['F4', 'F1'], true],
      [['F4', 'F2'], true],
      [['F4', 'ArrowUp', 'F3'], true],
      [['F4', 'ArrowLeft', 'ArrowUp', 'F4'], false],
      [['5', 'F1', 'F3'], false],   // RUN mode: digits ignored, F1 and F3 only beep
    ];
    await Promise.all(cases.map(async ([keys, edits]) => {
      const { page } = await carried('2 0 0 1 10');
      await turn(page, 1);
      await lines(page, 2);
      const before = await page.textContent('#log-check');
      await page.focus('#screen');
      await h.keys(page, ...keys);
      await h.keys(page, 'F5', 'F5', 'F7', 'F7');  // to RUN mode if needed, a turn, a line
      const got = await lines(page, 3);
      const note = await page.textContent('#log-check');
      assert.deepEqual(got.slice(0, 2).map((l) => l.check), ['ok', 'ok'], `${keys}: the lines before`);
      if (edits) {
        assert.ok(got.slice(2).every((l) => l.check === undefined && l.x === undefined), `${keys}: unmarked`);
        assert.match(note, /changed by hand/, `${keys}: said`);
      } else {
        assert.ok(got.slice(2).every((l) => l.check === 'ok'), `${keys}: still checked`);
        assert.equal(note, before, `${keys}: nothing said`);
      }
      await h.closepage(page);
    }));
  });

  await t.test('keys pressed during a carry act after it, in order; a running engine is stopped first', async () => {
    const page = await h.openpage(env.browser, env.base);
    await answer(page, '2 0 0 1 10');
    await page.focus('#screen');
    await h.keys(page, 'F5');                 // RUN mode,
    await page.keyboard.press('Shift+F5');    // turning on and on
    await page.click('#calc-carry');
    await page.focus('#screen');
    for (const key of ['7', 'F5', 'F7'])      // typed into SET mode, they would edit the rows
      await page.keyboard.press(key);
    await typed(page);
    const got = await lines(page, 2);
    assert.deepEqual(got.map((l) => [l.x, l.t, l.check]), [['10', '100', 'ok'], ['11', '121', 'ok']]);
    assert.match(await h.screenline(page, 20), /Turns: 1 /);
    await h.closepage(page);
  });

  await t.test('values longer than 31 digits go in modulo 10^31, in every row', async () => {
    // Its doubles, rounded far past 2^53, leave every setting of 30 digits or more.
    const answers = '7 -2147483648 2147483647 -2147483648 2147483647 -2147483648 2147483647 -2147483648 2147483647 -99991';
    const page = await h.openpage(env.browser, env.base);
    await answer(page, answers);
    await page.click('#calc-carry');
    await typed(page);
    const rep = await report(page);
    assert.ok(['T', 'd1', 'd2', 'd3'].every((k) => rep[k].replace('-', '').length > 31), 'wider than a row');
    const got = await h.rows(page);
    assert.deepEqual(got, rowsof(rep));
    assert.ok(Object.values(got).every((digits) => /^0{0,2}[1-9]/.test(digits)), 'every row keyed in');
    await h.closepage(page);
  });
});

test('links and the first example', { concurrency: 2 }, async (t) => {
  await t.test('a link with answers, from file:// too, sets the engine', async () => {
    const page = await h.openpage(env.browser, `${h.fileurl}#answers=3,%2D100,0,0,-2,3`);
    await typed(page);
    assert.match(await copied(page), /^file:.*#answers=3,-100,0,0,-2,3$/);
    assert.deepEqual(await h.rows(page), rowsof(await report(page)));
    await h.closepage(page);
  });

  await t.test('a link with answers shows the dialogue and sets the engine; its own link does the same', async () => {
    const page = await h.openpage(env.browser, `${env.base}#answers=2,0,0,1,10`);
    await typed(page);
    const text = await page.textContent('#calc-output');
    assert.match(text, /Enter order of polynomial \(2-7\)\? 2\n\nEnter constant: 0\n[^]*Starting value for X\? 10\n/);
    const rep = await report(page);
    assert.deepEqual(await h.rows(page), rowsof(rep));
    assert.equal(await mode(page), 'RUN');
    const link = await copied(page);
    assert.match(link, /#answers=2,0,0,1,10$/);
    await h.closepage(page);

    // The link to a dialogue typed with retries and junk holds the answers taken.
    const typedpage = await h.openpage(env.browser, env.base);
    await answer(typedpage, '9 3rd 1 0 x -2 5');
    const own = await copied(typedpage);
    assert.match(own, /#answers=3,1,0,0,-2,5$/);
    const again = await h.openpage(env.browser, own);
    await typed(again);
    assert.deepEqual(await h.rows(again), rowsof(await report(typedpage)));
    await h.closepage(typedpage);
    await h.closepage(again);
  });

  await t.test('a link the user finishes, by Enter or by Send, is not carried', async () => {
    for (const how of ['Enter', 'Send']) {
      const page = await h.openpage(env.browser, `${env.base}#answers=2,0,0`);
      await page.waitForFunction(() => document.querySelector('#calc-output .typed'));
      const screen = await h.screenlines(page);
      await page.fill('#calc-input', '1 10');
      if (how === 'Enter')
        await page.press('#calc-input', 'Enter');
      else
        await page.click('#calc-send');
      await page.waitForSelector('#calc-carry:not([disabled])');
      const [shown, expected] = await bellbarrier(page, screen);
      assert.deepEqual(shown, expected, `${how}: the engine untouched`);
      assert.ok(!Number(await page.getAttribute('#calc-report', 'data-typed')), `${how}: nothing typed`);
      await h.closepage(page);
    }
  });

  await t.test('a malformed link changes nothing but the transcript', async () => {
    const plain = await h.openpage(env.browser, env.base);
    const screen = await h.screenlines(plain);
    await h.closepage(plain);
    for (const fragment of ['#answers=9,x,%zz', '#answers=2;0;0;1;10', '#answers=', '#answers=2,0,0']) {
      const page = await h.openpage(env.browser, env.base + fragment);
      // End input, given after the link's answers: the calculator, still
      // asking once it has read them all, says that the input ended.
      await page.waitForFunction(() => document.querySelector('#calc-output .typed'));
      await page.click('#calc-end');
      await page.waitForSelector('#calc-output[data-state="ended"]');
      assert.equal(await page.getAttribute('#calc-output', 'data-status'), '1', `${fragment}: still asking`);
      assert.equal(await page.locator('#calc-output .typed').count(), fragment.split(',').length,
        `${fragment}: every answer typed`);
      assert.match(await page.textContent('#calc-output'), /Input ended before every answer was given\.\n$/);
      const [shown, expected] = await bellbarrier(page, screen);
      assert.deepEqual(shown, expected, `${fragment}: the engine untouched`);
      assert.equal(await page.isHidden('#calc-report'), true, `${fragment}: no report`);
      assert.equal(await page.textContent('#log-check'), '', fragment);
      await h.closepage(page);
    }
  });

  for (const [name, viewport] of [['desktop', h.DESKTOP], ['phone', h.PHONE]]) {
    await t.test(`the example on a ${name}: 41, 43, 47, 53 marked ok`, async () => {
      const page = await h.openpage(env.browser, env.base, { viewport, touch: name === 'phone' });
      await page.click('#example');
      await typed(page);
      const got = await lines(page, 6);
      const y = poly([41, 1, 1]);
      assert.deepEqual(got.map((l) => [l.x, l.t, l.check]),
        got.map((_, i) => [String(i), String(y(i)), 'ok']));
      assert.deepEqual(got.slice(0, 4).map((l) => l.t), ['41', '43', '47', '53']);
      const [engine, calc] = await Promise.all(['#engine', '#calc'].map((s) => page.locator(s).boundingBox()));
      if (name === 'desktop')
        assert.ok(calc.x >= engine.x + engine.width && calc.y < engine.y + engine.height, 'side by side');
      else
        assert.ok(calc.y >= engine.y + engine.height, 'stacked');
      await h.closepage(page);
    });
  }

  await t.test('the help opens on a first visit, stays folded once folded, and open once opened', async () => {
    const page = await h.openpage(env.browser, env.base);
    assert.equal(await page.getAttribute('#help', 'open'), '');
    await page.click('#help summary');
    await page.waitForFunction(() => localStorage.getItem('vantor-help-folded') === '1');
    await page.reload();
    await h.idle(page);
    assert.equal(await page.getAttribute('#help', 'open'), null);
    // Opened again, it is remembered open: a first visit's help again.
    await page.click('#help summary');
    await page.waitForFunction(() => localStorage.getItem('vantor-help-folded') === null);
    await page.reload();
    await h.idle(page);
    assert.equal(await page.getAttribute('#help', 'open'), '');
    await h.closepage(page);
  });
});
