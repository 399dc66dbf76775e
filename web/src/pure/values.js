// Start from values: the arithmetic of a table of differences made from the
// first values of a table, as a textbook draws it. Pure, with no page in
// it, so node tests it alone.
//
// fromvalues(text) reads the values typed (whole numbers, separated by
// commas or blanks) and gives either { error } or the table: its columns
// (the values, then the 1st differences, the 2nd, ...), the lowest order
// whose differences are constant, the backward differences at the last
// value (what the engine holds: T and d1 .. d<order>) and the forward ones
// at the first value (what a textbook's table often starts from). Values
// that fit no polynomial of order 7 or less give, besides the error, the
// column that is not constant and the columns up to it.

import { signed } from './tens.js';

export const MOSTORDER = 7;    // the engine's highest difference
const MOSTVALUES = 40;         // more than any order up to 7 needs

export const ORDINAL = ['', '1st', '2nd', '3rd', '4th', '5th', '6th', '7th'];

// The columns of differences of values: column 0 the values, column k the
// k-th differences, each one entry shorter than the one before.
/** @param {bigint[]} values @returns {bigint[][]} */
export function columns(values) {
  const out = [values.slice()];
  while (out[out.length - 1].length > 1) {
    const last = out[out.length - 1];
    out.push(last.slice(1).map((v, i) => v - last[i]));
  }
  return out;
}

const constant = (/** @type {bigint[]} */ column) => column.length >= 2 && column.every((v) => v === column[0]);
const listed = (/** @type {bigint[]} */ column) => column.map(String).join(', ');

// The words of the text as whole numbers, or { error } naming the first
// word that is not one.
/** @param {string} text @returns {{ values: bigint[], error?: undefined } | { error: string, values?: undefined }} */
function read(text) {
  const words = String(text).split(/[\s,;]+/).filter(Boolean);
  const values = [];
  for (const word of words) {
    if (!/^[+-]?\d+$/.test(word))
      return { error: `"${word}" is not a whole number: give the table's values as whole numbers, such as 0, 1, 4, 9, 16.` };
    values.push(BigInt(word));
  }
  return { values };
}

// The table of differences for the text typed, or { error }.
/**
 * @typedef {{ values: bigint[], columns: bigint[][], order: number, backward: bigint[], forward: bigint[],
 *   why: string, error?: undefined, column?: undefined }} Table
 * @typedef {{ error: string, column?: number, columns?: bigint[][], values?: undefined, order?: undefined,
 *   backward?: undefined, forward?: undefined, why?: undefined }} Refused
 * @param {string} text @returns {Table | Refused}
 */
export function fromvalues(text) {
  const got = read(text);
  if (got.error !== undefined)
    return { error: got.error };
  const values = got.values;
  if (values.length < 2)
    return { error: 'Give at least two values: the differences are found from the values one after another.' };
  if (values.length > MOSTVALUES)
    return { error: `Give at most ${MOSTVALUES} values: ${MOSTORDER + 2} are enough for any order up to ${MOSTORDER}.` };
  const cols = columns(values);
  if (values.every((v) => v === values[0]))
    return made(values, cols, 0);
  for (let n = 1; n <= MOSTORDER && n < cols.length; n++)
    if (constant(cols[n]))
      return made(values, cols, n);
  // No constant column among those the values allow: name the highest
  // one looked at, whose entries differ.
  const top = Math.min(MOSTORDER, cols.length - 2);
  if (top < 1)
    return { error: 'Two values give one difference, which cannot show that it stays the same: give at least three.' };
  const column = `The ${ORDINAL[top]} differences, ${listed(cols[top])}, are not constant`;
  if (top < MOSTORDER)
    return { error: `${column}, and ${values.length} values show no higher order: give at least ${top + 3} values ` +
      `for the ${ORDINAL[top + 1]} differences (n + 2 values for order n, up to ${MOSTORDER}).`, column: top, columns: cols };
  return { error: `${column}: these values come from no polynomial of order ${MOSTORDER} or less, and nothing is keyed in.`, column: top, columns: cols };
}

/** @param {bigint[]} values @param {bigint[][]} cols @param {number} order @returns {Table | Refused} */
function made(values, cols, order) {
  const backward = [];
  const forward = [];
  for (let k = 0; k <= order; k++) {
    backward.push(cols[k][cols[k].length - 1]);
    forward.push(cols[k][0]);
  }
  const wide = backward.find((v) => signed(v) !== v);  // past what a row holds in ten's complement
  if (wide !== undefined)
    return { error: `The setting ${wide} needs more digits than the engine's 31-digit rows hold.` };
  return { values, columns: cols, order, backward, forward, why: why(order, cols[order][0]) };
}

/** @type {(n: number) => bigint} */
const factorial = (n) => (n <= 1 ? 1n : BigInt(n) * factorial(n - 1));
/** @type {(a: bigint, b: bigint) => bigint} */
const gcd = (a, b) => (b === 0n ? (a < 0n ? -a : a) : gcd(b, a % b));

// a / b in lowest terms, as written.
/** @param {bigint} a @param {bigint} b */
function fraction(a, b) {
  const g = gcd(a, b) || 1n;
  const [p, q] = [a / g, b / g];
  return q === 1n ? String(p) : `${p}/${q}`;
}

// Why the order-th differences are constant, on the table's own numbers:
// for a polynomial of order n with step 1 they are n! times its leading
// coefficient.
/** @param {number} order @param {bigint} c */
function why(order, c) {
  if (order === 0)
    return 'The values are all the same: the table of a constant, which the engine holds in T alone.';
  const lead = fraction(c, factorial(order));
  const product = order === 1 ? '1' : Array.from({ length: order }, (_, i) => order - i).join(' \u00d7 ');
  return `Each difference of a polynomial of order n is a polynomial of order n \u2212 1: (X + 1)^2 \u2212 X^2 = ` +
    `2X + 1, and the n-th difference with step h is n! \u00d7 a \u00d7 h^n, a being the leading coefficient. ` +
    `Here the ${ORDINAL[order]} differences are all ${c} = ${order}! \u00d7 a, with ${order}! = ${product}` +
    ` and h = 1, so the values come from a polynomial of order ${order} whose leading coefficient a is ${lead}.`;
}
