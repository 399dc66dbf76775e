// The printed table: ENGINE.LOG as the engine writes it, in runs. Each run
// (the stored lines, a carry of the calculator's report, a table of a
// function, each of its re-sets, the lines after a hand edit) is a section
// of #log-table with a heading row of its own, and a series of its own on
// #log-chart (uPlot).
//
// Its lines and runs are lines.js; it shows them in rows in view alone
// (rows.js), on a chart (chart.js), in print and as CSV (print.js). The
// table and the chart catch up at most once per animation frame, however
// many lines come meanwhile.
//
// reset(lines) shows every stored line afresh (at start, and when the log
// is emptied), a run still without lines kept for the lines to come;
// add(line) one more line once it is stored; a line is the 31
// digits, with or without its CR LF. section(options) starts a run.
// watchlines(f) has f called with each added line's digits, a function
// mark(m) that shows the line's check (lines.js, setmark) and the line's
// number. sections() and checks() give the runs and the lines' checks
// (checkof(m) one line's), newestfixed() the newest run's table,
// putback() puts them back (after a reload). chart() is the chart's uPlot
// instance, once drawn.

import { chart, drawchart, dropchart, inview, resize } from './chart.js';
import { digits, dirty, marks, newrun, replot, runof, runs, setmark, store, valueof } from './lines.js';
import { csv, linkcsv, printview } from './print.js';
import { drawtable, premeasure, remeasure, restale, scrolled } from './rows.js';
import { $ } from '../shared/dom.js';

let pending = false;

function draw() {
  pending = false;
  drawtable(dirty.table, dirty.from);
  dirty.table = false;
  dirty.from = Infinity;
  drawchart();
}

function schedule() {
  if (!pending) {
    pending = true;
    requestAnimationFrame(draw);
  }
}

/** @param {number} i @param {import('./lines.js').Mark} m */
function mark(i, m) {
  setmark(i, m);
  restale(i);
  schedule();
}

/** @typedef {(digits: string, mark: (m: import('./lines.js').Mark) => void, line: number) => void} Watcher */
/** @type {Watcher | null} */
let watcher = null;

// Every stored line afresh, in one run of its own; a run begun and still
// without lines (a table started as the page reads the stored lines) goes
// on after them, as the run of the lines to come.
/** @param {string[]} lines */
export function reset(lines) {
  const last = runs[runs.length - 1];
  const waiting = last && last.start === digits.length ? last : null;
  digits.length = 0;
  marks.length = 0;
  runs.length = 0;
  dirty.table = true;
  dropchart();
  if (lines.length)
    newrun({ title: 'ENGINE.LOG as stored' });
  lines.forEach(store);
  if (waiting)
    newrun(waiting);
  schedule();
}

/** @param {string} line */
export function add(line) {
  const i = store(line);
  schedule();
  if (i >= 0 && watcher)
    watcher(digits[i], (m) => mark(i, m), i);
}

// The lines from now on are a run of their own: { title, heading (for
// print, the title where not given), checked (its lines are marked),
// fixed (where its lines are a function table's: { decimals, guard }, the
// values' fixed point), keyed (where the page keyed its rows in: { rows,
// known }, the engine's rows then and what the page knows of the run, for
// a Resume after it), written (where
// its lines are a polynomial's: the polynomial as the calculator writes
// it) }.
/** @param {import('./lines.js').Section} options */
export function section(options) {
  newrun(options);
  schedule();
}

// A line's check as kept: { x, check, exact }, exact what a wrong line
// should be, or what follows "off".
/** @param {import('./lines.js').Mark} m */
export function checkof(m) {
  return { x: m.x, check: m.check, exact: m.check === 'ok' ? undefined : m.note.replace(/^: should be /, '') };
}

// Every line's check, or null where the line is not checked.
export function checks() {
  return marks.map((m) => (m ? checkof(m) : null));
}

// The runs, as section() started them, each with its first line: { start,
// title, heading, checked, fixed }.
export function sections() {
  return runs.map((run) => ({
    start: run.start, title: run.title, heading: run.heading, checked: run.checked, fixed: run.fixed,
    ...(run.keyed && { keyed: run.keyed }), ...(run.written && { written: run.written }),
  }));
}

// The newest run's fixed point and table, as section() was given it, or
// null.
export function newestfixed() {
  return runs.length ? runs[runs.length - 1].fixed : null;
}

// The runs and the lines' checks put back, as sections() and checks() gave
// them (after a reload); kept null leaves the runs as they are. A run that
// would start beyond the stored lines, or before the run ahead of it, is
// left out, and the lines before the first are a run of their own. A
// checked line's value is, in a run of fixed point, fixedvalue(digits,
// fixed), elsewhere its signed value, as the line showed it.
/**
 * @param {import('./lines.js').KeptSection[] | null} kept
 * @param {({ x: string, check: string, exact?: string } | null)[]} list
 * @param {(digits: string, fixed: import('../pure/fntable.js').Fixed) => string} fixedvalue
 */
export function putback(kept, list, fixedvalue) {
  if (kept) {
    // A run begun since, after the stored lines, goes on after the kept ones.
    const begun = runs.filter((run) => run.start >= digits.length);
    runs.length = 0;
    if (digits.length && (!kept.length || kept[0].start !== 0))
      newrun({ title: 'ENGINE.LOG as stored' }, 0);
    for (const run of kept)
      if (run.start <= digits.length && (!runs.length || run.start >= runs[runs.length - 1].start))
        newrun(run, run.start);
    for (const run of begun)
      newrun(run, digits.length);
  }
  list.forEach((given, i) => {
    if (!given || i >= digits.length)
      return;
    const fixed = runs[runof(i)].fixed;
    const value = fixed ? fixedvalue(digits[i], fixed) : valueof(i);
    const note = given.check === 'wrong' ? `: should be ${given.exact}` : given.check === 'off' ? given.exact ?? '' : '';
    const right = given.check === 'ok' ? value : given.check === 'wrong' ? given.exact : undefined;
    marks[i] = { x: given.x, value, check: given.check, note, exact: right === undefined ? undefined : Number(right) };
  });
  replot();
  dropchart();
  dirty.table = true;
  schedule();
}

// The lines stored so far.
export function count() {
  return digits.length;
}

/** @param {Watcher} callback */
export function watchlines(callback) {
  watcher = callback;
}

export { chart, csv, printview };

export function setup() {
  const table = $('log-table');
  if (!table)
    return;
  const scroller = /** @type {HTMLElement} */ (table.parentElement);
  scroller.addEventListener('scroll', () => scrolled(scroller), { passive: true });
  window.addEventListener('resize', () => {
    remeasure();
    dirty.table = true;
    resize();
    schedule();
  });
  // The chart out of view is drawn once it comes into view again.
  const box = $('log-chart');
  if (box && window.IntersectionObserver)
    new IntersectionObserver((entries) => {
      if (inview(entries[entries.length - 1].isIntersecting))
        schedule();
    }).observe(box);
  const print = $('log-print');
  if (print)
    print.addEventListener('click', () => {
      printview();
      window.print();
    });
  window.addEventListener('beforeprint', printview);
  // Print media without a beforeprint (a print preview, emulated media).
  window.matchMedia('print').addEventListener('change', (query) => { if (query.matches) printview(); });
  const link = $('log-csv');
  if (link)
    ['click', 'auxclick', 'contextmenu'].forEach((type) => link.addEventListener(type, linkcsv));
  schedule();
  requestAnimationFrame(premeasure);
}
