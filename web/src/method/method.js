// The method beside the engine: the classic table of differences, one line
// per X (X, T and the differences the engine's rows hold, as signed values),
// built from what the page reads on the engine's screen, so it is right
// after hand edits too; and, while a turn goes on, the addition the marker
// stands beside, with the places that carry.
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

import { follow, lastaddition, orderof, orders, rowof, stepof } from '../pure/differences.js';
import { LABELS } from '../pure/reading.js';
import { signedof } from '../pure/tens.js';
import { engine } from '../../../engine/web/host.js';
import { stepwise } from '../panel/pace.js';
import { currentrun, seen as reading } from '../panel/panel.js';

const NAMES = ['T', '1st difference', '2nd difference', '3rd difference', '4th difference',
  '5th difference', '6th difference', '7th difference'];
const rowname = (/** @type {number} */ k) => 'row ' + LABELS[k];

// A value as written, in units of 10^-places where places is given (a
// table of a function's fixed point): 1.25, -0.5.
/** @param {bigint} v @param {number} [places] */
function written(v, places) {
  if (!places)
    return v.toString();
  const digits = (v < 0n ? -v : v).toString().padStart(places + 1, '0');
  return (v < 0n ? '-' : '') + digits.slice(0, -places) + '.' + digits.slice(-places);
}

// A sum of signed values as written: 5 + 3, 5 − 3.
/** @param {bigint} a @param {bigint} b @param {number} [places] */
const added = (a, b, places) => written(a, places) + (b < 0n ? ' \u2212 ' + written(-b, places) : ' + ' + written(b, places));

// An element's text set where it is another: setting it anew, even to the
// same text, would give the element a new text node to lay out.
/** @param {Element} el @param {string} text */
function retext(el, text) {
  if (el.textContent !== text)
    el.textContent = text;
}

/**
 * @template {keyof HTMLElementTagNameMap} K
 * @param {K} tag @param {string} [text] @param {string} [cls] @returns {HTMLElementTagNameMap[K]}
 */
function element(tag, text, cls) {
  const el = document.createElement(tag);
  if (text !== undefined)
    el.textContent = text;
  if (cls)
    el.className = cls;
  return el;
}

// The panel in box (#method), reading the engine's screen as said above;
// known() gives what the page knows of the engine's run (check.js), whose
// x0 is the X at which the counter stands at 0, or null: the lines are
// then numbered by the counter. A table of a function's run gives besides
// xof(turns), the X at that count, and places, the decimals of its fixed
// point, in which the values are shown.
/**
 * @typedef {import('../pure/differences.js').Entry} Entry
 * @typedef {{ tr: HTMLTableRowElement, entry: Entry | null, x: number | string | null, latest: boolean }} Line
 * @typedef {{ x0: number | string, xof?: (turns: number) => string, places?: number }} Known
 * @param {HTMLDetailsElement} box @param {HTMLElement} screen
 * @param {() => Known | null} known
 */
