// What the page says of the engine, held against what the engine on the
// page does: when a row carries and the bell rings, turn by turn; the sine
// lesson's 2nd difference and its re-sets; the logarithm lesson's digits;
// the order of a turn's additions at the slow pace; backward differences
// against forward ones; F1 and the counter; and the keys kept by text boxes
// and lists. Each sentence is read from the page and each number it quotes
// compared with the engine's own.
//
//   node tests/web/teach.test.js     (VANTOR_WEB: the build's web folder)

'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');

const env = h.enginetests();

const TEN31 = 10n ** 31n;
const LABELS = '7654321T';

// In the page: each bell and each pause of the engine recorded with what
// the screen shows at that moment, the cells the engine has sent (the port
// sends the screen before either, and the page shows it as the step's
// own): window.rang, the counter at each bell; window.paused,
// the rows and the marker's row at each pause; window.waits, the rows,
// the counter and the mode each time the engine waits for a key;
// window.logged, the same once each logged line's turn is done (at the
// next pause or wait, as a table's continuous run waits only at its end).
function recorder(module) {
  const element = document.getElementById('screen');
  const columns = Number(element.dataset.columns);
  const sent = Array.from({ length: Number(element.dataset.lines) }, () => new Array(columns).fill(' '));
  const screenlines = () => sent.map((line) => line.join(''));
  const seen = () => {
    const rows = {};
    let marker = null;
    for (const line of screenlines()) {
      const m = /([1-7T]):.?(\d{31})(.)/.exec(line);
      if (m) {
        rows[m[1]] = m[2];
        if (m[3] === '_')
          marker = m[1];
      }
    }
    const counter = /Turns: (-?\d+)/.exec(screenlines().join('\n'));
    return { rows, marker, turns: counter ? Number(counter[1]) : null, run: /RUN\*/.test(screenlines().join('\n')) };
  };
  window.rang = [];
  window.paused = [];
  window.waits = [];
  window.logged = [];
  const host = module.host;
  const { putcell, bell, pause, waitkey, logwrite } = host;
  host.putcell = (x, y, u, attr) => {
    if (x < columns && y < sent.length)
      sent[y][x] = String.fromCodePoint(u);
    putcell(x, y, u, attr);
  };
  // After each line logged, the screen at the engine's next pause or wait:
  // the turn that logged it done.
  let logged = false;
  const after = () => {
    if (logged)
      window.logged.push(seen());
    logged = false;
  };
  host.bell = () => {
    window.rang.push(seen().turns);
    bell();
  };
  host.pause = () => {
    after();
    window.paused.push(seen());
    return pause();
  };
  host.waitkey = () => {
    after();
    window.waits.push(seen());
    return waitkey();
  };
  host.logwrite = (...line) => {
    logged = true;
    return logwrite(...line);
  };
}

async function recording(options = {}) {
  return h.openpage(env.browser, env.base, { ...options, init: h.onengine(recorder) });
}

// The bells of each turn, from the counters recorded: a bell rung while
// the counter shows n belongs to turn n + 1.
async function bellsperturn(page, turns) {
  const rang = await page.evaluate(() => window.rang);
  return Array.from({ length: turns }, (_, n) => rang.filter((c) => c === n).length);
}

// The bells that the rule the help states gives: a row carries when the
// two numbers as held add to 10^31 or more. rows: 7th difference .. T.
function rulebells(rows, turns) {
  const held = rows.map((v) => ((v % TEN31) + TEN31) % TEN31);
  const out = [];
  for (let n = 0; n < turns; n++) {
    let bells = 0;
    for (let k = 1; k < 8; k++) {
      const sum = held[k] + held[k - 1];
      if (sum >= TEN31)
        bells++;
      held[k] = sum % TEN31;
    }
    out.push(bells);
  }
  return out;
}

async function turnsshown(page, n) {
  await page.waitForFunction((want) => new RegExp(`Turns: ${want} `).test(document.getElementById('screen').textContent), n);
  await h.idle(page);
}

