// Tables of functions in fixed point, as a table-maker sets an engine for
// them: the function's values at X, X - h, ..., X - n h, in units of
// 10^-(d + g) (d the decimals shown, g guard digits below them), exact in
// every digit (decimal.js), and their backward differences,
// which turned on the engine step T through a polynomial of order n close
// to the function. The page runs the engine's own integer additions ahead
// of it in BigInt (ahead), so it knows, before the engine gets there, the
// first line whose value, rounded to d decimals, is not the function's.
//
// Rounding is to nearest, halves away from zero (0.125 to 2 decimals is
// 0.13, -0.125 is -0.13), everywhere. Each value shown is the function's
// true value so rounded: it is computed with digits to spare and, where it
// lies so near a half unit that those could decide it, again with more.
// A value shown is first tried in doubles, and taken from them only where
// their error, bounded with a wide margin, cannot reach a half unit.
// The arguments are exact: X0 + k h keeps every figure typed.

import Decimal from 'decimal.js';
import { row, signed, turn } from './tens.js';

const LEASTGUARD = 2;          // digits kept below the shown decimals, at least
const MOSTGUARD = 10;          // and at most
export const MOSTLINES = 100000;

// Whether the page has decimal.js (a build without npm has not).
export const available = !!Decimal;

const EXTRA = 10;              // significant digits beyond those kept
const MOSTMORE = 60;           // digits added, at most, to decide a value near a half
const MOSTTYPED = 400;         // characters of a number field, at most

// Arguments in exact arithmetic: sums, products and whole quotients of
// decimals as long as they come, never rounded.
// (Never a quotient with a remainder: that would run to 10^9 digits.)
const Exact = /** @type {Decimal.Constructor} */ (available ? Decimal.clone({ precision: 1e9, rounding: Decimal.ROUND_HALF_UP }) : null);

// 10^n, exactly.
/** @param {number} n */
function tenpow(n) {
  return new Exact(`1e${n}`);
}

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
// (fn-from, fn-step, ...), or { table, notes }: the table as asked for,
// and notes beside the fields on what it will show (a step too small for
// the decimals).
/**
 * @typedef {{ name: string, from: string, step: string, decimals: string, order: string, lines: string,
 *   reset: boolean }} Fields
 * @typedef {{ decimals: number, guard: number }} Fixed
 * @typedef {Fixed & { name: string, from: Decimal, step: Decimal, order: number, lines: number, reset: boolean,
 *   places: number, whole: number, precision: number, values?: Map<number, bigint> | null, fields?: Fields,
 *   id: string }} Table
 * @typedef {Record<string, string>} Messages
 * @typedef {Fixed & { id: string, head: string, written: string, step: string, order: number, precision: number,
 *   run: 'set' | 'reset' | 'hand' | 'resumed' }} Made
 * @typedef {{ shown: bigint, want: bigint }} Why
 * @param {Fields} fields
 * @returns {{ table: Table, notes?: Messages, errors?: undefined } | { errors: Messages, table?: undefined, notes?: undefined }}
 */
export function readform(fields) {
  /** @type {Record<string, string>} */
  const errors = {};
  const decimal = (/** @type {string} */ id, /** @type {string} */ text) => {
    const t = String(text).trim();
    if (t.length > MOSTTYPED) {
      errors[id] = `A number of at most ${MOSTTYPED} characters, please.`;
      return null;
    }
    if (!/^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)$/.test(t)) {
      errors[id] = `"${text}" is not a number: give a decimal such as 1000 or 0.5.`;
      return null;
    }
    return new Exact(t);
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
  const table = {
    name: fields.name, from, step, decimals, order, lines, reset: !!fields.reset,
    places: Math.max(typedplaces(fields.from), typedplaces(fields.step)), whole: 1, guard: 0, precision: 0,
    id: '',  // the page's name for the table, once it makes it
  };
  const undefinedat = domain(table) || toolarge(table);
  if (undefinedat) {
    errors['fn-from'] = undefinedat;
    return { errors };
  }
  const made = fit(table);
  return made.table ? { table: made.table, notes: notes(made.table) } : made;
}

// The decimals of a number as typed, its trailing zeros counted.
/** @param {string} text */
function typedplaces(text) {
  const t = String(text).trim();
  const point = t.indexOf('.');
  return point < 0 ? 0 : t.length - point - 1;
}

