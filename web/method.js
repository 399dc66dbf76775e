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
//
// The screen is read each time the engine waits for a key, whether the
// panel is open or folded, so the table is right the moment it opens; the
// turns between two readings are filled in where turning the rows gives
// what the screen shows. While the engine runs with the panel open, the
// screen is read again at the end of each turn of a continuous run, and,
// at the slow pace only, at each step, for the addition the marker stands
// beside: at the quicker paces a step is too short to follow, and the
// turn's last addition is shown once it ends.

import { currentpace } from './pace.js';
import { LABELS, readscreen, signedof } from './reading.js';

const KEEP = 6;  // the lines of the table shown, the latest last
const LONG = 10000;  // the most turns between two readings filled in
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

const digitsof = (value) => value.toString().padStart(31, '0');

// The rows after n turns of rows, as the engine turns (row k adds the new
// value of row k - 1), each turn's rows handed to each(turn, rows).
function turnrows(rows, n, each) {
  const values = rows.map(BigInt);
  for (let i = 1; i <= n; i++) {
    for (let k = 1; k < 8; k++) {
      values[k] += values[k - 1];
      if (values[k] >= TEN31)
        values[k] -= TEN31;
    }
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
// back (F1), or moved on by more than LONG.
export function follow(history, seen) {
  if (seen.turns === null || seen.rows.includes(null))
    return history;
  const last = history[history.length - 1];
  const entry = { turns: seen.turns, rows: seen.rows.slice(), turned: false };
  const n = last ? seen.turns - last.turns : -1;
  if (n < 0 || n > LONG)
    return [entry];
  if (n === 0) {
    if (!seen.set || String(seen.rows) === String(last.rows))
      return history;
    return history.slice(0, -1).concat(entry);
  }
  const made = [];
  turnrows(last.rows, n, (i, values) => {
    if (n - i < KEEP)
      made.push({ turns: last.turns + i, rows: values.map(digitsof), turned: true });
  });
  if (String(made[made.length - 1].rows) === String(entry.rows))
    return history.concat(made).slice(-KEEP);
  return n === 1 ? history.concat(entry).slice(-KEEP) : [entry];
}

// Row k's addition: its old value and the new value of row k - 1 above.
function addition(k, old, above) {
  return { row: k, old, above, sum: sum(old, above), carries: carries(old, above) };
}

// The addition that the turn's marker stands beside, from a reading: row
// k adds row k - 1, whose new value shows already, into its own old value,
// which shows until the engine draws its sum.
export function stepof(seen) {
  const k = seen.marker;
  if (k < 1 || !seen.rows[k] || !seen.rows[k - 1])
    return null;
  return addition(k, seen.rows[k], seen.rows[k - 1]);
}

// The last addition of the history's latest turn, T's, or null where the
// latest entry came by no turn.
export function lastaddition(history) {
  const latest = history[history.length - 1];
  if (!latest || !latest.turned)
    return null;
  return addition(7, history[history.length - 2].rows[7], latest.rows[6]);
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

// An element's text set where it is another: setting it anew, even to the
// same text, would give the element a new text node to lay out.
function retext(el, text) {
  if (el.textContent !== text)
    el.textContent = text;
}

function element(tag, text, cls) {
  const el = document.createElement(tag);
  if (text !== undefined)
    el.textContent = text;
  if (cls)
    el.className = cls;
  return el;
}

// The panel in box (#method), reading the engine's screen as said above;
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

  // The table drawn in place: a turn's new line takes the row element of
  // the line that leaves, and only the cells whose numbers changed get new
  // text, so a turn costs the page no new table. A change of its shape
  // (its columns, or its first heading) builds it afresh.
  let shape = '';
  let lines = [];  // per row element of the body: { tr, entry, x, latest }

  function headrow(from, shown) {
    const head = element('tr');
    const first = element('th', from === null ? 'Turn' : 'X');
    first.dataset.order = '';
    head.append(first);
    for (const n of shown) {
      const th = element('th', n ? 'd' + n : 'T');
      th.scope = 'col';
      th.title = NAMES[n];
      th.dataset.order = String(n);
      head.append(th);
    }
    return head;
  }

  function emptyrow(shown) {
    const tr = element('tr');
    const th = element('th');
    th.scope = 'row';
    tr.append(th);
    for (const n of shown) {
      const td = element('td');
      td.dataset.row = n;
      td.append(element('span', '', 'value'), element('span', '', 'sum'));
      tr.append(td);
    }
    return { tr, entry: null, x: null, latest: false };
  }

  // One line's numbers into its row; the latest line's new numbers as the
  // sums they are: the number above plus the one to the right (the top
  // row adds nothing).
  function fillrow(line, entry, x, latest) {
    const [th, ...cells] = line.tr.children;
    retext(th, String(x));
    const before = latest && entry.turned ? history[history.length - 2] : null;
    for (const td of cells) {
      const k = rowof(Number(td.dataset.row));
      const value = signedof(entry.rows[k]).toString();
      if (td.dataset.value !== value) {
        td.dataset.value = value;
        retext(td.firstChild, value);
      }
      if (line.x !== x)
        td.dataset.x = x;
      const sum = before && k > 0
        ? '= ' + added(signedof(before.rows[k]), signedof(entry.rows[k - 1])) : '';
      retext(td.lastChild, sum);
    }
    Object.assign(line, { entry, x, latest });
  }

  // Whether it made new cells, which have no marks yet.
  function drawtable(from) {
    const shown = orders(history);
    const body = table.tBodies[0];
    const now = (from === null) + ':' + shown.join();
    const made = now !== shape || lines.length < history.length;
    if (now !== shape) {
      table.tHead.replaceChildren(headrow(from, shown));
      body.replaceChildren();
      lines = [];
      shape = now;
    }
    // The lines that left the top: their rows go to the bottom for the new.
    const gone = lines.findIndex((line) => line.entry === history[0]);
    for (const line of lines.splice(0, Math.max(gone, 0))) {
      body.append(line.tr);
      lines.push(line);
    }
    while (lines.length > history.length)
      lines.pop().tr.remove();
    while (lines.length < history.length) {
      const line = emptyrow(shown);
      body.append(line.tr);
      lines.push(line);
    }
    history.forEach((entry, i) => {
      const x = from === null ? entry.turns : from + entry.turns;
      const latest = i === history.length - 1;
      const line = lines[i];
      if (line.entry !== entry || line.x !== x || line.latest !== latest)
        fillrow(line, entry, x, latest);
    });
    return made;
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
      retext(texts[i][0], label.padStart(9) + ' ');
      retext(texts[i][1], digits);
    });
    retext(words, 'Row ' + LABELS[row] + ' adds ' + rowname(row - 1) + ': ' +
      added(signedof(old), signedof(above)) + ' = ' + signedof(result) +
      (carried.has(1) ? '; the carry out of place 1 leaves the row' + (seen.bell ? ', and the bell rings.' : '.') : '.'));
    stepbox.dataset.row = String(orderof(row));
    stepbox.dataset.carries = step.carries.join(',');
  }

  // What changed since it was last drawn, while the panel is open (folded,
  // it keeps what it showed): the table's lines where the history or the
  // numbering is another, the marks of its columns and the addition.
  let drawnlines = null, drawnx0 = null, drawnmarks = '', drawnstep = null;
  function draw() {
    if (!box.open)
      return;
    const run = known();
    const x0 = run ? run.x0 : null;
    const marks = highlighted() + ':' + adding;
    if (drawnlines !== history || drawnx0 !== x0) {
      if (drawtable(x0))
        drawnmarks = '';
      drawnlines = history;
      drawnx0 = x0;
    }
    if (marks !== drawnmarks)
      marktable();
    const shown = step ? step.row + step.old + step.above : '';
    if (shown !== drawnstep)
      drawstep();
    drawnmarks = marks;
    drawnstep = shown;
  }

  // A reading of the screen, and what it adds. The addition shown is the
  // one the marker stands beside, in a turn at the slow pace, and after a
  // turn its last, until the rows change other than by a turn (a hand
  // edit, or the engine cleared) or the engine is in SET mode.
  function look() {
    seen = readscreen(screen);
    const before = history;
    history = follow(history, seen);
    const marked = stepof(seen);
    adding = !!marked;
    if (marked || seen.set)
      step = marked;
    else if (history !== before)
      step = lastaddition(history);
    draw();
  }

  // While the engine runs with the panel open: at the slow pace each step
  // of a turn read, otherwise each change of the counter's line, the end of
  // a turn (in a continuous run, no wait comes between turns). Where
  // nothing changed on the screen since, the wait that follows needs no
  // reading of its own (the cursor it moved is read in SET mode only,
  // which changes the menu line).
  let counterline = null, following = false, changed = true;
  const during = new MutationObserver((changes) => {
    changed = true;
    if (currentpace() === 'slow' || changes.some((change) => counterline && counterline.contains(change.target)))
      readnow();
  });
  function readnow() {
    look();
    changed = false;
  }
  function watch() {
    if (following)
      return;
    counterline = seen && seen.counterline >= 0 ? screen.children[seen.counterline] : null;
    during.observe(screen, { subtree: true, childList: true, characterData: true });
    following = true;
    changed = true;
    if (currentpace() === 'slow')
      readnow();  // the turn's first step, where it shows already
  }
  function unwatch() {
    if (!following)
      return;
    if (during.takeRecords().length)
      changed = true;
    during.disconnect();
    following = false;
  }

  box.addEventListener('toggle', () => {
    if (box.open) {
      readnow();
      if (screen.dataset.state === 'running')
        watch();
    } else {
      unwatch();
    }
  });
  new MutationObserver(() => {
    const state = screen.dataset.state;
    if (state === 'running' && box.open) {
      watch();
      return;
    }
    const seenall = following && !changed;
    unwatch();
    if (state === 'waiting' && !seenall)
      readnow();
    else if (state === 'waiting')
      draw();
  }).observe(screen, { attributes: true, attributeFilter: ['data-state'] });
  // Once the page has typed keys into the engine, it may know another run
  // (the X from which the lines are numbered), after the engine's last wait.
  const typed = document.getElementById('calc-report');
  if (typed)
    new MutationObserver(draw).observe(typed, { attributes: true, attributeFilter: ['data-typed'] });
}
