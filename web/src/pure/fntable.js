// Tables of functions in fixed point, as a table-maker sets an engine for
// them: the function's values at X, X - h, ..., X - n h, in units of
// 10^-(d + g) (d the decimals shown, g guard digits below them), exact in
// every digit (decimal.js, never doubles), and their backward differences,
// which turned on the engine step T through a polynomial of order n close
// to the function. The page runs the engine's own integer additions ahead
// of it in BigInt (ahead), so it knows, before the engine gets there, the
// first line whose value, rounded to d decimals, is not the function's.
//
// Rounding is to nearest, ties away from zero, everywhere.

import Decimal from 'decimal.js';
import { row, signed, turn } from './tens.js';

const LEASTGUARD = 2;          // digits kept below the shown decimals, at least
const MOSTGUARD = 10;          // and at most
export const MOSTLINES = 100000;

// Whether the page has decimal.js (a build without npm has not).
export const available = !!Decimal;

const EXTRA = 10;              // significant digits beyond those kept

// The functions a table can be made of, by the name the form gives, in
// the order its list offers them: each as the table's heading writes it
// at X (written) and as the form's list offers it (offered, index.html's
// #fn-name), where it is undefined (positive: at 0 and below; nozero: at
// 0; poles: at the odd multiples of 90), and its value (of) at X in
// decimal.js's class D of a precision, X in radians where the function
// takes degrees.
/**
 * @typedef {{ written: string, offered: string, of: (D: Decimal.Constructor, X: Decimal) => Decimal,
 *   degrees?: boolean, positive?: boolean, nozero?: boolean, poles?: boolean }} Fn
 * @type {Record<string, Fn>}
 */
export const FUNCTIONS = {
  log10: { written: 'log10 X', offered: 'log10 X', of: (D, X) => D.log10(X), positive: true },
  ln: { written: 'ln X', offered: 'ln X', of: (D, X) => D.ln(X), positive: true },
  sqrt: { written: 'sqrt X', offered: 'sqrt X', of: (D, X) => D.sqrt(X), positive: true },
  recip: { written: '1/X', offered: '1/X', of: (D, X) => new D(1).div(X), nozero: true },
  exp: { written: 'e^X', offered: 'e^X', of: (D, X) => D.exp(X) },
  sin: { written: 'sin X°', offered: 'sin X, X in degrees', of: (D, X) => D.sin(X), degrees: true },
  cos: { written: 'cos X°', offered: 'cos X, X in degrees', of: (D, X) => D.cos(X), degrees: true },
  tan: { written: 'tan X°', offered: 'tan X, X in degrees', of: (D, X) => D.tan(X), degrees: true, poles: true },
};

// The form's fields as text: { name, from, step, decimals, order, lines,
// reset }. Gives { errors } where any is wrong, each beside its field
// (fn-from, fn-step, ...), or the table as asked for.
/**
 * @typedef {{ name: string, from: string, step: string, decimals: string, order: string, lines: string,
 *   reset: boolean }} Fields
 * @typedef {{ decimals: number, guard: number }} Fixed
 * @typedef {Fixed & { name: string, from: Decimal, step: Decimal, order: number, lines: number, reset: boolean,
 *   whole: number, precision: number, values?: Map<number, bigint> | null, fields?: Fields }} Table
 * @param {Fields} fields @returns {{ table: Table, errors?: undefined } | { errors: Record<string, string>, table?: undefined }}
 */
export function readform(fields) {
  /** @type {Record<string, string>} */
  const errors = {};
  const decimal = (/** @type {string} */ id, /** @type {string} */ text) => {
    const t = String(text).trim();
    if (!/^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)$/.test(t)) {
      errors[id] = `"${text}" is not a number: give a decimal such as 1000 or 0.5.`;
      return null;
    }
    return new Decimal(t);
  };
  /** @type {(id: string, text: string, low: number, high: number, what: string) => number | null} */
  const whole = (id, text, low, high, what) => {
    const t = String(text).trim();
    const n = Number(t);
    if (!/^[0-9]+$/.test(t) || n < low || n > high) {
      errors[id] = `Give ${what}, a whole number from ${low} to ${high.toLocaleString('en')}.`;
      return null;
    }
    return n;
  };
  if (!Object.hasOwn(FUNCTIONS, fields.name))
    errors['fn-name'] = 'Choose one of the functions.';
  const from = decimal('fn-from', fields.from);
  const step = decimal('fn-step', fields.step);
  if (step && step.lte(0))
    errors['fn-step'] = 'The step h must be above 0.';
  const decimals = whole('fn-decimals', fields.decimals, 1, 15, 'the decimals');
  const order = whole('fn-order', fields.order, 2, 7, 'the order of differences');
  const lines = whole('fn-lines', fields.lines, 1, MOSTLINES, 'the number of lines');
  if (Object.keys(errors).length || !from || !step || decimals === null || order === null || lines === null)
    return { errors };
  const table = { name: fields.name, from, step, decimals, order, lines, reset: !!fields.reset, whole: 1, guard: 0,
    precision: 0 };
  const undefinedat = domain(table);
  if (undefinedat) {
    errors['fn-from'] = undefinedat;
    return { errors };
  }
  return fit(table);
}

