// The page's tables of functions (web/src/pure/fntable.js), without a
// browser: the settings it computes, turned as the engine turns them, give
// every line of a table of each function of its table to the last decimal,
// checked against values this test computes itself (in doubles, far more
// digits than the tables show, the lines too near a tie to tell skipped);
// the runs re-set exactly before the first line that would be off; bad
// input refused with a message beside its field.
//
//   node tests/web/fntable.test.js

'use strict';

const { test, before } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { spawnSync } = require('node:child_process');

let fn;  // the page's module, imported before the tests
before(async () => {
  fn = await import(pathToFileURL(path.resolve(__dirname, '..', '..', 'web', 'src', 'pure', 'fntable.js')).href);
});

const TEN31 = 10n ** 31n;

function form(fields) {
  return { name: 'log10', from: '1000', step: '1', decimals: '7', order: '3', lines: '300', reset: true, ...fields };
}

function table(fields) {
  const read = fn.readform(form(fields));
  assert.ok(read.table, JSON.stringify(read.errors));
  return read.table;
}

// The function's value at x in doubles, scaled to units of 10^-d, or null
// where it lies too near a half unit for doubles to round it surely.
const radians = (x) => (x % 360) * Math.PI / 180;
const DOUBLES = {
  log10: Math.log10, ln: Math.log, sqrt: Math.sqrt, recip: (x) => 1 / x, exp: Math.exp,
  sin: (x) => Math.sin(radians(x)), cos: (x) => Math.cos(radians(x)), tan: (x) => Math.tan(radians(x)),
};
function mine(name, x, d) {
  const v = DOUBLES[name](x) * 10 ** d;
  const frac = Math.abs(v - Math.trunc(v));
  if (Math.abs(frac - 0.5) < 1e-4)
    return null;
  return BigInt(Math.sign(v) * Math.round(Math.abs(v)));
}

// The engine's run of a table as the page keys it: each run's settings on
// BigInt rows of 31 digits, turned as the engine turns them; each line's T
// as ENGINE.LOG would hold it, with the line's number.
function engine(s) {
  const lines = [];
  let rows = null;
  for (const step of fn.plan(s)) {
    if (step.set !== undefined) {
      rows = fn.rowsof(step.settings, s.order);
    } else {
      for (let k = 1; k < 8; k++)
        rows[k] = (rows[k] + rows[k - 1]) % TEN31;
    }
    lines.push({ k: step.set ?? step.turn, digits: rows[7].toString().padStart(31, '0') });
  }
  return lines;
}

// The lines where the page keys in settings.
function sets(s) {
  return [...fn.plan(s)].filter((step) => step.set !== undefined).map((step) => step.set);
}

// A table of each function, re-set where needed; every function of the
// page's table must have one here, and its values in DOUBLES.
const TABLES = {
  log10: {},
  sin: { from: '0', step: '0.5', decimals: '10', order: '4', lines: '400' },
  cos: { from: '-30', step: '0.25', decimals: '9', order: '5', lines: '300' },
  ln: { from: '2', step: '0.01', decimals: '12', order: '6', lines: '250' },
  sqrt: { from: '10', step: '0.1', decimals: '8', order: '3', lines: '200' },
  recip: { from: '-50', step: '0.5', decimals: '9', order: '4', lines: '80' },
  exp: { from: '-3', step: '0.02', decimals: '10', order: '7', lines: '300' },
  tan: { from: '-80', step: '0.5', decimals: '9', order: '5', lines: '320' },
};

test('tables re-set where needed show every function\'s every line to the last decimal', () => {
  for (const name of Object.keys(fn.FUNCTIONS)) {
    assert.ok(TABLES[name] && DOUBLES[name], `a table of ${name} and its values in doubles, to check it by`);
    const s = table({ name, ...TABLES[name] });
    const lines = engine(s);
    assert.equal(lines.length, s.lines, name);
    let compared = 0;
    for (const line of lines) {
      const x = Number(fn.xat(s, line.k));
      const want = mine(name, x, s.decimals);
      const got = fn.shown(s, line.digits);
      assert.equal(fn.check(s, line.digits, line.k).ok, true, `${name} at X = ${x}`);
      if (want !== null) {
        assert.equal(got, want, `${name} at X = ${x}: ${fn.format(s, got)}`);
        compared++;
      }
    }
    assert.ok(compared > s.lines * 0.95, `${name}: ${compared} lines compared`);
  }
});