test('the bell, turn by turn, as the help says', { concurrency: true }, async (t) => {
  await t.test('keyed T = 5, d1 = -2: 1, 1, 0, 1, 1', async () => {
    const page = await recording();
    const help = await page.textContent('#help');
    assert.match(help, /add up to 10\^31\s+or more/);
    assert.doesNotMatch(help, /rings at every\s+turn/);
    const quoted = /keyed T = 5 and d1 = \u22122 rings once at each\s+of the turns to 3 and 1, not at the turn to \u22121/;
    assert.match(help, quoted, 'the help\'s example');
    await h.keys(page, '5', 'ArrowUp', '2', 'F3', 'F5');
    for (let n = 1; n <= 5; n++)
      await h.keys(page, 'F5');
    await turnsshown(page, 5);
    const got = await bellsperturn(page, 5);
    assert.deepEqual(got, [1, 1, 0, 1, 1]);
    assert.deepEqual(got, rulebells([0n, 0n, 0n, 0n, 0n, 0n, -2n, 5n], 5));
    const ts = (await page.evaluate(() => window.waits)).filter((w) => w.run).map((w) => w.rows.T);
    assert.deepEqual(ts.slice(-5).map((d) => (BigInt(d) >= TEN31 / 2n ? BigInt(d) - TEN31 : BigInt(d))), [3n, 1n, -1n, -3n, -5n]);
    await h.closepage(page);
  });

  // The lessons' own settings (the calculator's backward differences at
  // X = 0), turned by the lesson itself.
  const lessons = [
    ['negative', [1, 1, 2, 2, 2, 2], [0n, 0n, 0n, 0n, 0n, -2n, 1n, 3n]],
    ['bell', [1, 1, 1, 1, 0, 0, 0], [0n, 0n, 0n, 0n, 0n, 2n, -7n, 10n]],
  ];
  for (const [id, bells, rows] of lessons)
    await t.test(`the lesson "${id}": ${bells.join(', ')}`, async () => {
      const page = await recording();
      await page.click(`[data-lesson="${id}"]`);
      await page.waitForSelector('#calc-report[data-typed="1"]', { state: 'attached' });
      await turnsshown(page, bells.length);
      const got = await bellsperturn(page, bells.length);
      assert.deepEqual(got, bells);
      assert.deepEqual(got, rulebells(rows, bells.length));
      await h.closepage(page);
    });
});

test('the sine lesson: its 2nd difference per X and its four re-sets, as it says', async () => {
  const page = await recording();
  const watch = await page.textContent('#lesson-sines-watch');
  await page.selectOption('#pace', 'quick');
  await page.click('[data-lesson="sines"]');
  await h.tabulated(page, 15);
  // The table's runs: the first, then one per re-set at its X.
  const runs = await page.$$eval('#log-table tr.run th', (ths) => ths.map((th) => th.textContent));
  const resets = runs.map((r) => /re-set at X = (\d+)/.exec(r)).filter(Boolean).map((m) => Number(m[1]));
  const said = /here four times, at X = ([\d, and]+):/.exec(watch);
  assert.ok(said, watch);
  assert.deepEqual(said[1].split(/, | and /).map(Number), resets);
  assert.equal(resets.length, 4);
  // Every wait in RUN mode after the first carry, one per X: the counter
  // starts again at 0 at each re-set (F1 clears it), as the lesson says.
  const waits = (await page.evaluate(() => window.logged)).filter((w) => w.run && w.rows['2']);
  const perx = [];
  for (const w of waits) {
    const last = perx[perx.length - 1];
    if (!last || last.turns !== w.turns || last.rows.T !== w.rows.T)
      perx.push(w);
  }
  assert.equal(perx.length, 15, 'one reading per X from 0 to 14');
  const counters = perx.map((w) => w.turns);
  const x0s = [0, ...resets];
  assert.deepEqual(counters, perx.map((_, x) => x - Math.max(...x0s.filter((r) => r <= x))),
    'the counter from 0 at X = 0 and at each re-set');
  assert.match(watch, /F1, which sets the turn counter back to 0/);
  // The 2nd difference, in units of 10^-17 (7 decimals and 10 guard digits).
  const d2 = perx.map((w) => { const v = BigInt(w.rows['2']); return v >= TEN31 / 2n ? v - TEN31 : v; });
  const keyed = Number(d2[0]) / 1e17;
  assert.equal('+' + keyed.toFixed(7), /keyed at X = 0 is (\+[\d.]+)/.exec(watch)[1]);
  assert.ok(d2[0] > 0n, 'positive at X = 0');
  assert.ok(Math.abs(Number(d2[1])) < 1e-8 * 1e17, `about 0 at X = 1: ${d2[1]}`);
  assert.match(watch, /After one turn it is about 0, and from X = 2 on it is negative/);
  for (let x = 2; x < 15; x++)
    assert.ok(d2[x] < 0n, `negative at X = ${x}: ${d2[x]}`);
  // The method's table of the function: X, and the values with their
  // decimal point, 17 places (7 shown and 10 guard digits).
  await h.showmethod(page);
  await page.waitForSelector('#method-table tbody tr.latest');
  const last = await page.$eval('#method-table tbody tr:last-child', (tr) => ({
    x: tr.querySelector('th').textContent, t: tr.querySelector('td[data-row="0"] .value').textContent,
  }));
  const t14 = BigInt(perx[14].rows.T).toString().padStart(18, '0');
  assert.deepEqual(last, { x: '14', t: `${t14.slice(0, -17)}.${t14.slice(-17)}` });
  await h.closepage(page);
});

