// The page's exact arithmetic (web/src/pure: exact.js, tens.js), without a
// browser: it must read every dialogue of tests/setup/dialogues as the
// calculator does, give the calculator's own settings wherever the
// calculator's doubles are exact, and differences that step the polynomial exactly modulo 10^31 where they are
// not.
//
//   node tests/web/exact.test.js

'use strict';

const { test, before } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

let exact, tens;  // the page's modules, imported before the tests
const load = (name) => import(pathToFileURL(path.resolve(__dirname, '..', '..', 'web', 'src', 'pure', name)).href);
before(async () => {
  exact = await load('exact.js');
  tens = await load('tens.js');
});

const dialogues = path.resolve(__dirname, '..', 'setup', 'dialogues');
const names = fs.readdirSync(dialogues).filter((f) => f.endsWith('.in')).map((f) => f.slice(0, -3));
const LIMIT = 2n ** 53n;

// Whether the calculator's doubles are exact for this polynomial: every
// partial result of its Horner's rule at X-7 .. X and every cell of its
// difference table within 2^53.
function withindoubles(poly) {
  const within = (v) => v <= LIMIT && v >= -LIMIT;
  const column = [];
  for (let i = 0; i < 8; i++) {
    const x = BigInt(poly.x - 7 + i);
    let v = BigInt(poly.coef[7]) * x;
    if (!within(v))
      return false;
    for (let k = 6; k >= 1; k--) {
      v = (v + BigInt(poly.coef[k])) * x;
      if (!within(v))
        return false;
    }
    column.push(v + BigInt(poly.coef[0]));
  }
  let row = column;
  for (let r = 1; r < 8; r++) {
    row = row.map((v, c) => (c === 0 ? 0n : v - row[c - 1]));
    if (!row.every(within) || !column.every(within))
      return false;
  }
  return true;
}

test('every dialogue read as the calculator reads it', async (t) => {
  let compared = 0;
  for (const name of names) {
    await t.test(name, () => {
      const typed = fs.readFileSync(path.join(dialogues, `${name}.in`), 'utf8');
      const out = fs.readFileSync(path.join(dialogues, `${name}.out`), 'utf8');
      // A dialogue cut off by the end of input exits with a status of its own.
      const ended = fs.existsSync(path.join(dialogues, `${name}.status`));
      const poly = exact.answers(typed);
      const printed = exact.report(out);
      if (ended) {
        assert.equal(poly, null, 'an unfinished dialogue gives no polynomial');
        assert.equal(printed, null, 'and no report');
        return;
      }
      assert.ok(poly && printed, 'a finished dialogue and its report');
      assert.equal(printed.order, poly.order, 'one d line per order');
      // The answers the calculator took, typed again, make the same dialogue.
      assert.deepEqual(exact.answers(poly.words.join('\n')), poly);
      if (!withindoubles(poly))
        return;
      compared++;
      const mine = exact.settings(poly);
      for (let n = 1; n <= poly.order; n++)
        assert.equal(mine.d[n], printed.d[n], `d${n}`);
      assert.equal(mine.t, printed.t, 'T');
    });
  }
  assert.ok(compared >= 8, `${compared} dialogues compared with the calculator's report`);
});

// The engine's turn on BigInt rows: row k adds row k - 1, from row 1 down.
function turn(rows) {
  for (let k = 1; k < 8; k++)
    rows[k] = tens.row(rows[k] + rows[k - 1]);
}

test('the exact settings step the polynomial modulo 10^31, far beyond 2^53', () => {
  const polys = [
    { order: 7, coef: [0, 0, 0, 0, 0, 0, 0, 1], x: 200 },
    { order: 7, coef: [-2147483648, 5, -7, 11, 0, 2147483647, -3, 2147483647], x: -2147483648 },
    { order: 3, coef: [7, -2, 0, 3, 0, 0, 0, 0], x: -4 },
    { order: 4, coef: [1, 0, 0, 0, 0, 0, 0, 0], x: 2147483647 },  // leading coefficient 0
  ];
  for (const poly of polys) {
    const s = exact.settings(poly);
    const rows = [0n, 0n, 0n, 0n, 0n, 0n, 0n, 0n];
    for (let n = 1; n <= poly.order; n++)
      rows[7 - n] = tens.row(s.d[n]);
    rows[7] = tens.row(s.t);
    for (let i = 1; i <= 12; i++) {
      turn(rows);
      assert.equal(rows[7], tens.row(exact.value(poly.coef, poly.x + i)), `X + ${i}`);
    }
    assert.equal(s.d[poly.order], BigInt(poly.coef[poly.order]) * [1n, 1n, 2n, 6n, 24n, 120n, 720n, 5040n][poly.order],
      'the top difference is order! times the leading coefficient');
  }
});

test('numbers as the engine rows read them', () => {
  const cases = [
    [-1n, '9'.repeat(31), -1n],
    [tens.TEN31 + 5n, '0'.repeat(30) + '5', 5n],
    [-(tens.TEN31 * 3n) - 144n, '9'.repeat(28) + '856', -144n],
    [5n * 10n ** 30n, '5' + '0'.repeat(30), -(5n * 10n ** 30n)],
    [5n * 10n ** 30n - 1n, '4' + '9'.repeat(30), 5n * 10n ** 30n - 1n],
  ];
  for (const [v, digits, signed] of cases) {
    assert.equal(tens.digits(v), digits, String(v));
    assert.equal(tens.signed(v), signed, String(v));
  }
});
