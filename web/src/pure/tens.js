// The engine's numbers: each row holds 31 decimal digits, a number modulo
// 10^31, read in ten's complement (5 x 10^30 and more are negative); a turn
// adds each row into the one below it.

export const TEN31 = 10n ** 31n;

// A number as an engine row holds it: modulo 10^31, from 0 to 10^31 - 1.
/** @param {bigint} v */
export function row(v) {
  return ((v % TEN31) + TEN31) % TEN31;
}

// The same as the row's 31 digit characters.
/** @param {bigint} v */
export function digits(v) {
  return row(v).toString().padStart(31, '0');
}

// A row's value as the operator reads it, in ten's complement.
/** @param {bigint} v */
export function signed(v) {
  const r = row(v);
  return r >= TEN31 / 2n ? r - TEN31 : r;
}

// The signed value of a row's 31 digits.
/** @param {string} text */
export const signedof = (text) => signed(BigInt(text));

// The ten's complement of a row's 31 digits, as F3 makes it.
/** @param {string} text */
export const negated = (text) => digits(-BigInt(text));

// The engine's turn on rows (row 0 the 7th difference ... row 7 T), in
// place: row k adds the new value of row k - 1, from row 1 on.
/** @param {bigint[]} rows */
export function turn(rows) {
  for (let k = 1; k < 8; k++)
    rows[k] = (rows[k] + rows[k - 1]) % TEN31;
}
