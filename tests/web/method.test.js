// The page's reading of the engine's screen (web/src/pure/reading.js) and
// the difference table built from it (differences.js), without a browser: the
// rows, marker, counter and cursor of both layouts' screens, the carries
// of an addition, and the table's history through turns, a turn's middle,
// hand edits and a cleared engine.
//
//   node tests/web/method.test.js

'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const load = (name) => import(path.join(__dirname, '..', '..', 'web', 'src', 'pure', name));
const TEN31 = 10n ** 31n;
const digits = (v) => (((v % TEN31) + TEN31) % TEN31).toString().padStart(31, '0');

// A fixture screen of the simulated PC's tests, its text lines.
function screen(name) {
  const text = fs.readFileSync(path.join(__dirname, '..', 'engine', 'fixtures', name), 'utf8');
  const lines = text.split('\n');
  const from = lines.indexOf('text') + 1;
  const to = lines.indexOf('attrs', from);
  return lines.slice(from, to < 0 ? undefined : to).map((line) => line.padEnd(80));
}

// Sets row k of a screen's lines to v, and the marker beside it if asked.
function put(lines, k, v, marker = false) {
  const label = '7654321T'[k];
  const y = lines.findIndex((line) => new RegExp(`${label}:.?\\d{31}`).test(line));
  const x = lines[y].search(/\d{31}/);
  lines[y] = lines[y].slice(0, x) + digits(v) + (marker ? '_' : ' ') + lines[y].slice(x + 32);
}

test('the screen read as an operator reads it, in both layouts', async () => {
  const { readlines } = await load('reading.js');
  for (const [name, units] of [['pc.screen', [51, 14]], ['hp95.screen', [36, 11]]]) {
    const lines = screen(name);
    put(lines, 5, 2n);
    put(lines, 6, -3n, true);
    put(lines, 7, 100n);
    const seen = readlines(lines, units);
    assert.deepEqual(seen.rows.slice(0, 5), Array(5).fill('0'.repeat(31)), name);
    assert.equal(seen.rows[5], digits(2n));
    assert.equal(seen.rows[6], '9'.repeat(30) + '7');
    assert.equal(seen.rows[7], digits(100n));
    assert.equal(seen.marker, 6, 'the marker beside row 1');
    assert.deepEqual(seen.cursor, { row: 7, place: 31 }, 'the cursor on T\'s units');
    assert.deepEqual(readlines(lines, [units[0] - 30, units[1] - 5]).cursor, { row: 2, place: 1 });
    assert.equal(readlines(lines, [units[0] + 1, units[1]]).cursor, null, 'the marker column is no place');
    assert.equal(seen.turns, 0);
    assert.equal(seen.set, true);
    assert.equal(seen.run, false);
    assert.equal(seen.bell, true);
    assert.equal(seen.log, false);
  }
});

test('the places an addition carries out of', async () => {
  const { carries } = await load('differences.js');
  const cases = [
    [31n, 2n, []],
    [39n, 1n, [31]],
    [95n, 5n, [30, 31]],
    [-1n, 1n, Array.from({ length: 31 }, (_, i) => i + 1)],  // out of place 1: the bell
    [100n, -1n, Array.from({ length: 29 }, (_, i) => i + 1)],  // 100 - 1: places 29 to 1
    [5n * 10n ** 30n, 5n * 10n ** 30n, [1]],
    [-5n, 3n, []],
  ];
  for (const [a, b, want] of cases)
    assert.deepEqual(carries(digits(a), digits(b)), want, `${a} + ${b}`);
});

// An engine on BigInt rows, turned as the engine turns: row k adds row k - 1.
function turned(rows) {
  const next = rows.slice();
  for (let k = 1; k < 8; k++)
    next[k] = next[k] + next[k - 1];
  return next;
}
const reading = (rows, turns, mode, marker = -1) => ({ rows: rows.map(digits), turns, set: mode === 'SET', marker });