test('the logarithm lesson: 17 decimals, 10 of them guard digits, and T at 1001 as it quotes', async () => {
  const page = await h.openpage(env.browser, env.base);
  const watch = await page.textContent('#lesson-logs-watch');
  await page.selectOption('#pace', 'none');
  await page.click('[data-lesson="logs"]');
  await h.tabulated(page, 12);
  const [, decimals, shown, guard] = /to (\d+) decimals, the (\d+) shown and (\d+) guard digits/.exec(watch).map(Number);
  assert.equal(decimals, shown + guard);
  const said = await page.textContent('#fn-guard');
  assert.ok(said.startsWith(`The settings keep ${guard} guard digits below the ${shown} shown`), said);
  const { bytes } = await h.downloaded(page, '#log-download');
  const t1001 = BigInt(bytes.split('\r\n')[1]);
  const quoted = /at X = 1001 T holds ([\d.]+), the logarithm is ([\d.]+)/.exec(watch);
  assert.equal(quoted[1], `${t1001 / 10n ** BigInt(decimals)}.${(t1001 % 10n ** BigInt(decimals)).toString().padStart(decimals, '0')}`);
  // The logarithm itself to 17 decimals: log10(1001) = 3.000434077479318640...
  assert.equal(quoted[2], '3.00043407747931864');
  assert.notEqual(quoted[1], quoted[2], 'the engine\'s polynomial parts from it in the guard digits');
  assert.doesNotMatch(watch, /exactly/);
  await h.closepage(page);
});

test('a turn at the slow pace: row 6 adds row 7 first, then each row down to T the new row above', async () => {
  const page = await recording();
  assert.match(await page.textContent('#method'), /row 6 adds row 7 first, then each\s+row down to T adds the row above it, which this turn has already made\s+new/);
  // Every row a different value: row k holds k + 1 (T = 1, row 1 = 2, ...,
  // row 7 = 8), keyed from T upwards.
  const keys = [];
  for (let k = 0; k < 8; k++)
    keys.push(...(k ? ['ArrowUp'] : []), String(k + 1));
  await h.keys(page, ...keys, 'F5');
  await page.selectOption('#pace', 'slow');
  await page.focus('#screen');
  await page.evaluate(() => { window.paused = []; });
  await h.keys(page, 'F5');
  await turnsshown(page, 1);
  const paused = await page.evaluate(() => window.paused);
  const old = {}, now = {};
  for (let k = 0; k < 8; k++)
    old[LABELS[k]] = BigInt(8 - k);
  Object.assign(now, old);
  for (let k = 1; k < 8; k++)
    now[LABELS[k]] = now[LABELS[k]] + now[LABELS[k - 1]];
  assert.deepEqual(paused.map((p) => p.marker), ['6', '5', '4', '3', '2', '1', 'T'], 'the order of the additions');
  paused.forEach((p, i) => {
    const k = i + 1;
    // During its pause a row still shows its old value, the row above
    // already its new one.
    assert.equal(BigInt(p.rows[LABELS[k]]), old[LABELS[k]], `row ${LABELS[k]} before its addition`);
    assert.equal(BigInt(p.rows[LABELS[k - 1]]), now[LABELS[k - 1]], `row ${LABELS[k - 1]} already new`);
  });
  await h.closepage(page);
});

