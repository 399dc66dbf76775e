// The method's arithmetic: the history of the engine's rows, one line per
// X, followed from readings of its screen (reading.js), and the addition
// of a turn's step with the places that carry. A module without a browser
// in it, so that node tests it alone.
//
// The engine holds backward differences: after a turn, T is the value at
// the next X and each difference the one ending there. So each line of the
// table is the engine's rows at one X, and in a turn each number becomes
// the one above it in the table (its old value) plus its right-hand
// neighbour in its own line (the next difference, already new): the
// engine's order, row 1 first, T last.
//
// A history keeps the whole run, however long, in little memory: a line
// made by a turn of the line before is not stored but turned again when it
// is asked for, from the nearest line kept at or before it: every line
// that came otherwise (the first, a hand edit, rows that are no turn of
// the line before), and one in every STRIDE of the rest. A row is kept as
// four numbers of eight digits (the top one of seven), so a turn is a few
// additions of small integers.

import { digits } from './tens.js';

/** @typedef {import('./reading.js').Seen} Seen */

const STRIDE = 64;  // at most this many turns from a kept line to any line
const LONG = 10000000;  // the most turns between two readings filled in
const BASE = 1e8;
const TOP = 1e7;  // the top number of a row holds its first seven digits

// Engine row k holds order n (0 for T, n for the n-th difference).
/** @param {number} k */
export const orderof = (k) => (k === 7 ? 0 : 7 - k);
/** @param {number} n */
export const rowof = (n) => (n === 0 ? 7 : 7 - n);

/** @param {string} a @param {string} b */
const sum = (a, b) => digits(BigInt(a) + BigInt(b));

// The places (1 to 31) out of which a carry goes left when the digits of
// above are added into those of old; place 1 among them is a carry out of
// the row, which the bell marks.
/** @param {string} old @param {string} above */
export function carries(old, above) {
  /** @type {number[]} */
  const out = [];
  let carry = 0;
  for (let p = 31; p >= 1; p--) {
    carry = Number(old[p - 1]) + Number(above[p - 1]) + carry >= 10 ? 1 : 0;
    if (carry)
      out.unshift(p);
  }
  return out;
}

// A row's 31 digits as its four numbers, into rows at row k's place.
/** @param {Int32Array} rows @param {number} k @param {string} text */
function put(rows, k, text) {
  rows[k * 4] = Number(text.slice(23));
  rows[k * 4 + 1] = Number(text.slice(15, 23));
  rows[k * 4 + 2] = Number(text.slice(7, 15));
  rows[k * 4 + 3] = Number(text.slice(0, 7));
}

// Row k's 31 digits.
/** @param {Int32Array} rows @param {number} k @returns {string} */
export function rowtext(rows, k) {
  const part = (/** @type {number} */ i, /** @type {number} */ width) => String(rows[k * 4 + i]).padStart(width, '0');
  return part(3, 7) + part(2, 8) + part(1, 8) + part(0, 8);
}

// A turn, in place: row k adds the new value of row k - 1, from row 1 on,
// modulo 10^31; gives rows.
/** @param {Int32Array} rows */
function turnrows(rows) {
  for (let k = 4; k < 32; k += 4) {
    let carry = 0;
    for (let i = 0; i < 4; i++) {
      const base = i === 3 ? TOP : BASE;
      const s = rows[k + i] + rows[k - 4 + i] + carry;
      carry = s >= base ? 1 : 0;
      rows[k + i] = carry ? s - base : s;
    }
  }
  return rows;
}

/** @param {Int32Array} a @param {Int32Array} b */
function same(a, b) {
  for (let i = 0; i < 32; i++)
    if (a[i] !== b[i])
      return false;
  return true;
}

// The highest difference that is not 0 in a line's rows (0 where none).
/** @param {Int32Array} rows */
function topof(rows) {
  for (let k = 0; k < 7; k++)
    if (rows[k * 4] || rows[k * 4 + 1] || rows[k * 4 + 2] || rows[k * 4 + 3])
      return 7 - k;
  return 0;
}