export function methodpanel(box, screen, known) {
  const table = /** @type {HTMLTableElement} */ (box.querySelector('table'));
  const stepbox = /** @type {HTMLElement} */ (box.querySelector('.method-step'));
  /** @type {Entry[]} */
  let history = [];
  /** @type {import('../pure/reading.js').Seen | null} */
  let seen = null;
  /** @type {import('../pure/differences.js').Addition | null} */
  let step = null;      // the addition last seen, while it is shown
  let adding = false;   // the turn's marker stands beside step's row

  function highlighted() {
    if (adding && step)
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
  /** @type {Line[]} */
  let lines = [];  // per row element of the body

  /** @param {number | string | null} from @param {number[]} shown */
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

  /** @param {number[]} shown @returns {Line} */
  function emptyrow(shown) {
    const tr = element('tr');
    const th = element('th');
    th.scope = 'row';
    tr.append(th);
    for (const n of shown) {
      const td = element('td');
      td.dataset.row = String(n);
      td.append(element('span', '', 'value'), element('span', '', 'sum'));
      tr.append(td);
    }
    return { tr, entry: null, x: null, latest: false };
  }

  // One line's numbers into its row; the latest line's new numbers as the
  // sums they are: the number above plus the one to the right (the top
  // row adds nothing).
  /** @param {Line} line @param {Entry} entry @param {number | string} x @param {boolean} latest @param {number} [places] */
  function fillrow(line, entry, x, latest, places) {
    const [th, ...cells] = /** @type {HTMLElement[]} */ ([...line.tr.children]);
    retext(th, String(x));
    const before = latest && entry.turned ? history[history.length - 2] : null;
    for (const td of cells) {
      const k = rowof(Number(td.dataset.row));
      const value = written(signedof(entry.rows[k]), places);
      if (td.dataset.value !== value) {
        td.dataset.value = value;
        retext(/** @type {Element} */ (td.firstElementChild), value);
      }
      if (line.x !== x)
        td.dataset.x = String(x);
      const sum = before && k > 0
        ? '= ' + added(signedof(before.rows[k]), signedof(entry.rows[k - 1]), places) : '';
      retext(/** @type {Element} */ (td.lastElementChild), sum);
    }
    Object.assign(line, { entry, x, latest });
  }

  // The rows it made, which have no marks yet, or true where it made the
  // whole table anew.
  /** @param {Known | null} run @returns {HTMLTableRowElement[] | true} */
  function drawtable(run) {
    const from = run ? run.x0 : null;
    const shown = orders(history);
    const body = table.tBodies[0];
    const now = (from === null) + ':' + shown.join();
    /** @type {HTMLTableRowElement[] | true} */
    const made = now !== shape ? true : [];
    if (now !== shape) {
      table.createTHead().replaceChildren(headrow(from, shown));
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
    for (const line of lines.splice(history.length))
      line.tr.remove();
    while (lines.length < history.length) {
      const line = emptyrow(shown);
      body.append(line.tr);
      lines.push(line);
      if (made !== true)
        made.push(line.tr);
    }
    history.forEach((entry, i) => {
      const x = !run ? entry.turns : run.xof ? run.xof(entry.turns) : Number(run.x0) + entry.turns;
      const latest = i === history.length - 1;
      const line = lines[i];
      if (line.entry !== entry || line.x !== x || line.latest !== latest)
        fillrow(line, entry, x, latest, run ? run.places : undefined);
    });
    return made;
  }

  // The column of the engine's current row marked, as the row being added
  // while a turn's marker stands beside it: classes alone, so a turn's
  // steps cost the table no new cells.
  // Only the rows given, where given: new rows of a long table.
  /** @param {Element[]} [rows] */
  function marktable(rows = [table]) {
    const current = String(highlighted());
    for (const el of /** @type {HTMLElement[]} */ (rows.flatMap((row) => [...row.querySelectorAll('[data-row], [data-order]')]))) {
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
      (carried.has(1) ? '; the carry out of place 1 leaves the row' + (seen && seen.bell ? ', and the bell rings.' : '.') : '.'));
    stepbox.dataset.row = String(orderof(row));
    stepbox.dataset.carries = step.carries.join(',');
  }

  // What changed since it was last drawn, while the panel is open (folded,
  // it keeps what it showed): the table's lines where the history or the
  // numbering is another, the marks of its columns and the addition.
  /** @type {Entry[] | null} */
  let drawnlines = null;
  /** @type {number | string | null | undefined} */
  let drawnx0;
  let drawnmarks = '';
  /** @type {string | null} */
  let drawnstep = null;
  function draw() {
    if (!box.open)
      return;
    const run = known();
    const x0 = run ? run.x0 : null;
    const marks = highlighted() + ':' + adding;
    if (drawnlines !== history || drawnx0 !== x0) {
      const made = drawtable(run);
      if (made === true)
        drawnmarks = '';
      else if (made.length && marks === drawnmarks)
        marktable(made);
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
    seen = reading();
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
  // a turn (in a continuous run, no wait comes between turns), as the
  // engine shows each update. Where nothing changed on the screen since,
  // the wait that follows needs no reading of its own (the cursor it moved
  // is read in SET mode only, which changes the menu line).
  /** @type {Element | null} */
  let counterline = null;
  let countertext = '', following = false, changed = true;
  engine.on('shown', () => {
    if (!following)
      return;
    changed = true;
    const text = counterline ? counterline.textContent || '' : '';
    if (stepwise() || text !== countertext) {
      countertext = text;
      readnow();
    }
  });
  function readnow() {
    look();
    changed = false;
  }
  function watch() {
    if (following)
      return;
    counterline = seen && seen.counterline >= 0 ? screen.children[seen.counterline] : null;
    countertext = counterline ? counterline.textContent || '' : '';
    following = true;
    changed = true;
    if (stepwise())
      readnow();  // the turn's first step, where it shows already
  }
  function unwatch() {
    following = false;
  }

  box.addEventListener('toggle', () => {
    if (box.open) {
      readnow();
      if (currentrun().state() === 'running')
        watch();
    } else {
      unwatch();
    }
  });
  engine.on('running', () => {
    if (box.open)
      watch();
  });
  engine.on('waiting', () => {
    const seenall = following && !changed;
    unwatch();
    if (seenall)
      draw();
    else
      readnow();
  });
  engine.on('ended', unwatch);
  // Once the page has typed keys into the engine, it may know another run
  // (the X from which the lines are numbered), after the engine's last wait.
  engine.on('typed', draw);
}