test('backward differences, forward ones, F1 and the keys of text boxes and lists', { concurrency: true }, async (t) => {
  await t.test('the squares\' forward differences make 3, 8, 15, 24; the backward ones the squares', async () => {
    const page = await h.openpage(env.browser, env.base);
    const text = await page.textContent('#method-backward');
    const m = /T, d1 and d2 are (\d), (\d), (\d) forward and\s+(\d), \u2212(\d), (\d) backward/.exec(text);
    assert.ok(m, text);
    const makes = /it makes ([\d,\s]+?),\s+not the squares/.exec(text)[1].split(/,\s+/).map(BigInt);
    const tabulate = async (t0, d1, d2) => {
      if (/RUN\*/.test((await h.screenlines(page)).join('\n')))
        await h.keys(page, 'F4');
      await h.keys(page, 'F1');
      const keys = [String(t0), 'ArrowUp', String(Math.abs(d1))];
      if (d1 < 0)
        keys.push('F3');
      await h.keys(page, ...keys, 'ArrowUp', String(d2), 'F5');
      const ts = [];
      for (let n = 0; n < makes.length; n++) {
        await h.keys(page, 'F5');
        ts.push(BigInt((await h.rows(page)).T));
      }
      return ts;
    };
    assert.deepEqual(await tabulate(Number(m[1]), Number(m[2]), Number(m[3])), makes, 'keyed with the forward ones');
    assert.deepEqual(await tabulate(Number(m[4]), -Number(m[5]), Number(m[6])), [1n, 4n, 9n, 16n], 'keyed with the backward ones');
    await h.closepage(page);
  });

  await t.test('F1 clears the rows and the counter', async () => {
    const page = await h.openpage(env.browser, env.base);
    assert.match(await page.textContent('#help'), /F1 clears every row and the turn counter/);
    await h.keys(page, '1', 'ArrowUp', '1', 'F5', 'F5', 'F5');
    await turnsshown(page, 2);
    await h.keys(page, 'F4', 'F1');
    await turnsshown(page, 0);
    assert.deepEqual(Object.values(await h.rows(page)), Array(8).fill('0'.repeat(31)));
    await h.closepage(page);
  });

  await t.test('F5 in a text box or a list leaves the engine as it is; on a checkbox it turns', async () => {
    const page = await h.openpage(env.browser, env.base);
    assert.match(await page.textContent('#engine-hint'), /wherever the focus is, except in a text box or a list;/);
    for (const id of ['turn-count', 'pace', 'fn-from', 'fn-name', 'calc-input', 'values-input']) {
      await page.focus(`#${id}`);
      await page.keyboard.press('F5');
    }
    // F8, pressed on the screen, has an effect the screen shows: once it
    // shows, every key before it has been taken or kept.
    await page.focus('#screen');
    await h.keys(page, 'F8');
    const screen = (await h.screenlines(page)).join('\n');
    assert.match(screen, /SET\*/, 'still in SET mode');
    assert.match(screen, /F8:BELL /, 'the bell off by the F8');
    await page.focus('#carry-log');
    await h.keys(page, 'F5');
    assert.match((await h.screenlines(page)).join('\n'), /RUN\*/, 'F5 on a checkbox is the engine\'s');
    await h.closepage(page);
  });
});
