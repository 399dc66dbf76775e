// The chart's tick labels (web/src/pure/ticks.js), without a browser: for ticks as
// uPlot places them (floats, with their noise), each label read back as a
// number is its tick's value, the fewest decimals that do so, the same on
// every label of an axis.
//
//   node tests/web/ticks.test.js

'use strict';

const { test, before } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

let labels, originof, fromorigin, atorigin;
before(async () => {
  ({ labels, originof, fromorigin, atorigin } = await import(pathToFileURL(path.resolve(__dirname, '..', '..', 'web', 'src', 'pure', 'ticks.js')).href));
});

test('each label is its tick\'s value, with as few figures as say it', () => {
  const cases = [
    [[0, 50, 100, 150], ['0', '50', '100', '150']],
    [[0, 0.025, 0.05, 0.07500000000000001, 0.1], ['0.000', '0.025', '0.050', '0.075', '0.100']],
    [[2.9, 3, 3.1, 3.2000000000000006], ['2.9', '3.0', '3.1', '3.2']],
    [[-1, -0.5, -0, 0.5], ['-1.0', '-0.5', '0.0', '0.5']],
    [[3.00035, 3.0004, 3.00045], ['3.00035', '3.00040', '3.00045']],
    [[1e30, 2e30, 2.5e30, 3e30], ['1.0e+30', '2.0e+30', '2.5e+30', '3.0e+30']],
    [[0.00001, 0.000015, 0.00002], ['1.0e-5', '1.5e-5', '2.0e-5']],
    [[12345678, 12345679], ['1.2345678e+7', '1.2345679e+7']],
    [[7], ['7']],
  ];
  for (const [splits, want] of cases) {
    const got = labels(splits);
    assert.deepEqual(got, want, String(splits));
    got.forEach((label, i) => assert.ok(Math.abs(Number(label) - splits[i]) <= 1e-9 * Math.max(1, Math.abs(splits[i])), label));
  }
});

test('ticks by uPlot\'s own increments give labels equal to them over many scales', () => {
  for (const exponent of [-6, -3, -1, 0, 2, 5])
    for (const base of [1, 2, 2.5, 5]) {
      const incr = base * 10 ** exponent;
      const splits = Array.from({ length: 7 }, (_, i) => (i - 2) * incr + 3 * incr * 0.1 * 10);
      const got = labels(splits);
      got.forEach((label, i) => assert.ok(Math.abs(Number(label) - splits[i]) <= incr * 1e-6, `${label} for ${splits[i]}`));
      assert.equal(new Set(got).size, got.length, `distinct: ${got}`);
      assert.equal(new Set(got.map((l) => (l.split('e')[0].split('.')[1] || '').length)).size, 1, `the same decimals: ${got}`);
    }
});

test('X far from 0 is drawn from its origin, and each label adds the origin back exactly', () => {
  // [the table's X, the origin they give, each drawn as, and a tick and its label]
  const cases = [
    [['36000000000000000000', '36000000000000000000.25', '36000000000000000000.5'], [0, 0.25, 0.5], ['0.25', '36000000000000000000.25']],
    [['-123456789012345678901.5', '-123456789012345678900.5'], [0, 1], ['0.5', '-123456789012345678901.0']],
    [['1000000.001', '1000000.002'], [0, 0.001], ['2.0e-3', '1000000.0030']],
    [['5e20', '500000000000000000001'], [0, 1], ['1.5e+6', '500000000000001500000']],
    [['1.5', '2.5'], [1.5, 2.5], ['2.0', '2.0']],
  ];
  for (const [xs, drawn, [label, want]] of cases) {
    const origin = originof(xs[0]);
    assert.equal(origin, Math.abs(Number(xs[0])) >= 1e6 ? xs[0] : '');
    assert.deepEqual(xs.map((x) => fromorigin(x, origin)), drawn, String(xs));
    assert.equal(atorigin(label, origin), want);
  }
});