test('a run ends just before the first line that would be off, and goes on from there without re-setting', () => {
  const s = table({ name: 'sin', from: '0', step: '0.5', decimals: '10', order: '4', lines: '400' });
  const resets = sets(s);
  assert.ok(resets.length > 1, 'the sines need re-setting');
  const plain = table({ name: 'sin', from: '0', step: '0.5', decimals: '10', order: '4', lines: '400', reset: false });
  assert.deepEqual(sets(plain), [0]);
  assert.deepEqual(engine(plain).map((line) => line.k), [...Array(400).keys()], 'every line, by turns');
  // Unset, the engine's own turns depart at the first re-set's line, and
  // not before: the lines before are those of the first run.
  const rows = fn.rowsof(fn.settingsat(plain, 0), plain.order);
  const first = [];
  for (let k = 0; k < plain.lines; k++) {
    if (k)
      for (let i = 1; i < 8; i++)
        rows[i] = (rows[i] + rows[i - 1]) % TEN31;
    const digits = rows[7].toString().padStart(31, '0');
    const want = mine('sin', k * 0.5, 10);
    assert.ok(want === null || (fn.shown(plain, digits) === want) === fn.check(plain, digits, k).ok);
    if (!fn.check(plain, digits, k).ok) {
      first.push(k);
      break;
    }
  }
  assert.deepEqual(first, [resets[1]]);
});

test('settings: the backward differences of the fixed-point values, highest order first', () => {
  // log10 from 1000 step 1, 7 decimals and the page's 10 guard digits: F(j)
  // = round(log10(1000 - j) x 10^17), values this test knows to 18 digits.
  const s = table({ order: '2' });
  assert.equal(s.guard, 10);
  const F = [300000000000000000n, 299956548822598231n, 299913054128737111n]; // X = 1000, 999, 998
  const got = fn.settingsat(s, 0);
  assert.equal(got.t, F[0]);
  assert.equal(got.d[1], F[0] - F[1]);
  assert.equal(got.d[2], F[0] - 2n * F[1] + F[2]);
  const rows = fn.rowsof(got, 2);
  assert.deepEqual(rows.slice(0, 5), [0n, 0n, 0n, 0n, 0n]);
  assert.equal(rows[5], got.d[2] + TEN31, 'a negative second difference in ten\'s complement');
  // As many guard digits as fit, with a digit to spare: fewer for a table
  // whose values have more digits of their own.
  assert.equal(table({ name: 'exp', from: '20', decimals: '12', order: '3', lines: '10' }).guard, 5);  // e^29: 13 digits + 12 + 5 + 1
});

test('rounding to nearest, ties away from zero, and the shown text', () => {
  const cases = [[15n, 1, 2n], [14n, 1, 1n], [-15n, 1, -2n], [-14n, 1, -1n], [5n, 1, 1n], [-5n, 1, -1n], [4999n, 4, 0n], [5000n, 4, 1n]];
  for (const [v, places, want] of cases)
    assert.equal(fn.roundoff(v, places), want, `${v} / 10^${places}`);
  const s = table({ decimals: '3' });
  assert.equal(fn.format(s, -5n), '-0.005');
  assert.equal(fn.format(s, 12345n), '12.345');
  assert.equal(fn.format(s, 0n), '0.000');
  // ENGINE.LOG's digits in ten's complement: -0.0015 in units of 10^-(3 + g).
  assert.equal(fn.shown(s, (TEN31 - 15n * 10n ** BigInt(s.guard - 1)).toString()), -2n);
});