// X of line k of the table: X0 + k h, exactly.
/** @param {Table} table @param {number} k */
export function xat(table, k) {
  return table.from.plus(table.step.times(k));
}

// X of line k as the table shows it: to as many decimals as X0 and h are
// typed with, trailing zeros kept, so that the points line up down the
// page.
/** @param {Table} table @param {number} k */
export function xtext(table, k) {
  return xat(table, k).toFixed(table.places);
}

// Why the function is undefined somewhere from X0 - n h (the first point its
// settings use) to the last line's X, or null where it is defined there.
/** @param {Table} table */
function domain(table) {
  const low = xat(table, -table.order);
  const high = xat(table, table.lines - 1);
  const range = `from X = ${low.toFixed()} to ${high.toFixed()}`;
  const f = FUNCTIONS[table.name];
  if (f.positive && low.lte(0))
    return `${f.written.replace(' X', '')} of 0 or less is undefined, and the table would need it ${range} (its settings use X0 - ${table.order} h).`;
  if (f.nozero && low.lte(0) && high.gte(0))
    return `${f.written} is undefined at X = 0, which lies in the table's range ${range}.`;
  if (f.poles) {
    // The first odd multiple of 90 at or above low.
    const past = low.minus(90);
    let turns = past.divToInt(180);
    if (turns.times(180).lt(past))
      turns = turns.plus(1);
    const pole = turns.times(180).plus(90);
    if (pole.lte(high))
      return `${f.written} is undefined at X = ${pole.toFixed()}, which lies in the table's range ${range}.`;
  }
  return null;
}

// Why e^X is too large for the engine somewhere in the table, or null: its
// figures before the point, X log10 e, are counted before any value is
// computed, for a value beyond any precision has no figures to count.
/** @param {Table} table */
function toolarge(table) {
  if (table.name !== 'exp')
    return null;
  const high = xat(table, table.lines - 1);
  const D = context(30);
  const whole = new D(high).div(D.ln(10)).floor().plus(1);
  if (whole.plus(table.decimals + LEASTGUARD).lte(31))
    return null;
  const x = high.toFixed();
  return `e^X at X = ${x.length > 40 ? roughly(high) : x} has ${roughly(whole)} figures before the point, ` +
    `and the engine's rows hold 31 digits with the ${table.decimals} decimals and ${LEASTGUARD} guard digits: ask for a lower X.`;
}

// A number for a message: in full below 10^15, past it as "about 4.34 ×
// 10^299", for its figures beyond the first are not known or not read.
/** @param {Decimal} v */
function roughly(v) {
  if (v.abs().lt(1e15))
    return v.toFixed();
  const [figures, power] = v.toExponential(2).split('e');
  return `about ${figures} × 10^${Number(power)}`;
}

/** @param {number} n */
function ordinal(n) {
  const tens = n % 100;
  const suffix = tens >= 11 && tens <= 13 ? 'th' : ['th', 'st', 'nd', 'rd'][n % 10] || 'th';
  return `${n}${suffix}`;
}

// What the table will show that the reader should know before: a step
// too small for the decimals, where the value moves less than one unit of
// its last decimal a line at both ends of the table, so that lines repeat.
/** @param {Table} table @returns {Messages} */
function notes(table) {
  if (table.lines < 2)
    return {};
  const still = [0, table.lines - 1].every((k) => {
    const s = settingsat(table, k);
    const d1 = s.d[1] < 0n ? -s.d[1] : s.d[1];
    return d1 < 10n ** BigInt(table.guard);
  });
  if (!still)
    return {};
  return { 'fn-step': `A step of ${table.step.toFixed()} moves the value by less than one unit of its ${ordinal(table.decimals)} decimal a line: ` +
    'lines will repeat their values. A larger step or more decimals shows the change.' };
}

// decimal.js at a precision, rounding ties away from zero, one per precision.
const contexts = new Map();
/** @param {number} precision @returns {Decimal.Constructor} */
function context(precision) {
  if (!contexts.has(precision))
    contexts.set(precision, Decimal.clone({ precision, rounding: Decimal.ROUND_HALF_UP }));
  return contexts.get(precision);
}

