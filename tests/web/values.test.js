// Start from values (web/src/pure/values.js) without a browser: the staggered table
// of differences of the values typed, the lowest order whose differences
// are constant, the backward and forward differences, the engine's turns
// from the backward ones giving the values that follow, and the values
// that fit no polynomial.
//
//   node tests/web/values.test.js

'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const load = () => import(path.join(__dirname, '..', '..', 'web', 'src', 'pure', 'values.js'));
const TEN31 = 10n ** 31n;
const signed = (v) => { const r = ((v % TEN31) + TEN31) % TEN31; return r >= TEN31 / 2n ? r - TEN31 : r; };

// The polynomial c0 + c1 X + ... at x.
const poly = (coef, x) => coef.reduceRight((y, c) => y * BigInt(x) + BigInt(c), 0n);

// The engine's turns on T and d1 .. dn as the engine makes them, each row
// adding the new value of the row above it, the highest first: the T of
// each turn.
function turned(settings, n) {
  const rows = settings.slice().reverse();  // dn .. d1, T
  const out = [];
  for (let i = 0; i < n; i++) {
    for (let k = 1; k < rows.length; k++)
      rows[k] = signed(rows[k] + rows[k - 1]);
    out.push(rows[rows.length - 1]);
  }
  return out;
}

test('polynomials: the order found, and the backward differences turn on to the next values', async () => {
  const { fromvalues } = await load();
  const cases = [
    // [what, coefficients from X^0 up, first X, values given]
    ['squares', [0, 0, 1], 0, 5],
    ['a cubic with negatives', [5, -3, 0, -2], -2, 6],
    ['the 7th power', [0, 0, 0, 0, 0, 0, 0, 1], 0, 9],
    ['a 7th-order with every coefficient', [-4, 3, -2, 5, 1, -1, 2, 3], -5, 12],
    ['a line', [7, -3], 10, 3],
  ];
  for (const [what, coef, x0, count] of cases) {
    const xs = Array.from({ length: count }, (_, i) => x0 + i);
    const values = xs.map((x) => poly(coef, x));
    const got = fromvalues(values.join(', '));
    assert.equal(got.error, undefined, what);
    assert.equal(got.order, coef.length - 1, `${what}: the order`);
    assert.deepEqual(got.columns[0], values, what);
    // Each column the differences of the one before, computed here.
    for (let k = 1; k < got.columns.length; k++)
      assert.deepEqual(got.columns[k], got.columns[k - 1].slice(1).map((v, i) => v - got.columns[k - 1][i]), `${what}: column ${k}`);
    // The backward differences end at the last value, the forward ones
    // start at the first: the same columns' ends.
    assert.equal(got.backward[0], values[count - 1]);
    assert.equal(got.forward[0], values[0]);
    // Keyed into the engine, the backward ones go on with the polynomial.
    const next = xs.map((_, i) => poly(coef, x0 + count + i));
    assert.deepEqual(turned(got.backward, count), next, `${what}: turned on from the last value`);
  }
});

test('the squares: backward and forward differences, and why the 2nd is constant', async () => {
  const { fromvalues } = await load();
  const got = fromvalues('0 1 4 9 16');
  assert.deepEqual(got.backward, [16n, 7n, 2n]);
  assert.deepEqual(got.forward, [0n, 1n, 2n]);
  // Forward differences keyed as if backward tabulate something else:
  // from T = 0, d1 = 1, d2 = 2 the engine makes 3, 8, 15, 24.
  assert.deepEqual(turned(got.forward, 4), [3n, 8n, 15n, 24n]);
  assert.match(got.why, /\(X \+ 1\)\^2 \u2212 X\^2 = 2X \+ 1/);
  assert.match(got.why, /2nd differences are all 2 = 2! \u00d7 a, with 2! = 2 \u00d7 1 and h = 1/);
  assert.match(got.why, /leading coefficient a is 1\./);
  // The triangular numbers' leading coefficient is a fraction.
  assert.match(fromvalues('0, 1, 3, 6, 10').why, /a is 1\/2\./);
  // A 7th power's 7th differences: 7! = 5040.
  assert.match(fromvalues(Array.from({ length: 9 }, (_, x) => x ** 7).join(',')).why, /all 5040 = 7! \u00d7 a.* a is 1\./);
  // A constant: order 0, T alone.
  const flat = fromvalues('4, 4, 4');
  assert.equal(flat.order, 0);
  assert.deepEqual(flat.backward, [4n]);
});

test('values that fit no polynomial, and input that is no table, keyed nowhere', async () => {
  const { fromvalues } = await load();
  const cases = [
    // [text, the message's pattern, the column named]
    ['1, 2, 4, 8, 16, 32, 64, 128, 256, 512', /^The 7th differences, 1, 2, 4, are not constant: these values come from no polynomial of order 7 or less/, 7],
    ['0, 1, 4, 9, 17', /^The 3rd differences, 0, 1, are not constant, and 5 values show no higher order: give at least 6 values for the 4th/, 3],
    ['1, 2', /give at least three/, undefined],
    ['5', /at least two values/, undefined],
    ['', /at least two values/, undefined],
    ['1, 2.5, 4', /"2\.5" is not a whole number/, undefined],
    ['1, x, 4', /"x" is not a whole number/, undefined],
    [`0, ${10n ** 30n * 5n}, ${10n ** 31n}`, /needs more digits than the engine's 31-digit rows hold/, undefined],
  ];
  for (const [text, message, column] of cases) {
    const got = fromvalues(text);
    assert.match(got.error || '', message, text);
    assert.equal(got.column, column, text);
    assert.equal(got.backward, undefined, `${text}: nothing to key`);
  }
  // Blanks, commas and signs as a user types them.
  assert.deepEqual(fromvalues(' 3,-1  -5 ,, -9 ').backward, [-9n, -4n]);
});
