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

test('the history of the rows through turns, a turn\'s middle, edits and a cleared engine', async () => {
  const { follow: whole, stepof } = await load('differences.js');
  const follow = (h, seen) => whole(h, seen, 6);  // the latest six kept
  // Y = X^2 - 3 from X = 0: d2 = 2, d1 = -1, T = -3.
  let rows = [0n, 0n, 0n, 0n, 0n, 2n, -1n, -3n];
  let h = follow([], reading(rows, 0, 'SET'));
  assert.equal(h.length, 1);
  assert.equal(follow(h, reading(rows, 0, 'RUN')), h, 'F5 in SET mode only changes the mode');
  for (let n = 1; n <= 8; n++) {
    const next = turned(rows);
    // The middle of the turn: rows 1 to 6 new, T still old, the marker on T.
    const middle = next.slice(0, 7).concat(rows[7]);
    const step = stepof(reading(middle, n - 1, 'RUN', 7));
    assert.equal(step.row, 7);
    assert.equal(step.sum, digits(next[7]), 'the sum the marker stands beside');
    assert.equal(follow(h, reading(middle, n - 1, 'RUN', 7)), h, 'a turn\'s middle adds nothing');
    assert.equal(follow(h, reading(next, n - 1, 'RUN')), h, 'nor its end before the counter moves');
    h = follow(h, reading(next, n, 'RUN'));
    rows = next;
    const last = h[h.length - 1];
    assert.equal(last.turns, n);
    assert.equal(last.turned, true);
    assert.equal(last.rows[7], digits(BigInt(n * n - 3)), 'T is Y at X = n');
  }
  assert.equal(h.length, 6, 'the latest lines kept');
  assert.deepEqual(h.map((e) => e.turns), [3, 4, 5, 6, 7, 8]);
  // A hand edit in SET mode takes the latest line's place, not a turn's.
  const edited = rows.slice();
  edited[6] = 5n;
  const afteredit = follow(h, reading(edited, 8, 'SET'));
  assert.equal(afteredit.length, 6);
  assert.equal(afteredit[5].rows[6], digits(5n));
  assert.equal(afteredit[5].turned, false);
  assert.equal(afteredit[4], h[4]);
  // The turn after the edit adds 5, not -1 + 2.
  const again = follow(afteredit, reading(turned(edited), 9, 'RUN'));
  assert.equal(again[5].turned, true);
  assert.equal(again[5].rows[6], digits(7n));
  // Rows changed other than by a turn are no turn; F1 starts afresh.
  assert.equal(follow(again, reading(edited, 10, 'RUN'))[5].turned, false);
  assert.equal(follow(again, reading(Array(8).fill(0n), 0, 'SET')).length, 1);
  assert.equal(follow(again, reading(edited, 12, 'RUN')).length, 1, 'turns missed: afresh');
  assert.equal(follow(again, { rows: Array(8).fill(null), turns: null, set: true, marker: -1 }), again,
    'no rows on the screen: nothing read');
});

test('turns between two readings: filled in where the rows read are those turns, afresh where not', async () => {
  const { follow: whole, lastaddition, KEEP } = await load('differences.js');
  const follow = (h, seen) => whole(h, seen, 6);  // the latest six kept
  // Y = X^3 from X = 0, read at turn 2 and next after a run of 7 turns.
  let rows = [0n, 0n, 0n, 0n, 6n, -6n, 1n, 0n];
  const at = [];
  for (let n = 0; n <= 40; n++) {
    at.push(rows);
    rows = turned(rows);
  }
  const h = follow(follow([], reading(at[0], 0, 'SET')), reading(at[2], 2, 'RUN'));
  const run = follow(h, reading(at[9], 9, 'RUN'));
  assert.deepEqual(run.map((e) => e.turns), [4, 5, 6, 7, 8, 9]);
  assert.deepEqual(run.map((e) => e.rows), at.slice(4, 10).map((r) => r.map(digits)));
  assert.ok(run.every((e) => e.turned));
  assert.deepEqual(follow(h, reading(at[4], 4, 'RUN')).map((e) => e.turns), [0, 1, 2, 3, 4], 'two turns: both lines');
  // T's addition in the last turn: T at 8 plus the new first difference.
  const last = lastaddition(run);
  assert.equal(last.row, 7);
  assert.equal(last.old, digits(512n));
  assert.equal(last.above, digits(217n));
  assert.equal(last.sum, digits(729n));
  // Keys typed ahead changed the rows between: no turns claimed.
  const edited = at[9].slice();
  edited[6] += 1n;
  const one = follow(h, reading(turned(at[2].map((v, k) => (k === 6 ? v + 1n : v))), 3, 'RUN'));
  assert.deepEqual(one.map((e) => [e.turns, e.turned]), [[0, false], [1, true], [2, true], [3, false]]);
  assert.equal(lastaddition(one), null);
  assert.deepEqual(follow(h, reading(edited, 9, 'RUN')).map((e) => [e.turns, e.turned]), [[9, false]]);
  // A run longer than is worth turning again starts afresh.
  assert.equal(follow(h, reading(at[9], 100002, 'RUN')).length, 1);
  // As the page keeps it: the whole run from its first X, up to KEEP lines.
  let all = whole([], reading(at[0], 0, 'SET'));
  for (let n = 1; n <= 40; n++)
    all = whole(all, reading(at[n], n, 'RUN'));
  assert.deepEqual(all.map((e) => e.turns), at.map((_, n) => n));
  assert.ok(KEEP >= 100);
  assert.equal(whole(all, reading(at[40], 40 + 1200, 'RUN'), 5).length, 1, 'turns missed: afresh');
});

test('the columns worth showing', async () => {
  const { orders } = await load('differences.js');
  const entry = (rows) => ({ rows: rows.map(digits) });
  assert.deepEqual(orders([entry([0n, 0n, 0n, 0n, 0n, 0n, 0n, 7n])]), [0, 1]);
  assert.deepEqual(orders([entry([0n, 0n, 0n, 6n, 0n, 0n, 0n, 7n]), entry(Array(8).fill(0n))]), [0, 1, 2, 3, 4]);
  assert.deepEqual(orders([entry([5040n, 0n, 0n, 0n, 0n, 0n, 0n, 0n])]), [0, 1, 2, 3, 4, 5, 6, 7]);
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