test('bad input: a message beside its field, and no table', () => {
  const cases = [
    [{ name: 'log10', from: '2', step: '1' }, 'fn-from', /0 or less.*X0 - 3 h/],
    [{ name: 'ln', from: '-5' }, 'fn-from', /0 or less/],
    [{ name: 'sqrt', from: '0', order: '2' }, 'fn-from', /0 or less/],
    [{ name: 'recip', from: '-10', step: '1', lines: '20' }, 'fn-from', /undefined at X = 0/],
    [{ name: 'tan', from: '80', step: '1', lines: '20' }, 'fn-from', /undefined at X = 90\b/],
    [{ name: 'tan', from: '-100', step: '0.5', lines: '40', order: '2' }, 'fn-from', /undefined at X = -90\b/],
    [{ name: 'exp', from: '100' }, 'fn-from', /e\^X at X = 399 has 174 figures before the point/],
    [{ name: 'exp', from: '1', lines: '60' }, 'fn-from', /at X = 60 has 27 figures/],
    [{ name: 'exp', from: '100000000000000000000' }, 'fn-from', /at X = 100000000000000000299 has about 4\.34 × 10\^19 figures/],
    [{ name: 'exp', from: '1' + '0'.repeat(300), step: '0.5' }, 'fn-from', /at X = about 1\.00 × 10\^300 has about 4\.34 × 10\^299 figures before the point/],
    [{ name: 'sqrt', from: '1' + '0'.repeat(30), decimals: '15' }, 'fn-decimals', /need \d+ digits; the engine's rows hold 31/],
    [{ from: '1'.repeat(401) }, 'fn-from', /at most 400 characters/],
    [{ step: '0' }, 'fn-step', /above 0/],
    [{ step: '-1' }, 'fn-step', /above 0/],
    [{ from: '1e3' }, 'fn-from', /not a number/],
    [{ from: 'ten' }, 'fn-from', /not a number/],
    [{ decimals: '16' }, 'fn-decimals', /1 to 15/],
    [{ order: '8' }, 'fn-order', /2 to 7/],
    [{ lines: '100001' }, 'fn-lines', /1 to 100,000/],
    [{ lines: '2.5' }, 'fn-lines', /whole number/],
  ];
  for (const [fields, field, said] of cases) {
    const read = fn.readform(form(fields));
    assert.equal(read.table, undefined, JSON.stringify(fields));
    assert.match(read.errors[field] || '', said, `${JSON.stringify(fields)}: ${JSON.stringify(read.errors)}`);
  }
  // Just inside: tan up to 89.5 and sqrt from X0 - n h above 0 are tables.
  assert.ok(fn.readform(form({ name: 'tan', from: '0', step: '0.5', lines: '180' })).table);
  assert.ok(fn.readform(form({ name: 'sqrt', from: '0.4', step: '0.1', order: '3' })).table);
});

// The values of tables that cross the functions' hard places, each line as
// the engine makes it from the page's settings, against tests/web/
// reference.py (Python's decimal module, and series of its own for the
// angles), which computes each X from X0 and h itself: every X is shown
// exactly, to the decimals of X0 and h; every line of a re-set table is the
// reference's, and where the table is not re-set each line's check says
// "ok" exactly where it is.
test('every value is the true value rounded to the decimals shown, halves away from zero', () => {
  const cases = [
    { name: 'log10', from: '0.9', step: '0.0001', lines: '2001' },                       // through log 1 = 0
    { name: 'log10', from: '1000', step: '1', lines: '1001' },
    { name: 'ln', from: '0.99', step: '0.00001', decimals: '9', lines: '2001' },
    { name: 'sqrt', from: '0.01', step: '0.0001', decimals: '6', order: '4', lines: '1000' }, // steep near 0
    { name: 'sqrt', from: '0.01', step: '0.0001', decimals: '1', lines: '300' },         // sqrt 0.0225 = 0.15 to 0.2
    { name: 'recip', from: '4', step: '1', decimals: '2', lines: '40' },                 // 1/8 = 0.125 to 0.13
    { name: 'recip', from: '-2', step: '0.001', decimals: '8', order: '5', lines: '1500' },
    { name: 'exp', from: '58', step: '0.01', decimals: '2', lines: '200' },              // 27 figures before the point
    { name: 'exp', from: '-1', step: '0.001', decimals: '10', order: '4', lines: '2001' },
    { name: 'sin', from: '-1', step: '0.01', decimals: '10', order: '5', lines: '201' },  // through 0
    { name: 'sin', from: '89', step: '0.01', decimals: '10', order: '5', lines: '201' },  // over 90
    { name: 'sin', from: '36000000000000000000.5', step: '0.25', lines: '40' },          // 22 figures
    { name: 'sin', from: '123456789012345678901234.5', step: '0.125', decimals: '9', lines: '100' },
    { name: 'cos', from: '89.5', step: '0.001', decimals: '9', order: '4', lines: '1001' }, // through 0 at 90
    { name: 'cos', from: '-0.5', step: '0.001', decimals: '12', order: '4', lines: '1001' },
    { name: 'tan', from: '89', step: '0.001', order: '7', lines: '990' },                // toward the pole
    { name: 'tan', from: '-2', step: '0.01', decimals: '11', order: '5', lines: '401' },
  ];
  const tables = [], plain = [];
  for (const fields of cases) {
    tables.push(table({ ...fields, reset: true }));
    plain.push(table({ ...fields, reset: false, lines: String(Math.min(Number(fields.lines), 300)) }));
  }
  const all = [...tables, ...plain];
  const asked = all.map((s, t) => ({ name: s.name, decimals: s.decimals, lines: s.lines, from: cases[t % cases.length].from, step: cases[t % cases.length].step }));
  const run = spawnSync('python3', [path.join(__dirname, 'reference.py')], { input: JSON.stringify(asked), encoding: 'utf8', maxBuffer: 1 << 26 });
  assert.equal(run.status, 0, run.stderr);
  const reference = JSON.parse(run.stdout);
  all.forEach((s, t) => {
    const what = `${fn.heading(s)}${s.reset ? '' : ', not re-set'}`;
    const lines = engine(s);
    assert.equal(lines.length, s.lines, what);
    assert.deepEqual(Array.from({ length: s.lines }, (_, k) => fn.xtext(s, k)), reference[t].xs, `${what}: X as typed, every figure`);
    let off = 0;
    for (const line of lines) {
      const shown = fn.format(s, fn.shown(s, line.digits));
      const right = shown === reference[t].values[line.k];
      assert.equal(fn.format(s, fn.expected(s, line.k)), reference[t].values[line.k], `${what}: the value at X = ${fn.xtext(s, line.k)}`);
      assert.equal(fn.check(s, line.digits, line.k).ok, right, `${what}: the check at X = ${fn.xtext(s, line.k)}, ${shown}`);
      if (s.reset)
        assert.ok(right, `${what}: X = ${fn.xtext(s, line.k)} shows ${shown}, not ${reference[t].values[line.k]}`);
      off += right ? 0 : 1;
    }
    if (s.name === 'sin' && s.decimals === 10 && !s.reset)
      assert.ok(off > 0, `${what}: a table not re-set departs, and its checks say so`);
  });
});

test('a step too small for the decimals gets a note, and X keeps every decimal X0 and h are typed with', () => {
  const cases = [
    [{ from: '1', step: '0.0000000001', lines: '5' }, true, ['1.0000000000', '1.0000000001', '1.0000000004']],
    [{ from: '1', step: '0.' + '0'.repeat(29) + '1', lines: '3' }, true, ['1.' + '0'.repeat(30), '1.' + '0'.repeat(29) + '1', '1.' + '0'.repeat(29) + '2']],
    [{ name: 'sin', from: '89.99', step: '0.0001', decimals: '9', lines: '100' }, true, ['89.9900', '89.9901', '89.9999']],
    [{ from: '1.5', step: '0.25', lines: '9' }, false, ['1.50', '1.75', '3.50']],
    [{ from: '1000', step: '1', lines: '10' }, false, ['1000', '1001', '1009']],
    [{ from: '1000.0', step: '0.50', lines: '10' }, false, ['1000.00', '1000.50', '1004.50']],   // as typed, zeros and all
  ];
  for (const [fields, noted, xs] of cases) {
    const read = fn.readform(form(fields));
    assert.ok(read.table, JSON.stringify(read.errors));
    assert.equal(!!read.notes['fn-step'], noted, JSON.stringify(fields));
    if (noted)
      assert.match(read.notes['fn-step'], /less than one unit of its (7th|9th) decimal a line: lines will repeat their values/);
    const last = read.table.lines - 1;
    assert.deepEqual([fn.xtext(read.table, 0), fn.xtext(read.table, 1), fn.xtext(read.table, last)], xs);
  }
});
