// The method beside the engine: the classic table of differences, one line
// per X (X, T and the differences the engine's rows hold, as signed values),
// built from what the page reads on the engine's screen, so it is right
// after hand edits too; and, while a turn goes on, the addition the marker
// stands beside, with the places that carry.
//
// The table keeps the whole run from its first X, however long: its lines
// are the history of differences.js, and only the lines in its box's view
// are rows of the table, in a space as high as all of them, drawn at most
// once a frame and only while the panel is open and on the screen (it
// catches up when shown). Its box follows the newest line unless the user
// scrolls away from the end, and again once they scroll back to it. In a
// table of a function the page re-sets the engine now and then, keying in
// fresh settings at the next X: the table goes on as one, and the line
// where it was re-set is marked, with why.
//
// Cells carry data-x, data-row (0 for T, 1 to 7 for the differences) and
// data-value (the signed value); the column of the engine's current row
// has the class "current", the row being added "adding"; the latest line's
// row "latest", a re-set line's "reset" (its title says why).
//
// The screen is read each time the engine waits for a key, whether the
// panel is open or folded, so the table is right the moment it opens; the
// turns between two readings are filled in where turning the rows gives
// what the screen shows. While the engine runs with the panel open, the
// screen is read again at the end of each turn of a continuous run, and,
// at the slow pace only, at each step, for the addition the marker stands
// beside: at the quicker paces a step is too short to follow, and the
// turn's last addition is shown once it ends.

import {
  afresh, eachline, follow, goeson, history, lastaddition, nextrows, orderof, orders, rowof, rowsat, rowtext, runat, stepof,
  turnedat, turnsat,
} from '../pure/differences.js';
import { LABELS } from '../pure/reading.js';
import { signedof } from '../pure/tens.js';
import { engine } from '../../../engine/web/host.js';
import { typingnow } from '../operator/operator.js';
import { stepwise } from '../panel/pace.js';
import { currentrun, seen as reading } from '../panel/panel.js';
import { element } from '../shared/dom.js';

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

// Where the rows are drawn from: a few lines above and below the view,
// so that a short scroll shows rows already drawn; and the most pixels
// the space of all the lines is given, less than any browser's limit of
// an element's height (past it a pixel of scroll stands for more than a
// pixel of lines).
const AROUND = 6;
const MOSTHIGH = 8e6;

// The X (or the turn) of a line of a run at its counter: by the run's
// numbering (what the page knew of it, Known below), or the counter.
/** @param {Known | null} numbering @param {number} turns */
function xat(numbering, turns) {
  if (!numbering)
    return turns;
  return numbering.xof ? numbering.xof(turns) : Number(numbering.x0) + turns;
}

// The table a function table's run belongs to: its name less the line
// its counter starts at.
/** @param {Known} numbering */
const tableof = (numbering) => String(numbering.x0).replace(/:[^:]*$/, '');

// The panel in box (#method), reading the engine's screen as said above;
// known() gives what the page knows of the engine's run (check.js), whose
// x0 is the X at which the counter stands at 0, or null: the lines are
// then numbered by the counter. A table of a function's run gives besides
// xof(turns), the X at that count, and places, the decimals of its fixed
// point, in which the values are shown; its x0 names the table and the
// line its counter starts at.
/**
 * @typedef {{ tr: HTMLTableRowElement, line: number, latest: boolean }} Row
 * @typedef {{ x0: number | string, xof?: (turns: number) => string, places?: number }} Known
 * @param {HTMLDetailsElement} box @param {HTMLElement} screen
 * @param {() => Known | null} known
 */