/**
 * A line kept: its place in the history, its rows, whether it came by a
 * turn of the line before, and its highest difference that is not 0.
 * @typedef {{ line: number, rows: Int32Array, turned: boolean, top: number }} Kept
 * A run of the history: the lines from first on, until the next run, their
 * counter from turns at first up by one a line; begun where the counter
 * went back. numbering is the caller's, what it numbers the run's lines by;
 * mark, where given, says why the run goes on from the one before rather
 * than starting the table afresh.
 * @typedef {{ first: number, turns: number, numbering: any, mark: string | null }} Run
 * The history: count lines, the kept ones in order, the runs in order;
 * last the latest line's rows; pending while its latest run, begun where
 * the counter went back, is yet to be kept on from the runs before it
 * (goeson) or made the whole history (afresh); version changed by every
 * change; dirty the first line that changed (or stopped being the latest)
 * since the caller last set it to Infinity, for what it shows of the lines.
 * @typedef {{ count: number, kept: Kept[], runs: Run[], last: Int32Array, pending: boolean, version: number,
 *   dirty: number }} History
 */

/** @returns {History} */
export function history() {
  return { count: 0, kept: [], runs: [], last: new Int32Array(32), pending: false, version: 0, dirty: 0 };
}

// The history changed from line i on.
/** @param {History} h @param {number} i */
function touched(h, i) {
  h.dirty = Math.min(h.dirty, Math.max(i, 0));
  h.version++;
}

// A new run, its first line's rows given: pending, after the lines there
// are (in place of the run pending, where one is); otherwise the whole
// history.
/** @param {History} h @param {number} turns @param {Int32Array} rows @param {boolean} pending */
function begin(h, turns, rows, pending) {
  const from = !pending ? 0 : h.pending ? h.runs[h.runs.length - 1].first : h.count;
  h.kept = h.kept.filter((k) => k.line < from);
  h.runs = h.runs.filter((run) => run.first < from);
  h.count = from;
  h.runs.push({ first: from, turns, numbering: null, mark: null });
  keep(h, rows);
  h.pending = pending;
  touched(h, from);
}

// A new line with rows that came by no turn, kept.
/** @param {History} h @param {Int32Array} rows */
function keep(h, rows) {
  h.kept.push({ line: h.count, rows: rows.slice(), turned: false, top: topof(rows) });
  h.last = rows.slice();
  h.count++;
}

// The latest line's rows replaced (a hand edit): a line kept, no turn.
/** @param {History} h @param {Int32Array} rows */
function replace(h, rows) {
  const kept = h.kept[h.kept.length - 1];
  if (kept && kept.line === h.count - 1)
    h.kept.pop();
  h.count--;
  keep(h, rows);
}

// The history after a reading of the screen; true where it changed. In RUN
// mode the rows change only by turns, whose ends the counter marks, so a
// reading with the counter unchanged is the middle of a turn (the marker
// beside a row, or the turn's rows before the counter moves) and leaves
// the history as it is; otherwise it is a hand edit (in SET mode, or keyed
// just before F5 with no wait between), which takes the latest line's
// place. With the counter moved on by n, the n turns of the
// latest line give the lines between, where they end in the rows read;
// where they do not, the rows were changed between (keys typed ahead), and
// the line read is no turn, or, after more than one turn, starts the
// history afresh, as a counter moved on by more than LONG does. A counter
// set back (F1) begins a run, pending: the caller keeps it on from the
// runs before or makes it the whole history.
/** @param {History} h @param {Seen} seen @returns {boolean} */
export function follow(h, seen) {
  if (seen.turns === null || seen.rows.includes(null))
    return false;
  const rows = new Int32Array(32);
  seen.rows.forEach((text, k) => { put(rows, k, /** @type {string} */ (text)); });
  const start = h.count;
  const n = h.count ? seen.turns - turnsat(h, h.count - 1) : -1;
  if (n === 0) {
    if (same(rows, h.last) || (!seen.set && (seen.marker >= 0 || same(rows, turnrows(h.last.slice())))))
      return false;
    replace(h, rows);
  } else if (n < 0 || n > LONG) {
    begin(h, seen.turns, rows, n < 0 && h.count > 0);
  } else {
    const turned = h.last.slice();
    /** @type {Kept[]} */
    const strides = [];
    for (let line = h.count; line < h.count + n; line++) {
      turnrows(turned);
      if (line % STRIDE === 0)
        strides.push({ line, rows: turned.slice(), turned: true, top: topof(turned) });
    }
    if (same(turned, rows)) {
      h.kept.push(...strides);
      h.count += n;
      h.last = rows;
    } else if (n === 1) {
      keep(h, rows);
    } else {
      begin(h, seen.turns, rows, false);
    }
  }
  touched(h, start - 1);
  return true;
}

