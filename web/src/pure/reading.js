// The engine's screen as a sighted operator reads it: its eight rows, the
// marker that walks them during a turn, the turn counter, the menu line's
// markers, the message and the cursor's row and place. Everything here is
// read from the screen's text (and the cursor from the cell it shows on),
// in either layout, never from the engine itself.
//
// readlines(lines, cell) gives what the lines show, given the cell the
// cursor shows on (screen.js gives both as it drew them).

export const LABELS = '7654321T';  // engine row k is labelled LABELS[k]

const ROW = /([1-7T]):[│ ]?(\d{31})(.?)/;

// What the lines show: the menu line's markers (set, run, log, bell), T's
// digits (t) and the counter (turns) where they show, and the counter's
// line (counterline, or -1), the message about
// ENGINE.LOG (or null) and the line of its refusal to open (refusedline,
// or -1), rows (engine row k's 31 digits, null where not
// shown), marker (the row the turn's marker stands beside, or -1), and,
// given the cursor's cell, cursor: { row, place } where it stands on a
// digit.
/**
 * @typedef {{ row: number, place: number }} Place
 * @typedef {{ set: boolean, run: boolean, log: boolean, bell: boolean, t: string | null,
 *   turns: number | null, counterline: number, message: string | null, refusedline: number,
 *   rows: (string | null)[], marker: number, cursor: Place | null }} Seen
 * @param {string[]} lines @param {[number, number] | null} [cell] @returns {Seen}
 */
export function readlines(lines, cell = null) {
  /** @type {(string | null)[]} */
  const rows = new Array(8).fill(null);
  /** @type {{ x: number, y: number }[]} */
  const where = [];
  let marker = -1;
  lines.forEach((line, y) => {
    const m = ROW.exec(line);
    if (!m)
      return;
    const k = LABELS.indexOf(m[1]);
    rows[k] = m[2];
    where[k] = { y, x: m.index + m[0].length - m[3].length - 31 };  // place 1's column
    if (m[3] === '_')
      marker = k;
  });
  const menu = lines.find((line) => /QUIT/.test(line)) || '';
  const counterline = lines.findIndex((line) => /Turns: -?\d/.test(line));
  const turns = counterline >= 0 ? /Turns: (-?\d+)/.exec(lines[counterline]) : null;
  const message = /Could not \w+ file ENGINE\.LOG!/.exec(lines.join('\n'));
  const refusedline = lines.findIndex((line) => /Could not open file ENGINE\.LOG!/.test(line));
  /** @type {Place | null} */
  let cursor = null;
  if (cell)
    where.forEach((at, k) => {
      const place = cell[0] - at.x + 1;
      if (at.y === cell[1] && place >= 1 && place <= 31)
        cursor = { row: k, place };
    });
  const marked = (/** @type {string} */ word) => menu.indexOf(word + '*') >= 0;
  return {
    set: marked('SET'), run: marked('RUN'), log: marked('LOG'), bell: marked('BELL'),
    t: rows[7],
    turns: turns ? Number(turns[1]) : null, counterline,
    message: message ? message[0] : null, refusedline,
    rows, marker, cursor,
  };
}