// X of line k of the table: X0 + k h, exactly.
/** @param {Table} table @param {number} k */
export function xat(table, k) {
  return table.from.plus(table.step.times(k));
}

// Why the function is undefined somewhere from X0 - n h (the first point its
// settings use) to the last line's X, or null where it is defined there.
/** @param {Table} table */
function domain(table) {
  const low = xat(table, -table.order);
  const high = xat(table, table.lines - 1);
  const range = `from X = ${low} to ${high}`;
  const f = FUNCTIONS[table.name];
  if (f.positive && low.lte(0))
    return `${f.written.replace(' X', '')} of 0 or less is undefined, and the table would need it ${range} (its settings use X0 - ${table.order} h).`;
  if (f.nozero && low.lte(0) && high.gte(0))
    return `${f.written} is undefined at X = 0, which lies in the table's range ${range}.`;
  if (f.poles) {
    // The first odd multiple of 90 at or above low.
    const pole = low.minus(90).div(180).ceil().times(180).plus(90);
    if (pole.lte(high))
      return `${f.written} is undefined at X = ${pole}, which lies in the table's range ${range}.`;
  }
  return null;
}

// decimal.js at a precision, rounding ties away from zero, one per precision.
const contexts = new Map();
/** @param {number} precision @returns {Decimal.Constructor} */
function context(precision) {
  if (!contexts.has(precision))
    contexts.set(precision, Decimal.clone({ precision, rounding: Decimal.ROUND_HALF_UP }));
  return contexts.get(precision);
}

// The value of the function at X as a Decimal of the given precision.
/** @param {string} name @param {Decimal} x @param {number} precision */
function value(name, x, precision) {
  const D = context(precision);
  const f = FUNCTIONS[name];
  if (!f.degrees)
    return f.of(D, new D(x));
  // Degrees taken modulo 360 exactly first, so that a large X keeps every
  // digit of its angle.
  const Dp = context(precision + 5);
  const angle = new Dp(x).mod(360).times(Dp.acos(-1)).div(180);
  return new D(f.of(Dp, angle));
}

// round(f(x) x 10^places), as a BigInt.
/** @param {Table} table @param {Decimal} x @param {number} places */
function scaled(table, x, places) {
  const v = value(table.name, x, table.precision + places - table.decimals);
  return BigInt(v.times(new Decimal(10).pow(places)).toDecimalPlaces(0, Decimal.ROUND_HALF_UP).toFixed(0));
}

// f(X) rounded to d decimals, in units of 10^-d: what a checked line shows.
// Each line's is computed once, for the run ahead, and kept a while for
// the line's check when the engine logs it.
const KEPTVALUES = 4096;
/** @param {Table} table @param {number} k @returns {bigint} */
export function expected(table, k) {
  table.values ??= new Map();
  let v = table.values.get(k);
  if (v === undefined) {
    v = scaled(table, xat(table, k), table.decimals);
    table.values.set(k, v);
    if (table.values.size > KEPTVALUES)
      table.values.delete(table.values.keys().next().value);
  }
  return v;
}

// The settings for the line k of the table: d[1..n], the backward
// differences of F(j) = round(f(X - j h) x 10^(d+g)), j = 0..n, and t = F(0),
// X being line k's.
/** @param {Table} table @param {number} k @returns {{ t: bigint, d: bigint[] }} */
export function settingsat(table, k) {
  const places = table.decimals + table.guard;
  const column = [];
  for (let j = table.order; j >= 0; j--)
    column.push(scaled(table, xat(table, k - j), places));
  const n = table.order;
  // Where F(0) falls exactly on a half of the last shown decimal, rounding
  // it again to d decimals could go the other way than f(X) itself does:
  // F(0) then moves one unit, of 10^-(d+g), towards f(X), so that the run's
  // first line is right.
  const want = expected(table, k) * 10n ** BigInt(table.guard);
  if (roundoff(column[n], table.guard) * 10n ** BigInt(table.guard) !== want)
    column[n] += column[n] > want ? -1n : 1n;
  const t = column[n];
  const d = [];
  for (let m = 1; m <= n; m++) {
    for (let i = n; i >= m; i--)
      column[i] -= column[i - 1];
    d[m] = column[n];
  }
  return { d, t };
}

// The digits a row needs for v in ten's complement: as many as the
// magnitude has, one more where 31 of them would read as the other sign.
/** @param {bigint} v */
function digitsfor(v) {
  const size = v < 0n ? -v : v;
  const n = size.toString().length;
  return size * 2n >= 10n ** BigInt(n) ? n + 1 : n;
}