// Every line of a history as a test reads it: its counter, its rows' 31
// digits and whether it came by a turn.
async function linesof(h) {
  const { eachline, rowtext, turnsat } = await load('differences.js');
  const lines = [];
  eachline(h, 0, h.count, (i, rows, turned) => {
    lines.push({ turns: turnsat(h, i), rows: Array.from({ length: 8 }, (_, k) => rowtext(rows, k)), turned });
  });
  return lines;
}

test('the history of the rows through turns, a turn\'s middle, edits and a cleared engine', async () => {
  const { history, follow, stepof, runat, goeson, afresh } = await load('differences.js');
  // Y = X^2 - 3 from X = 0: d2 = 2, d1 = -1, T = -3.
  let rows = [0n, 0n, 0n, 0n, 0n, 2n, -1n, -3n];
  const h = history();
  assert.equal(follow(h, reading(rows, 0, 'SET')), true);
  assert.equal(h.count, 1);
  assert.equal(follow(h, reading(rows, 0, 'RUN')), false, 'F5 in SET mode only changes the mode');
  for (let n = 1; n <= 8; n++) {
    const next = turned(rows);
    // The middle of the turn: rows 1 to 6 new, T still old, the marker on T.
    const middle = next.slice(0, 7).concat(rows[7]);
    const step = stepof(reading(middle, n - 1, 'RUN', 7));
    assert.equal(step.row, 7);
    assert.equal(step.sum, digits(next[7]), 'the sum the marker stands beside');
    assert.equal(follow(h, reading(middle, n - 1, 'RUN', 7)), false, 'a turn\'s middle adds nothing');
    assert.equal(follow(h, reading(next, n - 1, 'RUN')), false, 'nor its end before the counter moves');
    assert.equal(follow(h, reading(next, n, 'RUN')), true);
    rows = next;
  }
  let lines = await linesof(h);
  assert.deepEqual(lines.map((l) => l.turns), [0, 1, 2, 3, 4, 5, 6, 7, 8], 'the whole run from its first line');
  assert.deepEqual(lines.map((l) => l.rows[7]), lines.map((_, x) => digits(BigInt(x * x - 3))), 'T is Y at each X');
  assert.deepEqual(lines.map((l) => l.turned), [false, true, true, true, true, true, true, true, true]);
  // A hand edit in SET mode takes the latest line's place, not a turn's.
  const edited = rows.slice();
  edited[6] = 5n;
  follow(h, reading(edited, 8, 'SET'));
  lines = await linesof(h);
  assert.equal(lines.length, 9);
  assert.equal(lines[8].rows[6], digits(5n));
  assert.equal(lines[8].turned, false);
  assert.equal(lines[7].rows[7], digits(46n), 'the line before as it was');
  // The turn after the edit adds 5, not -1 + 2.
  follow(h, reading(turned(edited), 9, 'RUN'));
  lines = await linesof(h);
  assert.equal(lines[9].turned, true);
  assert.equal(lines[9].rows[6], digits(7n));
  // Rows changed other than by a turn are no turn.
  follow(h, reading(edited, 10, 'RUN'));
  assert.equal((await linesof(h))[10].turned, false);
  // Keyed in SET mode and left with F5 before the page read the screen
  // (keys typed ahead): the counter unchanged in RUN mode, the marker
  // beside no row, the rows neither the latest line's nor their turn.
  const keyed = edited.map((v, k) => (k === 4 ? 9n : v));
  follow(h, reading(keyed, 10, 'RUN', 4));
  assert.notEqual((await linesof(h))[10].rows[4], digits(9n), 'with the marker beside a row: a turn\'s middle');
  follow(h, reading(keyed, 10, 'RUN'));
  lines = await linesof(h);
  assert.deepEqual([lines.length, lines[10].rows[4], lines[10].turned], [11, digits(9n), false], 'the keyed rows in its place');
  assert.equal(follow(h, { rows: Array(8).fill(null), turns: null, set: true, marker: -1 }), false,
    'no rows on the screen: nothing read');
  // F1 sets the counter back: a run begins, pending until the caller
  // keeps it on from the lines before or makes it the whole history; a
  // second one while it is pending takes its place.
  const zero = Array(8).fill(0n);
  follow(h, reading(zero, 0, 'SET'));
  follow(h, reading(zero.map((v, k) => (k === 7 ? 9n : v)), 0, 'SET'));
  assert.equal(h.pending, true);
  assert.equal(h.count, 12, 'every line kept while it is pending');
  follow(h, reading(zero, 0, 'SET'));
  follow(h, reading(zero.map((v, k) => (k === 7 ? 4n : v)), 0, 'SET'));
  assert.equal(h.count, 12, 'the first run begun replaced');
  goeson(h, 'why');
  lines = await linesof(h);
  assert.equal(h.pending, false);
  assert.deepEqual([lines.length, lines[11].turns, lines[11].rows[7], runat(h, 11).mark, runat(h, 10).mark],
    [12, 0, digits(4n), 'why', null]);
  follow(h, reading(zero, 5, 'SET'));
  follow(h, reading(zero, 0, 'SET'));
  afresh(h);
  assert.deepEqual(await linesof(h), [{ turns: 0, rows: zero.map(digits), turned: false }], 'afresh: the run alone');
  assert.equal(runat(h, 0).mark, null);
});

