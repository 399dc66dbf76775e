// The engine's screen in words, for a screen reader: what changed since
// the last time the engine waited (the live region's news), and what the
// screen shows as a whole, as rows and values rather than the box drawing
// (the screen's description). Both come from readings of the screen
// (reading.js), as a sighted user sees it, with what the page knows
// beside it: x, the X of T where the page knows it, and rang, whether the
// bell rang since the reading before.

import { LABELS } from './reading.js';
import { negated, signedof } from './tens.js';

/** @typedef {import('./reading.js').Seen & { x?: number | null, rang?: boolean }} Seen */

const ZERO = '0'.repeat(31);
const rowname = (/** @type {number} */ k) => 'row ' + LABELS[k];
const value = (/** @type {string} */ digits) => signedof(digits).toString();

// The parts of the screen that the news speaks of, each in its words.
/** @param {Seen} seen @returns {Record<string, string>} */
function words(seen) {
  return {
    mode: seen.set ? 'SET mode' : 'RUN mode',
    x: seen.x === undefined || seen.x === null ? '' : 'X ' + seen.x,
    t: seen.rows[7] ? 'T ' + value(seen.rows[7]) : '',
    turns: seen.turns === null ? '' : 'turns ' + seen.turns,
    log: seen.log ? 'log on' : 'log off',
    bell: seen.bell ? 'bell on' : 'bell off',
    message: seen.message || '',
  };
}

// What the operator did to the rows in SET mode, from one reading to the
// next: the digit typed and the row's new value, the row cleared or negated.
/** @param {Seen} before @param {Seen} now */
function edits(before, now) {
  /** @type {number[]} */
  const changed = [];
  for (let k = 0; k < 8; k++)
    if (before.rows[k] && now.rows[k] && before.rows[k] !== now.rows[k])
      changed.push(k);
  if (changed.length > 1 && now.rows.every((digits) => digits === ZERO))
    return ['all rows cleared'];
  return changed.map((k) => {
    const old = /** @type {string} */ (before.rows[k]), digits = /** @type {string} */ (now.rows[k]);
    if (digits === ZERO)
      return rowname(k) + ' cleared';
    if (digits === negated(old))
      return rowname(k) + ' negated, now ' + value(digits);
    const at = before.cursor;
    const one = [...digits].filter((d, i) => d !== old[i]).length === 1;
    if (at && at.row === k && one && digits[at.place - 1] !== old[at.place - 1])
      return digits[at.place - 1] + ' typed, ' + rowname(k) + ' now ' + value(digits);
    return rowname(k) + ' now ' + value(digits);
  });
}

// The news from one reading to the next, as one sentence, or '' where
// nothing worth saying changed. In SET mode it says the edits and where the
// cursor went (or is, on entering SET mode); T's value is then said as its
// row's edit.
/** @param {Seen | null} before @param {Seen} now */
export function news(before, now) {
  if (!before)
    return '';
  const said = [];
  const setting = before.set && now.set;
  const edited = setting ? edits(before, now) : [];
  const old = words(before), shown = words(now);
  for (const what in shown)
    if (shown[what] !== old[what] && shown[what] && !(what === 't' && setting))
      said.push(shown[what]);
  if (now.rang)
    said.push('bell');
  said.push(...edited);
  const a = before.cursor, b = now.cursor;
  if (now.set && b && (!before.set || !a || a.row !== b.row || a.place !== b.place || edited.length))
    said.push(rowname(b.row) + ', place ' + b.place);
  return said.length ? said.join(', ') + '.' : '';
}

// The whole screen in words: the mode, every row's value, the counter, the
// log and the bell, the message, and in SET mode the cursor.
/** @param {Seen} seen */
export function description(seen) {
  const w = words(seen);
  const parts = [w.mode];
  const rows = seen.rows.map((digits, k) => digits && rowname(k) + ' ' + value(digits)).filter(Boolean);
  if (rows.length)
    parts.push(rows.join(', '));
  parts.push(w.turns, w.log, w.bell, w.message);
  if (seen.set && seen.cursor)
    parts.push('cursor at ' + rowname(seen.cursor.row) + ', place ' + seen.cursor.place);
  return parts.filter(Boolean).join('. ') + '.';
}