// The digits the settings need at the first and the last line, with g
// guard digits.
/** @param {Table} table @param {number} g */
function needed(table, g) {
  const at = { ...table, guard: g, precision: table.whole + table.decimals + g + EXTRA, values: null };
  let need = 0;
  for (const k of [0, table.lines - 1]) {
    const s = settingsat(at, k);
    need = Math.max(need, ...[s.t, ...s.d.slice(1)].map(digitsfor));
  }
  return need;
}

// The table asked for, with its guard digits and the precision its values take, or
// { errors } where its settings, at the first or the last line, would not
// fit in 31 digits. The guard digits are as many as fit with a digit to
// spare, from LEASTGUARD to MOSTGUARD: each of them makes the rounding of
// the settings, which the differences of order n magnify up to 2^n times,
// ten times smaller, and the runs between re-sets longer.
/** @param {Table} table @returns {{ table: Table } | { errors: Record<string, string> }} */
function fit(table) {
  // The values' integer digits at the ends of the range (each function here
  // is monotonic or bounded on a range where it is defined).
  table.whole = 1;
  for (const k of [-table.order, table.lines - 1]) {
    const v = value(table.name, xat(table, k), 20);
    if (!v.isZero())
      table.whole = Math.max(table.whole, v.abs().e + 1);
  }
  const need = table.whole + table.decimals + LEASTGUARD > 40 ? table.whole + table.decimals + LEASTGUARD
    : needed(table, LEASTGUARD);
  if (need > 31)
    return { errors: { 'fn-decimals': `These settings need ${need} digits; the engine's rows hold 31. Ask for fewer decimals or a shorter range.` } };
  table.guard = Math.min(MOSTGUARD, LEASTGUARD + 30 - need);
  if (table.guard < LEASTGUARD || needed(table, table.guard) > 31)
    table.guard = LEASTGUARD;
  table.precision = table.whole + table.decimals + table.guard + EXTRA;
  return { table };
}

// Rounds v / 10^places to nearest, ties away from zero.
/** @param {bigint} v @param {number} places */
export function roundoff(v, places) {
  const unit = 10n ** BigInt(places);
  const size = v < 0n ? -v : v;
  const q = (size * 2n + unit) / (unit * 2n);
  return v < 0n ? -q : q;
}

// A row's 31 digits, read as the engine's T, shown to d decimals: in units
// of 10^-d.
/** @param {Fixed} table @param {string} digits */
export function shown(table, digits) {
  return roundoff(signed(BigInt(digits)), table.guard);
}

// units of 10^-d as a decimal with d places.
/** @param {{ decimals: number }} table @param {bigint} units */
export function format(table, units) {
  const sign = units < 0n ? '-' : '';
  const text = (units < 0n ? -units : units).toString().padStart(table.decimals + 1, '0');
  return `${sign}${text.slice(0, -table.decimals)}.${text.slice(-table.decimals)}`;
}

// The engine's rows for settings, row 0 the 7th difference ... row 7 T.
/** @param {{ t: bigint, d: bigint[] }} settings @param {number} order */
export function rowsof(settings, order) {
  const rows = [0n, 0n, 0n, 0n, 0n, 0n, 0n, 0n];
  for (let m = 1; m <= order; m++)
    rows[7 - m] = row(settings.d[m]);
  rows[7] = row(settings.t);
  return rows;
}

// The table's text for its heading: the function, the range, the decimals.
/** @param {Table} table */
export function heading(table) {
  return `${FUNCTIONS[table.name].written} from X = ${table.from} to ${xat(table, table.lines - 1)} step ${table.step},` +
    ` ${table.decimals} decimals (order ${table.order}, ${table.guard} guard digits)`;
}

// A check of the line k: { ok, off } where off is the engine's shown value
// less the function's, in units of the last decimal.
/** @param {Table} table @param {string} digits @param {number} k */
export function check(table, digits, k) {
  const off = shown(table, digits) - expected(table, k);
  return { ok: off === 0n, off };
}

// The engine's run from the settings of line k, made ahead of it: next()
// turns the rows once and tells whether the line it makes, the next one,
// shows the function's value.
/** @param {Table} table @param {number} k @param {{ t: bigint, d: bigint[] }} settings */
export function ahead(table, k, settings) {
  const rows = rowsof(settings, table.order);
  let at = k;
  return {
    next() {
      turn(rows);
      at++;
      return roundoff(signed(rows[7]), table.guard) === expected(table, at);
    },
  };
}

// The table as the page keys it, step by step, each made ahead of the
// engine: { set: k, settings } keys in the settings of line k (the first
// line, and each re-set), { turn: k } turns the engine to line k. Re-setting,
// a run ends just before the first line that would be off; without, one run
// makes every line. A table that goes on after a stop starts at line from.
/** @param {Table} table @param {number} [from] */
export function* plan(table, from = 0) {
  for (let k = from; k < table.lines;) {
    const settings = settingsat(table, k);
    yield { set: k, settings };
    const run = ahead(table, k, settings);
    let n = 1;
    while (k + n < table.lines && (run.next() || !table.reset))
      yield { turn: k + n++ };
    k += n;
  }
}