export function methodpanel(box, screen, known) {
  const table = /** @type {HTMLTableElement} */ (box.querySelector('table'));
  const scroller = /** @type {HTMLElement} */ (box.querySelector('.method-rows'));
  const stepbox = /** @type {HTMLElement} */ (box.querySelector('.method-step'));
  const body = table.tBodies[0];
  // The space of all the lines, in which the table stands where its rows'
  // lines are.
  const space = element('div', 'method-space');
  table.replaceWith(space);
  space.append(table);
  const h = history();
  /** @type {import('../pure/reading.js').Seen | null} */
  let seen = null;
  /** @type {import('../pure/differences.js').Addition | null} */
  let step = null;      // the addition last seen, while it is shown
  let adding = false;   // the turn's marker stands beside step's row
  let stale = false;    // step not found again since the lines changed

  function highlighted() {
    if (adding && step)
      return orderof(step.row);
    if (seen && seen.set && seen.cursor)
      return orderof(seen.cursor.row);
    return 0;
  }

  // The latest run numbered as the page knows it now; a run begun where
  // the counter went back, once the page has done typing, goes on from the
  // run before where the page re-set the engine in a table of a function
  // (the same table, the next X), and is the whole table otherwise.
  function settle() {
    const run = h.runs[h.runs.length - 1];
    if (!run)
      return;
    const now = known();
    if (run.numbering !== now)
      h.dirty = Math.min(h.dirty, run.first);
    run.numbering = now;
    if (!h.pending || typingnow())
      return;
    const why = resetat(h.runs[h.runs.length - 2], run);
    if (why) {
      goeson(h, why);
    } else {
      afresh(h);
      follownewest = true;
    }
  }

  // Why the run goes on from the one before, or null where it does not:
  // both of one table of a function, its first X the one after the last
  // line before it. Its T said against what the engine would have made.
  /** @param {import('../pure/differences.js').Run} before @param {import('../pure/differences.js').Run} run */
  function resetat(before, run) {
    const was = before.numbering, now = run.numbering;
    if (!was || !now || !was.xof || !now.xof || tableof(was) !== tableof(now))
      return null;
    const x = was.xof(turnsat(h, run.first - 1) + 1);
    if (x !== now.xof(run.turns))
      return null;
    const value = (/** @type {Int32Array} */ rows) => written(signedof(rowtext(rows, 7)), now.places);
    const would = value(nextrows(h, run.first - 1)), keyed = value(rowsat(h, run.first));
    return would === keyed ? `keyed in again at X = ${x}`
      : `re-set at X = ${x}: the engine's run would have made T ${would} here; the page keyed in ${keyed}`;
  }

  // The table drawn in place: the rows in view and a few around them, each
  // row element kept while its line stays among them, only the cells
  // whose numbers changed getting new text. A change of its shape (its
  // columns, or its first heading) builds it afresh.
  let shape = '';
  /** @type {number[]} */
  let shown = [];
  /** @type {Row[]} */
  let rows = [];  // the rows drawn, in order
  // The rows' heights as last measured: the header's, a line's and the
  // latest line's, without its sums and with them (where it came by a
  // turn); which of the latest's are measured, for the type and box now.
  let headhigh = 24, linehigh = 24, measured = false;
  const latesthigh = [24, 40];
  let measuredlatest = [false, false];
  const withsums = () => Number(h.count > 1 && turnedat(h, h.count - 1));
  let follownewest = true;  // the box follows the newest line
  let scrolledto = -1;  // where the page scrolled the box last
  let lasttop = 0;      // where the box was scrolled last, by the page or the user
  let most = Infinity;  // the most the box can be high, in pixels

  /** @param {boolean} numbered */
  function headrow(numbered) {
    const head = element('tr');
    head.setAttribute('aria-rowindex', '1');
    const first = element('th', '', numbered ? 'X' : 'Turn');
    first.dataset.order = '';
    head.append(first);
    for (const n of shown) {
      const th = element('th', '', n ? 'd' + n : 'T');
      th.scope = 'col';
      th.title = NAMES[n];
      th.dataset.order = String(n);
      head.append(th);
    }
    return head;
  }

  /** @returns {Row} */
  function emptyrow() {
    const tr = element('tr');
    const th = element('th');
    th.scope = 'row';
    tr.append(th);
    for (const n of shown) {
      const td = element('td');
      td.dataset.row = String(n);
      td.append(element('span', 'value'), element('span', 'sum'));
      tr.append(td);
    }
    return { tr, line: -1, latest: false };
  }

  // One line's numbers into its row; the latest line's new numbers as the
  // sums they are: the number above plus the one to the right (the top
  // row adds nothing). before is the line before's rows, where the latest
  // came by a turn of it.
  /** @param {Row} row @param {number} i @param {Int32Array} values @param {Int32Array | null} before */
  function fillrow(row, i, values, before) {
    const run = runat(h, i);
    const x = String(xat(run.numbering, run.turns + i - run.first));
    const places = run.numbering ? run.numbering.places : undefined;
    const latest = i === h.count - 1;
    const [th, ...cells] = /** @type {HTMLElement[]} */ ([...row.tr.children]);
    retext(th, x);
    row.tr.setAttribute('aria-rowindex', String(i + 2));
    row.tr.classList.toggle('latest', latest);
    const mark = run.first === i && run.mark;
    row.tr.classList.toggle('reset', !!mark);
    if (mark) {
      row.tr.title = mark;
      th.setAttribute('aria-label', `${x}, ${mark}`);
    } else if (row.tr.title) {
      row.tr.removeAttribute('title');
      th.removeAttribute('aria-label');
    }
    for (const td of cells) {
      const k = rowof(Number(td.dataset.row));
      const v = signedof(rowtext(values, k));
      const value = written(v, places);
      if (td.dataset.value !== value) {
        td.dataset.value = value;
        retext(/** @type {Element} */ (td.firstElementChild), value);
      }
      if (td.dataset.x !== x)
        td.dataset.x = x;
      const sum = latest && before && k > 0
        ? '= ' + added(signedof(rowtext(before, k)), signedof(rowtext(values, k - 1)), places) : '';
      retext(/** @type {Element} */ (td.lastElementChild), sum);
    }
    row.line = i;
    row.latest = latest;
  }

  // The rows of lines from to to (not included) drawn; the ones made
  // anew, which have no marks yet, or true where the whole table is new.
  /** @param {number} from @param {number} to @returns {HTMLTableRowElement[] | true} */
  function drawrows(from, to) {
    const last = h.runs[h.runs.length - 1];
    const numbered = !!(last && last.numbering);
    shown = orders(h);
    const now = numbered + ':' + shown.join();
    const whole = now !== shape;
    if (whole) {
      table.createTHead().replaceChildren(headrow(numbered));
      body.replaceChildren();
      rows = [];
      shape = now;
      measureagain();
    }
    const valid = (/** @type {Row} */ row) => row.line < h.dirty && row.latest === (row.line === h.count - 1);
    const kept = rows.filter((row) => row.line >= from && row.line < to && valid(row));
    const spare = rows.filter((row) => !kept.includes(row));
    for (const row of spare)
      row.tr.remove();
    /** @type {HTMLTableRowElement[]} */
    const made = [];
    /** @type {Row[]} */
    const drawn = [];
    const firstkept = kept.length ? kept[0].line : to;
    let before = h.count > 1 && from >= h.count - 1 ? rowsat(h, h.count - 2) : null;
    let at = 0;
    eachline(h, from, to, (i, values, turned) => {
      let row = kept[at] && kept[at].line === i ? kept[at++] : null;
      if (!row) {
        row = spare.pop() || emptyrow();
        fillrow(row, i, values, turned ? before : null);
        if (i < firstkept)
          body.insertBefore(row.tr, kept.length ? kept[0].tr : null);
        else
          body.append(row.tr);
        made.push(row.tr);
      }
      drawn.push(row);
      if (i === h.count - 2)
        before = values.slice();
    });
    rows = drawn;
    h.dirty = Infinity;
    table.setAttribute('aria-rowcount', String(h.count + 1));
    return whole || made;
  }

  // The heights of the header, a line and the latest line, as drawn,
  // where not measured yet; true where one changed.
  function measure() {
    const high = (/** @type {Element} */ el) => el.getBoundingClientRect().height;
    const line = rows.find((row) => !row.latest);
    const latest = rows.find((row) => row.latest);
    const sums = withsums();
    let changed = false;
    if (!measured && line && table.tHead) {
      changed = Math.abs(high(table.tHead) - headhigh) + Math.abs(high(line.tr) - linehigh) > 0.5;
      [headhigh, linehigh, measured] = [high(table.tHead), high(line.tr), true];
    }
    if (!measuredlatest[sums] && latest) {
      changed = changed || Math.abs(high(latest.tr) - latesthigh[sums]) > 0.5;
      latesthigh[sums] = high(latest.tr);
      measuredlatest[sums] = true;
    }
    return changed;
  }
  const unmeasured = () => !measured || !measuredlatest[withsums()];
  function measureagain() {
    measured = false;
    measuredlatest = [false, false];
  }

  // The rows in the box's view drawn where the lines are in the space of
  // all of them: at the end while it follows the newest line. Once the
  // lines are as high as the box can be (most), the box is of that set
  // height and contained ("full"), as high as it was, so that the space's
  // new height and the rows moved in it lay out the box alone, not the
  // page.
  function drawtable() {
    const count = h.count;
    const high = count ? headhigh + (count - 1) * linehigh + latesthigh[withsums()] : 0;
    const room = Math.min(high, MOSTHIGH);
    const view = scroller.clientHeight;
    let top = scroller.scrollTop;
    if (space.style.height !== room + 'px')
      space.style.height = room + 'px';
    scroller.classList.toggle('full', room >= most);
    if (follownewest) {
      top = Math.max(0, room - view);
      if (scroller.scrollTop !== top)
        scroller.scrollTop = top;
      scrolledto = lasttop = scroller.scrollTop;
    }
    // Where the view's top is among the lines, in pixels of the lines.
    const at = high > room && room > view ? top * (high - view) / (room - view) : top;
    const from = Math.max(0, Math.min(count - 1, Math.floor(at / linehigh) - AROUND));
    const to = Math.min(count, Math.ceil((at + view) / linehigh) + AROUND);
    const made = drawrows(from, to);
    table.style.top = (top - (at - from * linehigh)) + 'px';
    return made;
  }

  // The column of the engine's current row marked, as the row being added
  // while a turn's marker stands beside it: classes alone, so a turn's
  // steps cost the table no new cells.
  // Only the rows given, where given: new rows of a long table.
  /** @param {Element[]} [trs] */
  function marktable(trs = [table]) {
    const current = String(highlighted());
    for (const el of /** @type {HTMLElement[]} */ (trs.flatMap((row) => [...row.querySelectorAll('[data-row], [data-order]')]))) {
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
    const label = element('span', 'label');
    const digits = element('span', cls);
    pre.append(label, digits, '\n');
    return [label, digits];
  });
  stepbox.append(words, pre);
  // A box that may scroll, so one the keyboard can reach and scroll.
  Object.assign(stepbox, { tabIndex: 0, role: 'region' });
  stepbox.setAttribute('aria-label', 'The addition of the turn\'s step');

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

  // What changed since it was last drawn, at most once a frame, while the
  // panel is open and on the screen (otherwise it keeps what it showed
  // until it is shown again): the table's rows where the lines, their
  // numbering or the view are other, the marks of its columns and the
  // addition.
  let frame = 0;
  let onscreen = true;
  let drawnversion = -1, drawnview = -1;
  let drawnmarks = '';
  /** @type {string | null} */
  let drawnstep = null;
  function draw() {
    frame = 0;
    if (!box.open || !onscreen)
      return;
    const marks = highlighted() + ':' + adding;
    if (drawnversion !== h.version || h.dirty !== Infinity || drawnview !== scroller.scrollTop || unmeasured()) {
      let made = drawtable();
      if (unmeasured() && measure()) {
        const again = drawtable();  // where the rows now measured stand
        made = made === true || again === true ? true : made.concat(again);
      }
      if (made === true)
        drawnmarks = '';
      else if (made.length && marks === drawnmarks)
        marktable(made);
      drawnversion = h.version;
      drawnview = scroller.scrollTop;
    }
    if (marks !== drawnmarks)
      marktable();
    const shownstep = step ? step.row + step.old + step.above : '';
    if (shownstep !== drawnstep)
      drawstep();
    drawnmarks = marks;
    drawnstep = shownstep;
  }
  function schedule() {
    if (!frame && box.open && onscreen)
      frame = requestAnimationFrame(draw);
  }

  // A scroll of the user's: the box follows the newest line again once it
  // is at its end, scrolled down to it. One that goes up leaves the newest
  // line, however near the end it still is: a smooth scroll's first steps
  // are short, and the box taken back to the end would end it there.
  scroller.addEventListener('scroll', () => {
    const up = scroller.scrollTop < lasttop;
    lasttop = scroller.scrollTop;
    if (Math.abs(scroller.scrollTop - scrolledto) < 1)
      return;
    scrolledto = -1;
    follownewest = !up && scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - linehigh / 2;
    schedule();
  }, { passive: true });
  // A wheel turned up in a box that can go up leaves the newest line at
  // once, before its scroll shows: a draw in between would take the box
  // back to the end.
  scroller.addEventListener('wheel', (event) => {
    if (event.deltaY < 0 && scroller.scrollTop > 0)
      follownewest = false;
  }, { passive: true });
  new IntersectionObserver((seen) => {
    onscreen = seen[seen.length - 1].isIntersecting;
    schedule();
  }).observe(scroller);
  // A new size of the box or of its type: the rows measured again, and
  // the most the box can be high read again.
  new ResizeObserver(() => {
    most = parseFloat(getComputedStyle(scroller).maxHeight) || Infinity;
    measureagain();
    schedule();
  }).observe(scroller);

  // A reading of the screen, and what it adds. The addition shown is the
  // one the marker stands beside, in a turn at the slow pace, and after a
  // turn its last, until the rows change other than by a turn (a hand
  // edit, or the engine cleared) or the engine is in SET mode.
  function look() {
    seen = reading();
    const changed = follow(h, seen);
    settle();
    if (h.dirty === 0)
      follownewest = true;  // a table anew
    const marked = stepof(seen);
    adding = !!marked;
    if (marked || seen.set) {
      step = marked;
      stale = false;
    } else if (changed || stale) {
      // The turn's last addition is only shown in the open panel: while it
      // is folded it is found once it opens.
      stale = !box.open;
      if (!stale)
        step = lastaddition(h);
    }
    schedule();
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
      schedule();
    else
      readnow();
  });
  engine.on('ended', unwatch);
  // Once the page has typed keys into the engine, it may know another run
  // (the X from which the lines are numbered), after the engine's last wait,
  // and a run begun while it typed is settled.
  engine.on('typed', () => {
    settle();
    schedule();
  });
}