test('turns between two readings: filled in where the rows read are those turns, afresh where not', async () => {
  const { history, follow, lastaddition, nextrows, rowtext } = await load('differences.js');
  // Y = X^3 from X = 0, read at turn 2 and next after a run of 7 turns.
  let rows = [0n, 0n, 0n, 0n, 6n, -6n, 1n, 0n];
  const at = [];
  for (let n = 0; n <= 40; n++) {
    at.push(rows);
    rows = turned(rows);
  }
  const start = () => {
    const h = history();
    follow(h, reading(at[0], 0, 'SET'));
    follow(h, reading(at[2], 2, 'RUN'));
    return h;
  };
  const run = start();
  follow(run, reading(at[9], 9, 'RUN'));
  const lines = await linesof(run);
  assert.deepEqual(lines.map((e) => e.turns), at.slice(0, 10).map((_, n) => n));
  assert.deepEqual(lines.map((e) => e.rows), at.slice(0, 10).map((r) => r.map(digits)));
  assert.ok(lines.slice(1).every((e) => e.turned));
  assert.equal(rowtext(nextrows(run, 9), 7), digits(1000n), 'the turn after the last line');
  // T's addition in the last turn: T at 8 plus the new first difference.
  const last = lastaddition(run);
  assert.equal(last.row, 7);
  assert.equal(last.old, digits(512n));
  assert.equal(last.above, digits(217n));
  assert.equal(last.sum, digits(729n));
  // Keys typed ahead changed the rows between: no turns claimed.
  const one = start();
  follow(one, reading(turned(at[2].map((v, k) => (k === 6 ? v + 1n : v))), 3, 'RUN'));
  assert.deepEqual((await linesof(one)).map((e) => [e.turns, e.turned]), [[0, false], [1, true], [2, true], [3, false]]);
  assert.equal(lastaddition(one), null);
  const edited = at[9].slice();
  edited[6] += 1n;
  const ahead = start();
  follow(ahead, reading(edited, 9, 'RUN'));
  assert.deepEqual((await linesof(ahead)).map((e) => [e.turns, e.turned]), [[9, false]], 'turns missed: afresh');
  // A run longer than is worth turning again starts afresh.
  const long = start();
  follow(long, reading(at[9], 100000002, 'RUN'));
  assert.equal(long.count, 1);
});

