// The printed table's rows in the page, those in view only: #log-table
// holds the rows in view and a few beside them, two spacer rows standing
// for the rest (its aria-rowcount gives the whole count, each row its
// aria-rowindex), so that however long the table, a line costs the same.
//
// A line's row gives, first, what a reader looks for: its X where the page
// knows it, its check, and its value; then its number and ENGINE.LOG's 31
// digits. The row's data-x, data-value and data-check ("ok", "wrong" or
// "off") say the same for tests and automation.

import { $ } from '../shared/dom.js';
import { cellsof, digits, itemat, itemcount, itemofline, marks, runs } from './lines.js';

const OVERSCAN = 12;      // rows rendered beyond those in view, each side

/** @param {string} text @param {string} title */
function cell(text, title) {
  const td = document.createElement('td');
  td.textContent = text;
  if (title)
    td.title = title;
  return td;
}

/** @param {number} i */
function linerow(i) {
  const tr = document.createElement('tr');
  const cells = cellsof(i);
  cells.forEach((text, k) => tr.appendChild(cell(text, k === 2 && text.length > 16 ? text : '')));
  tr.dataset.line = String(i + 1);
  tr.dataset.digits = digits[i];
  const m = marks[i];
  if (m) {
    tr.dataset.x = m.x;
    tr.dataset.value = m.value;
    tr.dataset.check = m.check;
  }
  return tr;
}

/** @param {number} r */
function headrow(r) {
  const tr = document.createElement('tr');
  tr.className = 'run';
  const th = document.createElement('th');
  th.colSpan = 5;
  th.scope = 'rowgroup';
  th.textContent = runs[r].title;
  th.style.setProperty('--run', runs[r].colour);
  tr.appendChild(th);
  return tr;
}

/** @param {number} px */
function spacer(px) {
  const tr = document.createElement('tr');
  tr.className = 'spacer';
  tr.setAttribute('aria-hidden', 'true');
  const td = document.createElement('td');
  td.colSpan = 5;
  td.style.height = `${px}px`;
  tr.appendChild(td);
  return tr;
}

/** @param {number} item */
function rowat(item) {
  const at = itemat(item);
  const tr = at.line === undefined ? headrow(at.run) : linerow(at.line);
  tr.setAttribute('aria-rowindex', String(item + 2));
  return tr;
}

// The rows in the page: those of the items from view.first up to
// view.last, between the two spacers; a new line, or a new mark, adds or
// redraws its row alone, and rows leave the page as they leave the range.
let view = { first: 0, last: 0 };
const inpage = new Map();  // item: its row
const stale = new Set();   // lines marked since their rows were made
/** @type {[HTMLTableRowElement, HTMLTableRowElement] | null} */
let spacers = null;        // [top, bottom], while the table has items
let headpx = 0;            // the header's height, measured with rowpx
let setscroll = -1;        // the scroll position the panel set itself
let rowpx = 0;             // a row's height, once measured
let viewpx = 0;            // the height the scroller shows rows in, at most, measured with rowpx
let following = true;      // the table's end stays in view as lines come

// Rows for the items from first up to last, in a fragment.
/** @param {number} first @param {number} last */
function rowsfor(first, last) {
  const part = document.createDocumentFragment();
  for (let item = first; item < last; item++) {
    const tr = rowat(item);
    inpage.set(item, tr);
    part.appendChild(tr);
  }
  return part;
}

