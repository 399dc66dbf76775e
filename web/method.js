// The method beside the engine: the classic table of differences, one line
// per X (X, T and the differences the engine's rows hold, as signed values),
// built from what the page reads on the engine's screen, so it is right
// after hand edits too; and, while a turn goes on, the addition the marker
// stands beside, with the places that carry.
//
// The engine holds backward differences: after a turn, T is the value at
// the next X and each difference the one ending there. So each line of the
// table is the engine's rows at one X, and in a turn each number becomes
// the one above it in the table (its old value) plus its right-hand
// neighbour in its own line (the next difference, already new): the
// engine's order, row 1 first, T last.
//
// Cells carry data-x, data-row (0 for T, 1 to 7 for the differences) and
// data-value (the signed value); the column of the engine's current row
// has the class "current", the row being added "adding".

import { LABELS, readscreen, signedof } from './reading.js';

const KEEP = 6;  // the lines of the table shown, the latest last
const TEN31 = 10n ** 31n;

// Engine row k holds order n (0 for T, n for the n-th difference).
export const orderof = (k) => (k === 7 ? 0 : 7 - k);
const rowof = (n) => (n === 0 ? 7 : 7 - n);

const sum = (a, b) => ((BigInt(a) + BigInt(b)) % TEN31).toString().padStart(31, '0');

// The places (1 to 31) out of which a carry goes left when the digits of
// above are added into those of old; place 1 among them is a carry out of
// the row, which the bell marks.
export function carries(old, above) {
  const out = [];
  let carry = 0;
  for (let p = 31; p >= 1; p--) {
    carry = Number(old[p - 1]) + Number(above[p - 1]) + carry >= 10 ? 1 : 0;
    if (carry)
      out.unshift(p);
  }
  return out;
}

// Whether rows are what one turn makes of before: row 0 unchanged, each row
// below its old value plus the new value of the row above.
export function isturn(before, rows) {
  if (rows[0] !== before[0])
    return false;
  for (let k = 1; k < 8; k++)
    if (rows[k] !== sum(before[k], rows[k - 1]))
      return false;
  return true;
}

// The history of the engine's rows, one entry per turn counted, after one
// reading of the screen: { turns, rows, turned }, turned where the entry
// came from the one before by a turn. In RUN mode the rows change only by
// a turn, whose end the counter marks, so a reading with the counter
// unchanged is the middle of a turn and leaves the history as it is; in
// SET mode it is a hand edit, which takes the place of the entry. A
// counter set back (F1), or moved on by more than one, starts afresh.
export function follow(history, seen) {
  if (seen.turns === null || seen.rows.includes(null))
    return history;
  const last = history[history.length - 1];
  const entry = { turns: seen.turns, rows: seen.rows.slice(), turned: false };
  if (!last || seen.turns < last.turns || seen.turns > last.turns + 1)
    return [entry];
  if (seen.turns === last.turns) {
    if (!seen.set || String(seen.rows) === String(last.rows))
      return history;
    return history.slice(0, -1).concat(entry);
  }
  entry.turned = isturn(last.rows, seen.rows);
  return history.concat(entry).slice(-KEEP);
}

// The addition that the turn's marker stands beside, from a reading: row
// k adds row k - 1, whose new value shows already, into its own old value,
// which shows until the engine draws its sum.
export function stepof(seen) {
  const k = seen.marker;
  if (k < 1 || !seen.rows[k] || !seen.rows[k - 1])
    return null;
  const old = seen.rows[k], above = seen.rows[k - 1];
  return { row: k, old, above, sum: sum(old, above), carries: carries(old, above) };
}

// The columns worth showing: T and the differences up to the highest one
// that is not 0 anywhere in the history, at least the first.
export function orders(history) {
  let top = 1;
  for (const entry of history)
    entry.rows.forEach((digits, k) => {
      if (k < 7 && BigInt(digits) !== 0n)
        top = Math.max(top, orderof(k));
    });
  return Array.from({ length: top + 1 }, (_, n) => n);
}

const NAMES = ['T', '1st difference', '2nd difference', '3rd difference', '4th difference',
  '5th difference', '6th difference', '7th difference'];
const rowname = (k) => 'row ' + LABELS[k];

// A sum of signed values as written: 5 + 3, 5 − 3.
const added = (a, b) => a + (b < 0n ? ' \u2212 ' + -b : ' + ' + b);

function element(tag, text, cls) {
  const el = document.createElement(tag);
  if (text !== undefined)
    el.textContent = text;
  if (cls)
    el.className = cls;
  return el;
}