test('a run of 100,000 turns read at once: every line as turned here, few of them kept', async () => {
  const { history, follow, eachline, rowtext } = await load('differences.js');
  // Y = X^3 - 7 X^2 from X = -50, in ten's complement below 0.
  const value = (x) => x ** 3n - 7n * x * x;
  const rowsat = (x) => [0n, 0n, 0n, 0n, 6n, 6n * x - 20n, 3n * x * x - 17n * x + 8n, value(x)];
  const h = history();
  follow(h, reading(rowsat(-50n), 0, 'SET'));
  follow(h, reading(rowsat(-49n), 1, 'RUN'));
  follow(h, reading(rowsat(99950n), 100000, 'RUN'));
  assert.equal(h.count, 100001);
  let wrong = 0;
  eachline(h, 0, h.count, (i, rows) => {
    if (rowtext(rows, 7) !== digits(value(BigInt(i) - 50n)) || rowtext(rows, 6) !== digits(rowsat(BigInt(i) - 50n)[6]))
      wrong++;
  });
  assert.equal(wrong, 0);
  // Lines asked for anywhere, not from the first.
  const some = [];
  eachline(h, 54321, 54324, (i, rows) => some.push(rowtext(rows, 7)));
  assert.deepEqual(some, [54271n, 54272n, 54273n].map((x) => digits(value(x))));
  assert.ok(h.kept.length < 2000, `${h.kept.length} lines kept of ${h.count}`);
});

test('the columns worth showing', async () => {
  const { history, follow, orders } = await load('differences.js');
  const of = (...lines) => {
    const h = history();
    lines.forEach((rows, n) => follow(h, reading(rows, n, 'RUN')));
    return orders(h);
  };
  assert.deepEqual(of([0n, 0n, 0n, 0n, 0n, 0n, 0n, 7n]), [0, 1]);
  assert.deepEqual(of([0n, 0n, 0n, 6n, 0n, 0n, 0n, 7n], Array(8).fill(0n)), [0, 1, 2, 3, 4]);
  assert.deepEqual(of([5040n, 0n, 0n, 0n, 0n, 0n, 0n, 0n]), [0, 1, 2, 3, 4, 5, 6, 7]);
});

test('the news a screen reader hears, and the screen in words', async () => {
  const { news, description } = await load('news.js');
  const zero = Array(8).fill(0n);
  const at = (row, place) => ({ row, place });
  const seen = (rows, cursor, more = {}) => ({
    rows: rows.map(digits), cursor, turns: 0, set: true, log: false, bell: true, message: null, marker: -1, ...more,
  });
  const t = (v) => zero.slice(0, 7).concat(v);
  const two = (v) => [0n, 0n, 0n, 0n, 0n, v, 0n, 0n];
  const steps = [
    [seen(zero, at(7, 31)), seen(zero, at(7, 29)), 'row T, place 29.'],
    [seen(zero, at(7, 29)), seen(zero, at(5, 29)), 'row 2, place 29.'],
    [seen(zero, at(5, 29)), seen(two(100n), at(5, 30)), '1 typed, row 2 now 100, row 2, place 30.'],
    [seen(two(100n), at(5, 31)), seen(two(105n), at(5, 31)), '5 typed, row 2 now 105, row 2, place 31.'],
    [seen(two(105n), at(5, 31)), seen(two(-105n), at(5, 31)), 'row 2 negated, now -105, row 2, place 31.'],
    [seen(two(-105n), at(5, 31)), seen(zero, at(5, 31)), 'row 2 cleared, row 2, place 31.'],
    [seen(t(7n).map((v, k) => (k === 5 ? 3n : v)), at(5, 3)), seen(zero, at(7, 31)), 'all rows cleared, row T, place 31.'],
    [seen(t(7n), at(7, 31)), seen(t(7n), null, { set: false }), 'RUN mode.'],
    [seen(t(7n), null, { set: false }), seen(t(-2n), null, { set: false, turns: 1 }), 'T -2, turns 1.'],
    [seen(t(7n), null, { set: false }), seen(t(7n), null, { set: false, log: true }), 'log on.'],
    [seen(t(7n), null, { set: false }), seen(t(7n), at(7, 31)), 'SET mode, row T, place 31.'],
    [seen(zero, at(7, 31)), seen(zero, at(7, 31)), ''],
  ];
  for (const [before, now, said] of steps)
    assert.equal(news(before, now), said);
  assert.equal(news(null, seen(zero, at(7, 31))), '', 'nothing at the first wait');
  assert.equal(description(seen(two(-3n), at(5, 12))),
    'SET mode. row 7 0, row 6 0, row 5 0, row 4 0, row 3 0, row 2 -3, row 1 0, row T 0. turns 0. log off. bell on. cursor at row 2, place 12.');
});
