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

import { digits, turn } from './tens.js';

export const KEEP = 1000;  // the lines of the table kept, from the run's first, the latest last
const LONG = 10000;  // the most turns between two readings filled in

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

// The rows after n turns of rows, as the engine turns (row k adds the new
// value of row k - 1), each turn's rows handed to each(turn, rows).
/** @param {string[]} rows @param {number} n @param {(turn: number, rows: bigint[]) => void} each */
function turnrows(rows, n, each) {
  const values = rows.map(BigInt);
  for (let i = 1; i <= n; i++) {
    turn(values);
    each(i, values);
  }
}

// The history of the engine's rows, one entry per turn counted, after one
// reading of the screen: { turns, rows, turned }, turned where the entry
// came from the one before by a turn. In RUN mode the rows change only by
// turns, whose ends the counter marks, so a reading with the counter
// unchanged is the middle of a turn and leaves the history as it is; in
// SET mode it is a hand edit, which takes the place of the entry. With
// the counter moved on by n, the n turns of the last entry's rows give the
// entries between, where they end in the rows read; where they do not, the
// rows were changed between (keys typed ahead), and the entry read is no
// turn, or, after more than one turn, starts afresh. So does a counter set
// back (F1), or moved on by more than LONG. At most keep entries are kept,
// the latest.
/**
 * @typedef {import('./reading.js').Seen} Seen
 * @typedef {{ turns: number, rows: string[], turned: boolean, top?: number }} Entry
 * @param {Entry[]} history @param {Seen} seen @param {number} [keep] @returns {Entry[]}
 */
export function follow(history, seen, keep = KEEP) {
  if (seen.turns === null || seen.rows.includes(null))
    return history;
  const last = history[history.length - 1];
  const entry = { turns: seen.turns, rows: /** @type {string[]} */ (seen.rows.slice()), turned: false };
  const n = last ? seen.turns - last.turns : -1;
  if (n < 0 || n > LONG)
    return [entry];
  if (n === 0) {
    if (!seen.set || String(seen.rows) === String(last.rows))
      return history;
    return history.slice(0, -1).concat(entry);
  }
  /** @type {Entry[]} */
  const made = [];
  turnrows(last.rows, n, (i, values) => {
    if (n - i < keep)
      made.push({ turns: last.turns + i, rows: values.map(digits), turned: true });
  });
  if (String(made[made.length - 1].rows) === String(entry.rows))
    return history.concat(made).slice(-keep);
  return n === 1 ? history.concat(entry).slice(-keep) : [entry];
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

// The last addition of the history's latest turn, T's, or null where the
// latest entry came by no turn.
/** @param {Entry[]} history */
export function lastaddition(history) {
  const latest = history[history.length - 1];
  if (!latest || !latest.turned)
    return null;
  return addition(7, history[history.length - 2].rows[7], latest.rows[6]);
}

// The highest difference that is not 0 in an entry, found once an entry.
/** @param {Entry} entry @returns {number} */
function topof(entry) {
  if (entry.top === undefined) {
    entry.top = 0;
    let top = 0;
    entry.rows.forEach((text, k) => {
      if (k < 7 && !/^0*$/.test(text))
        top = Math.max(top, orderof(k));
    });
    entry.top = top;
  }
  return entry.top;
}

// The columns worth showing: T and the differences up to the highest one
// that is not 0 anywhere in the history, at least the first.
/** @param {Entry[]} history */
export function orders(history) {
  let top = 1;
  for (const entry of history)
    top = Math.max(top, topof(entry));
  return Array.from({ length: top + 1 }, (_, n) => n);
}