// The last of a list in order of where it begins (begin) that begins at
// or before line i, found by halving; the first where none does.
/** @template T @param {T[]} list @param {number} i @param {(item: T) => number} begin */
function lastfrom(list, i, begin) {
  let lo = 0, hi = list.length - 1;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (begin(list[mid]) <= i)
      lo = mid;
    else
      hi = mid - 1;
  }
  return list[lo];
}

// The run that line i is in.
/** @param {History} h @param {number} i */
export function runat(h, i) {
  return lastfrom(h.runs, i, (run) => run.first);
}

// The turn counter at line i.
/** @param {History} h @param {number} i */
export function turnsat(h, i) {
  const run = runat(h, i);
  return run.turns + i - run.first;
}

// The kept line at or before line i.
/** @param {History} h @param {number} i */
function keptat(h, i) {
  return lastfrom(h.kept, i, (kept) => kept.line);
}

// Each line's rows from line from to before line to, in order, handed to
// each(i, rows, turned), turned where it came by a turn of the line
// before; rows are the history's own and change after each call.
/** @param {History} h @param {number} from @param {number} to @param {(i: number, rows: Int32Array, turned: boolean) => void} each */
export function eachline(h, from, to, each) {
  if (from >= to)
    return;
  let k = h.kept.indexOf(keptat(h, from));
  const rows = h.kept[k].rows.slice();
  for (let line = h.kept[k].line; line < to; line++) {
    let turned = true;
    if (k < h.kept.length && h.kept[k].line === line) {
      rows.set(h.kept[k].rows);
      turned = h.kept[k].turned;
      k++;
    } else {
      turnrows(rows);
    }
    if (line >= from)
      each(line, rows, turned);
  }
}

// Line i's rows, a copy.
/** @param {History} h @param {number} i */
export function rowsat(h, i) {
  /** @type {Int32Array} */
  let rows = h.last;
  eachline(h, i, i + 1, (_, r) => { rows = r.slice(); });
  return rows;
}

// The rows of line i turned once: what the engine would have made next.
/** @param {History} h @param {number} i */
export function nextrows(h, i) {
  const rows = rowsat(h, i);
  turnrows(rows);
  return rows;
}

// The latest run kept on from the runs before it, mark saying why.
/** @param {History} h @param {string} mark */
export function goeson(h, mark) {
  const run = h.runs[h.runs.length - 1];
  run.mark = mark;
  h.pending = false;
  touched(h, run.first);
}

// The latest run made the whole history.
/** @param {History} h */
export function afresh(h) {
  const run = h.runs[h.runs.length - 1];
  const lines = h.count - run.first;
  const kept = h.kept.filter((k) => k.line >= run.first);
  for (const k of kept)
    k.line -= run.first;
  Object.assign(h, { count: lines, kept, runs: [Object.assign(run, { first: 0, mark: null })], pending: false });
  touched(h, 0);
}

// Row k's addition: its old value and the new value of row k - 1 above.
/** @typedef {{ row: number, old: string, above: string, sum: string, carries: number[] }} Addition */
/** @param {number} k @param {string} old @param {string} above @returns {Addition} */
function addition(k, old, above) {
  return { row: k, old, above, sum: sum(old, above), carries: carries(old, above) };
}

// The addition that the turn's marker stands beside, from a reading: row
// k adds row k - 1, whose new value shows already, into its own old value,
// which shows until the engine draws its sum.
/** @param {Seen} seen */
export function stepof(seen) {
  const k = seen.marker;
  const old = k < 1 ? null : seen.rows[k], above = k < 1 ? null : seen.rows[k - 1];
  return old && above ? addition(k, old, above) : null;
}

// Whether line i came by a turn of the line before.
/** @param {History} h @param {number} i */
export function turnedat(h, i) {
  const kept = keptat(h, i);
  return kept.line !== i || kept.turned;
}

// The last addition of the history's latest turn, T's, or null where the
// latest line came by no turn.
/** @param {History} h */
export function lastaddition(h) {
  const i = h.count - 1;
  if (i < 1 || !turnedat(h, i))
    return null;
  return addition(7, rowtext(rowsat(h, i - 1), 7), rowtext(h.last, 6));
}

// The columns worth showing: T and the differences up to the highest one
// that is not 0 anywhere in the history, at least the first. A line made
// by turns has the highest difference of the line it was turned from.
/** @param {History} h */
export function orders(h) {
  let top = 1;
  for (const kept of h.kept)
    top = Math.max(top, kept.top);
  return Array.from({ length: top + 1 }, (_, n) => n);
}