// The value of the function at X as a Decimal of the given precision,
// within a unit of its last figure.
/** @param {string} name @param {Decimal} x @param {number} precision */
function value(name, x, precision) {
  const D = context(precision);
  const f = FUNCTIONS[name];
  return f.degrees ? new D(degrees(name, new Exact(x), precision + 5)) : f.of(D, new D(x));
}

// sin, cos or tan of X degrees, at a precision. The angle is brought into
// 0 to 45 degrees exactly, in decimals, before it is turned into radians:
// so a large X keeps every figure of its angle, and near the zeros and the
// poles, where the value is small or large, its small angle is known to
// the full precision, not to the precision of a large one. sin and cos of
// r + 90 q are ± sin or cos of r, tan ± tan or cot (QUARTERS, negative in
// the quarters NEGATIVE names); past 45 degrees, each is its cofunction
// (COFUNCTION) of 90 - r.
/** @type {Record<string, string[]>} */
const QUARTERS = { sin: ['sin', 'cos', 'sin', 'cos'], cos: ['cos', 'sin', 'cos', 'sin'], tan: ['tan', 'cot', 'tan', 'cot'] };
/** @type {Record<string, number[]>} */
const NEGATIVE = { sin: [2, 3], cos: [1, 2], tan: [1, 3] };
/** @type {Record<string, string>} */
const COFUNCTION = { sin: 'cos', cos: 'sin', tan: 'cot', cot: 'tan' };
/** @param {string} name @param {Decimal} x @param {number} precision */
function degrees(name, x, precision) {
  const D = context(precision);
  const a = x.mod(360).plus(360).mod(360);      // 0 <= a < 360, exactly
  const quarter = a.divToInt(90).toNumber();     // 0..3
  let r = a.minus(90 * quarter);                 // 0 <= r < 90
  let fn = QUARTERS[name][quarter];
  if (r.gt(45)) {
    r = new Exact(90).minus(r);
    fn = COFUNCTION[fn];
  }
  const angle = new D(r).times(D.acos(-1)).div(180);
  const v = fn === 'cot' ? new D(1).div(FUNCTIONS.tan.of(D, angle)) : FUNCTIONS[fn].of(D, angle);
  return NEGATIVE[name].includes(quarter) ? v.neg() : v;
}

// round(f(x) x 10^places), as a BigInt, to the settings' own precision:
// within a unit of the last place, which the guard digits absorb.
/** @param {Table} table @param {Decimal} x @param {number} places */
function scaled(table, x, places) {
  const v = value(table.name, x, table.precision + places - table.decimals);
  return BigInt(v.times(tenpow(places)).toDecimalPlaces(0, Decimal.ROUND_HALF_UP).toFixed(0));
}

// round(f(x) x 10^places), halves away from zero, as a BigInt, right to
// the unit: f(x) is computed within 10^-(p-1) of itself, p its precision;
// where that could put it on either side of a half, p is raised until it
// cannot. 1/X and sqrt X can fall on a half exactly, and are then decided
// exactly: c is a half of 1/X when c X = 1, of sqrt X when c^2 = X.
/** @param {Table} table @param {Decimal} x @param {number} places */
function rounded(table, x, places) {
  const scale = tenpow(places);
  for (let more = 0; ; more += 20) {
    const precision = table.precision + places - table.decimals + more;
    const y = value(table.name, x, precision).times(scale);
    const down = y.abs().floor();
    const half = down.plus(0.5);
    const band = y.abs().times(tenpow(2 - precision)).plus(tenpow(-precision));
    let up = y.abs().gte(half);
    if (half.minus(y.abs()).abs().lte(band)) {
      const c = half.times(tenpow(-places)).times(y.s);
      if (table.name === 'recip')
        up = c.times(x).abs().lte(1);                  // c <= 1/X in size: halves go up
      else if (table.name === 'sqrt')
        up = c.times(c).lte(x);
      else if (more < MOSTMORE)
        continue;
    }
    const size = BigInt((up ? down.plus(1) : down).toFixed(0));
    return y.isNeg() ? -size : size;
  }
}