// Brings the rows in the page up to the items in view; whole, every row
// made again (after a reset, or runs put back), else those from the item
// from on (a run begun at the end, its heading there).
/** @param {boolean} whole @param {number} [from] */
export function drawtable(whole, from = Infinity) {
  const table = /** @type {HTMLTableElement | null} */ ($('log-table'));
  const body = table && table.tBodies[0];
  if (!body)
    return;
  const scroller = /** @type {HTMLElement} */ (table.parentElement);
  const count = itemcount();
  table.setAttribute('aria-rowcount', String(count + 1));
  if (!count || whole || !spacers) {
    body.replaceChildren();
    inpage.clear();
    stale.clear();
    view = { first: 0, last: 0 };
    spacers = count ? [spacer(0), spacer(0)] : null;
    if (!spacers)
      return;
    body.append(...spacers);
  }
  if (!rowpx)
    measure(table, spacers[0], digits.length ? linerow(0) : rowat(0));
  if (from < view.last) {
    for (const [item, tr] of inpage)
      if (item >= from) {
        tr.remove();
        inpage.delete(item);
      }
    view.last = Math.max(view.first, from);
  }
  // A table taller than its scroller can show has the scroller at its
  // greatest height, which the style then sets, the scroller contained.
  scroller.classList.toggle('full', headpx + count * rowpx > viewpx);
  const inview = Math.ceil(viewpx / rowpx);
  const top = following ? count - inview : Math.floor(Math.max(0, scroller.scrollTop - headpx) / rowpx);
  const first = Math.max(0, top - OVERSCAN);
  const last = Math.min(count, top + inview + OVERSCAN);
  for (const [item, tr] of inpage)
    if (item < first || item >= last) {
      tr.remove();
      inpage.delete(item);
    }
  for (const i of stale) {
    const item = itemofline(i);
    const old = inpage.get(item);
    if (old) {
      const tr = rowat(item);
      old.replaceWith(tr);
      inpage.set(item, tr);
    }
  }
  stale.clear();
  const kept = inpage.size ? [Math.max(first, view.first), Math.min(last, view.last)] : [last, last];
  spacers[0].after(rowsfor(first, kept[0]));
  spacers[1].before(rowsfor(kept[1], last));
  spacers[0].cells[0].style.height = `${first * rowpx}px`;
  spacers[1].cells[0].style.height = `${(count - last) * rowpx}px`;
  view = { first, last };
  if (following)
    follow(scroller, table);
}

// A row's height, the header's and the scroller's at its tallest (it
// grows with the table up to its max-height), from a probe row put in
// after place and taken out again: measured once, not at each draw, as
// reading them lays the page out in the middle of a frame.
/** @param {HTMLTableElement} table @param {Element} place @param {HTMLTableRowElement} probe */
function measure(table, place, probe) {
  place.after(probe);
  rowpx = probe.getBoundingClientRect().height || 20;
  headpx = table.tHead ? table.tHead.getBoundingClientRect().height : 0;
  const scroller = /** @type {HTMLElement} */ (table.parentElement);
  viewpx = Math.max(scroller.clientHeight, parseFloat(getComputedStyle(scroller).maxHeight) || 0);
  probe.remove();
}

// Rows measured before the first line comes, where the table shows, so
// that a fast run's first frame does not wait for it.
export function premeasure() {
  const table = /** @type {HTMLTableElement | null} */ ($('log-table'));
  const body = table && table.tBodies[0];
  if (!body || rowpx || !table.getClientRects().length)
    return;
  const probe = document.createElement('tr');
  ['0', 'ok', '0', '1', '0'].forEach((text) => probe.appendChild(cell(text, '')));
  measure(table, body.appendChild(document.createElement('tr')), probe);
  body.lastElementChild?.remove();
}

// The table's end kept in view: scrolled to once the frame's layout is
// done (a ResizeObserver's turn, as the table grows), not at once, which
// would make the browser lay out the page again in the middle of a frame.
/** @type {ResizeObserver | null} */
let pinning = null;
/** @param {HTMLElement} scroller @param {HTMLTableElement} table */
function follow(scroller, table) {
  if (!window.ResizeObserver) {
    scroller.scrollTop = scroller.scrollHeight;
    setscroll = scroller.scrollTop;
    return;
  }
  if (!pinning) {
    pinning = new ResizeObserver(() => {
      if (!following)
        return;
      scroller.scrollTop = scroller.scrollHeight;
      setscroll = scroller.scrollTop;
    });
    pinning.observe(table);
    pinning.observe(scroller);
  }
}

// Line i's row made again at the next draw, its mark having changed.
/** @param {number} i */
export function restale(i) {
  stale.add(i);
}

// Rows measured again at the next draw (after a resize).
export function remeasure() {
  rowpx = 0;
}

// The table's rows after its scroller scrolled: the end followed where
// the user scrolled to it.
/** @param {HTMLElement} scroller */
export function scrolled(scroller) {
  if (scroller.scrollTop === setscroll)
    return;  // the panel's own, keeping the end in view
  setscroll = -1;
  following = scroller.scrollHeight - scroller.scrollTop - scroller.clientHeight < rowpx;
  drawtable(false);
}
