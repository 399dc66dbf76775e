// The polynomial in exact integer arithmetic (BigInt), for the page's carry
// and check: the answers as the calculator takes them from its typed input,
// the report as it prints it, the exact settings and values, and the
// engine's reading of a number modulo 10^31 in ten's complement.
//
// A module without a browser in it, so that node tests its arithmetic alone.

const WORD = 179; // the calculator's longest answer word; the rest is the next
const INT32 = [-(2n ** 31n), 2n ** 31n - 1n];

// The words of the typed input as the calculator reads them: white space
// between, a word longer than WORD characters cut into pieces.
/** @param {string} text */
export function words(text) {
  /** @type {string[]} */
  const out = [];
  String(text).split(/[ \t\n\v\f\r]+/).forEach((word) => {
    for (let i = 0; i < word.length; i += WORD)
      out.push(word.slice(i, i + WORD));
  });
  return out;
}

// The number at the start of a word (an optional sign, decimal digits),
// or null for a word that does not begin with one or whose number does
// not fit in 32 bits: the calculator then keeps the value it had.
/** @param {string} word */
export function number(word) {
  const m = /^[+-]?[0-9]+/.exec(word);
  if (!m)
    return null;
  const n = BigInt(m[0]);
  return n < INT32[0] || n > INT32[1] ? null : Number(n);
}

// The dialogue that the typed text answers: { order, coef (c0 .. c7), x,
// words }, words being the answers the calculator took, or null while it
// still waits for one.
/** @typedef {{ order: number, coef: number[], x: number, words: number[] }} Poly */
/** @param {string} text @returns {Poly | null} */
export function answers(text) {
  const list = words(text);
  let at = 0;
  const taken = [];
  // The next answer's number, 0 for a word that is none (what the
  // calculator's variables hold then), or undefined at the end of the text.
  function next() {
    return at < list.length ? number(list[at++]) || 0 : undefined;
  }
  let order;
  do {
    order = next();
    if (order === undefined)
      return null;
  } while (order < 2 || order > 7);
  taken.push(order);
  const coef = [0, 0, 0, 0, 0, 0, 0, 0];
  for (let k = 0; k <= order; k++) {
    const c = next();
    if (c === undefined)
      return null;
    coef[k] = c;
    taken.push(c);
  }
  const x = next();
  if (x === undefined)
    return null;
  taken.push(x);
  return { order, coef, x, words: taken };
}

// Y at x, exactly.
/** @param {number[]} coef @param {number} x */
export function value(coef, x) {
  const X = BigInt(x);
  let y = 0n;
  for (let k = 7; k >= 0; k--)
    y = y * X + BigInt(coef[k]);
  return y;
}

// The exact settings at the dialogue's X: d[n], n = 1 .. order, the n-th
// backward difference, and t, the value, as BigInts.
/** @typedef {{ d: bigint[], t: bigint }} Settings */
/** @param {Poly} poly @returns {Settings} */
export function settings(poly) {
  const column = [];
  for (let j = 0; j <= poly.order; j++)
    column.push(value(poly.coef, poly.x - poly.order + j));
  const d = [];
  for (let n = 1; n <= poly.order; n++) {
    for (let i = poly.order; i >= n; i--)
      column[i] -= column[i - 1];
    d[n] = column[poly.order];
  }
  return { d, t: value(poly.coef, poly.x) };
}

// The settings as the calculator printed them in its report, or null
// while the report is not complete.
/** @param {string} stdout @returns {(Settings & { order: number }) | null} */
export function report(stdout) {
  /** @type {bigint[]} */
  const d = [];
  let order = 0;
  const re = /^d([1-7]): (-?[0-9]+)$/gm;
  let m;
  while ((m = re.exec(stdout))) {
    d[Number(m[1])] = BigInt(m[2]);
    order = Math.max(order, Number(m[1]));
  }
  const t = /^ T: (-?[0-9]+)$/m.exec(stdout);
  if (!t || !order)
    return null;
  for (let n = 1; n <= order; n++)
    if (d[n] === undefined)
      return null;
  return { d, t: BigInt(t[1]), order };
}