// Each function in doubles, its value and its derivative at x (x in
// degrees where it takes degrees), for surely() alone.
const RADIAN = Math.PI / 180;
/** @type {Record<string, (x: number) => [number, number]>} */
const DOUBLES = {
  log10: (x) => [Math.log10(x), 1 / (x * Math.LN10)],
  ln: (x) => [Math.log(x), 1 / x],
  sqrt: (x) => [Math.sqrt(x), 0.5 / Math.sqrt(x)],
  recip: (x) => [1 / x, -1 / (x * x)],
  exp: (x) => [Math.exp(x), Math.exp(x)],
  sin: (x) => [Math.sin(x * RADIAN), Math.cos(x * RADIAN) * RADIAN],
  cos: (x) => [Math.cos(x * RADIAN), -Math.sin(x * RADIAN) * RADIAN],
  tan: (x) => [Math.tan(x * RADIAN), RADIAN / Math.cos(x * RADIAN) ** 2],
};
const ROUGH = 2 ** -40;  // a relative error many times any that doubles make here

// round(f(x) x 10^places), halves away from zero, from doubles where they
// decide it, or null where they may not. The double value is off by less
// than ROUGH of |f| and of |x f'(x)| (the function's own rounding, and X
// rounded to a double, magnified by the function's condition there), many
// times the few units of the last place that Math's functions and a
// double's X make; a value further than that from a half unit rounds the
// same as the true one. Near a half, where X loses figures as a double,
// near a pole, or past what a double holds, decimal.js decides.
/** @param {Table} table @param {Decimal} x @param {number} places @returns {bigint | null} */
function surely(table, x, places) {
  const at = x.toNumber();
  const [f, slope] = DOUBLES[table.name](at);
  const scale = 10 ** places;
  const v = Math.abs(f) * scale;
  const error = (Math.abs(f) + Math.abs(at * slope)) * ROUGH * scale;
  if (!Number.isFinite(v) || !Number.isFinite(error) || v >= 2 ** 39)
    return null;
  const down = Math.floor(v), frac = v - down;
  if (Math.abs(frac - 0.5) <= error + 2 ** -20)
    return null;
  const size = BigInt(frac > 0.5 ? down + 1 : down);
  return f < 0 ? -size : size;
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
    const x = xat(table, k);
    v = surely(table, x, table.decimals) ?? rounded(table, x, table.decimals);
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
/** @param {Table} table @returns {{ table: Table, errors?: undefined } | { errors: Messages, table?: undefined }} */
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

// The function as the table's heading writes it, at X.
/** @param {{ name: string }} table */
export function written(table) {
  return FUNCTIONS[table.name].written;
}

// The table's text for its heading: the function, the range, the decimals.
/** @param {Table} table */
export function heading(table) {
  return `${FUNCTIONS[table.name].written} from X = ${xtext(table, 0)} to ${xtext(table, table.lines - 1)} step ${table.step.toFixed()},` +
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
// shows the function's value; shown is then what that line shows, in
// units of the last decimal.
/** @param {Table} table @param {number} k @param {{ t: bigint, d: bigint[] }} settings */
export function ahead(table, k, settings) {
  const rows = rowsof(settings, table.order);
  let at = k;
  const run = {
    shown: 0n,
    next() {
      turn(rows);
      at++;
      run.shown = roundoff(signed(rows[7]), table.guard);
      return run.shown === expected(table, at);
    },
  };
  return run;
}

// The table as the page keys it, step by step, each made ahead of the
// engine: { set: k, settings, why } keys in the settings of line k (the
// first line, and each re-set), { turn: k } turns the engine to line k.
// Re-setting, a run ends just before the first line that would be off,
// and the re-set's why says so: { shown, want }, what the line would have
// shown and what it must, in units of the last decimal (null at the first
// line, and at the line from which a table goes on after a stop). Without,
// one run makes every line.
/** @param {Table} table @param {number} [from] */
export function* plan(table, from = 0) {
  let why = null;
  for (let k = from; k < table.lines;) {
    const settings = settingsat(table, k);
    yield { set: k, settings, why };
    const run = ahead(table, k, settings);
    let n = 1;
    while (k + n < table.lines && (run.next() || !table.reset))
      yield { turn: k + n++ };
    k += n;
    why = { shown: run.shown, want: k < table.lines ? expected(table, k) : 0n };
  }
}

// Why the page re-set at line k, in words, from plan's why.
/** @param {Table} table @param {number} k @param {Why} why */
export function whyreset(table, k, why) {
  return `re-set at X = ${xtext(table, k)}: the engine's run would have shown ${format(table, why.shown)} ` +
    `there, and the value is ${format(table, why.want)}`;
}