// The panel in box (#method), reading the engine's screen as it changes;
// known() gives what the page knows of the engine's run (carry.js), whose
// x0 is the X at which the counter stands at 0, or null: the lines are
// then numbered by the counter.
export function methodpanel(box, screen, known) {
  const table = box.querySelector('table');
  const stepbox = box.querySelector('.method-step');
  let history = [];
  let seen = null;
  let step = null;      // the addition last seen, while it is shown
  let adding = false;   // the turn's marker stands beside step's row

  function highlighted() {
    if (adding)
      return orderof(step.row);
    if (seen && seen.set && seen.cursor)
      return orderof(seen.cursor.row);
    return 0;
  }

  function cell(entry, n, x, latest) {
    const k = rowof(n);
    const value = signedof(entry.rows[k]);
    const td = element('td');
    td.dataset.x = x;
    td.dataset.row = n;
    td.dataset.value = value.toString();
    td.append(element('span', value.toString(), 'value'));
    // The latest line's new numbers as the sums they are: the number above
    // plus the one to the right (the top row adds nothing).
    if (latest && entry.turned && k > 0) {
      const before = history[history.length - 2];
      td.append(element('span', '= ' + added(signedof(before.rows[k]), signedof(entry.rows[k - 1])), 'sum'));
    }
    return td;
  }

  function drawtable() {
    const run = known();
    const from = run ? run.x0 : null;
    const shown = orders(history);
    const head = element('tr');
    head.append(element('th', from === null ? 'Turn' : 'X'));
    for (const n of shown) {
      const th = element('th', n ? 'd' + n : 'T');
      th.scope = 'col';
      th.title = NAMES[n];
      head.append(th);
    }
    const body = history.map((entry, i) => {
      const x = from === null ? entry.turns : from + entry.turns;
      const tr = element('tr');
      const th = element('th', String(x));
      th.scope = 'row';
      tr.append(th);
      for (const n of shown)
        tr.append(cell(entry, n, x, i === history.length - 1));
      return tr;
    });
    head.querySelectorAll('th').forEach((th, i) => { th.dataset.order = i ? String(shown[i - 1]) : ''; });
    table.tHead.replaceChildren(head);
    table.tBodies[0].replaceChildren(...body);
  }

  // The column of the engine's current row marked, as the row being added
  // while a turn's marker stands beside it: classes alone, so a turn's
  // steps cost the table no new cells.
  function marktable() {
    const current = String(highlighted());
    for (const el of table.querySelectorAll('[data-row], [data-order]')) {
      const on = (el.dataset.row ?? el.dataset.order) === current;
      el.classList.toggle('current', on);
      el.classList.toggle('adding', adding && on);
    }
  }

  // The addition in the engine's own digits, all 31 places of each row as
  // the screen shows them, with a line of the carries above: each carry
  // written over the place it goes into, the carry out of place 1 in a
  // place of its own, left of the row. Made once; a turn's steps change
  // only its text, at the same width.
  const words = element('p');
  const pre = element('pre');
  const texts = ['carries', 'digits', 'digits', 'digits'].map((cls) => {
    const label = element('span', '', 'label');
    const digits = element('span', '', cls);
    pre.append(label, digits, '\n');
    return [label, digits];
  });
  stepbox.append(words, pre);

  function drawstep() {
    stepbox.hidden = !step;
    if (!step)
      return;
    const { row, old, above, sum: result } = step;
    const carried = new Set(step.carries);
    const marks = [...old].map((_, i) => (carried.has(i + 2) ? '1' : ' ')).join('');
    const lines = [
      ['carries', (carried.has(1) ? '1' : ' ') + marks],
      [rowname(row), ' ' + old],
      ['+ ' + rowname(row - 1), ' ' + above],
      ['= ' + rowname(row), ' ' + result],
    ];
    lines.forEach(([label, digits], i) => {
      texts[i][0].textContent = label.padStart(9) + ' ';
      texts[i][1].textContent = digits;
    });
    words.textContent = 'Row ' + LABELS[row] + ' adds ' + rowname(row - 1) + ': ' +
      added(signedof(old), signedof(above)) + ' = ' + signedof(result) +
      (carried.has(1) ? '; the carry out of place 1 leaves the row' + (seen.bell ? ', and the bell rings.' : '.') : '.');
    stepbox.dataset.row = String(orderof(row));
    stepbox.dataset.carries = step.carries.join(',');
  }

  // What changed drawn, while the panel is open: the table's lines where
  // they changed (lines), or after the panel was folded; the marks of its
  // columns; the addition where it is another.
  let built = false, drawnstep = '';
  function draw(lines) {
    if (lines)
      built = false;
    if (!box.open)
      return;
    if (!built)
      drawtable();
    marktable();
    const shown = step ? step.row + step.old + step.above : '';
    if (!built || shown !== drawnstep)
      drawstep();
    built = true;
    drawnstep = shown;
  }

  // Each time the screen changes: the reading, and what it adds. The last
  // addition stays shown after its turn, until the engine is in SET mode.
  let drawn = '', x0 = null;
  function look() {
    seen = readscreen(screen);
    const before = history;
    history = follow(history, seen);
    const marked = stepof(seen);
    adding = !!marked;
    if (marked || seen.set)
      step = marked;
    const run = known();
    const numbered = run ? run.x0 : null;
    const state = [seen.set, seen.cursor && seen.cursor.row, adding, step && step.row].join();
    if (history !== before || numbered !== x0 || state !== drawn) {
      draw(history !== before || numbered !== x0);
      drawn = state;
      x0 = numbered;
    }
  }

  box.addEventListener('toggle', () => draw(true));
  new MutationObserver(look).observe(screen, {
    subtree: true, childList: true, characterData: true, attributes: true, attributeFilter: ['class'],
  });
}
