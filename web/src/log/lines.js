// The printed table's lines and runs, which its rows (rows.js), its chart
// (chart.js) and its print and CSV (print.js) show: ENGINE.LOG's lines as
// 31-digit strings, each line's check where the page has marked it, and
// the runs (the sections) they fall in, each with its series of points for
// the chart. The runs of one table of a function (its first settings, its
// re-sets: their fixed.id is the same) share one series, which marks where
// each re-set begins. The chart keeps at most MOSTPOINTS points a series,
// every second one dropped once there are more, so each draw costs the
// same.
//
// dirty says what the next draw must make again: the table's rows all
// (table), or those from an item on (from: a run begun at the end makes
// its heading's row alone), the chart's data (chart).

import { fromorigin, originof } from '../pure/ticks.js';
import { signedof } from '../pure/tens.js';

const MOSTPOINTS = 1024;  // points a series keeps on the chart
export const COLOURS = ['#3d8fe0', '#e0913d', '#4fb36a', '#c45bd8', '#d8c24a', '#5bc9d8', '#e05b5b', '#9aa0ab'];

/**
 * @typedef {{ x: string, value: string, check: string, note: string, exact?: number }} Mark
 * @typedef {{ xs: number[], ys: number[], stride: number, seen: number, last: [number, number] | null, origin?: string }} Series
 * @typedef {import('../pure/fntable.js').Fixed | import('../pure/fntable.js').Made} AnyFixed
 * @typedef {{ rows: string[], known: import('../operator/check.js').Known }} Keyed
 * @typedef {{ title: string, heading?: string, checked?: boolean, fixed?: AnyFixed | null, keyed?: Keyed, written?: string }} Section
 * @typedef {Section & { start: number }} KeptSection
 * @typedef {{ points: Series, curve: Series, resets: Series, series: number, colour: string }} Plot
 * @typedef {{ start: number, title: string, heading: string, checked: boolean,
 *   fixed: AnyFixed | null, keyed?: Keyed, written?: string } & Plot} Run
 */

/** @type {string[]} */
export const digits = [];   // the lines, as 31-digit strings
/** @type {(Mark | null)[]} */
export const marks = [];    // per line, its check
/** @type {Run[]} */
export const runs = [];     // the sections
export const dirty = { table: true, from: Infinity, chart: false };

// --- The runs.

// A run from the line start on (the next line unless given).
/** @param {Section} options @param {number} [start] */
export function newrun(options, start = digits.length) {
  // A run still without lines gives way to the next.
  if (runs.length && runs[runs.length - 1].start === start)
    runs.pop();
  const fixed = options.fixed || null;
  const run = {
    start, title: options.title, heading: options.heading || options.title, checked: !!options.checked,
    fixed, ...(options.keyed && { keyed: options.keyed }), ...(options.written && { written: options.written }),
    ...plotof({ fixed }, runs[runs.length - 1]),
  };
  runs.push(run);
  dirty.chart = true;
  if (start < digits.length)
    dirty.table = true;
  else
    dirty.from = Math.min(dirty.from, start + runs.length - 1);
  return run;
}

function lastrun() {
  if (!runs.length)
    newrun({ title: 'ENGINE.LOG' });
  return runs[runs.length - 1];
}

// The table of a function that a run is a part of, as the page keeps it
// (fnpanel.js), or null: a run of anything else, or a table of a function
// kept by an older page, with its fixed point alone.
/** @param {{ fixed: AnyFixed | null }} run */
export function tableof(run) {
  return run.fixed && 'id' in run.fixed ? run.fixed : null;
}

// Whether run follows before as a part of the same table of a function.
/** @param {{ fixed: AnyFixed | null }} run @param {Run | undefined} before */
export function sametable(run, before) {
  const table = tableof(run), was = before && tableof(before);
  return !!(table && was && table.id === was.id);
}

// The series on the chart of a run that follows before: the table's, where
// it goes on with it; its own, in a colour of its own, where it does not.
/** @param {{ fixed: AnyFixed | null }} run @param {Run | undefined} before @returns {Plot} */
function plotof(run, before) {
  if (before && sametable(run, before))
    return { points: before.points, curve: before.curve, resets: before.resets, series: before.series, colour: before.colour };
  const n = before ? before.series + 1 : 0;
  return { points: series(), curve: series(), resets: series(), series: n, colour: COLOURS[n % COLOURS.length] };
}

// The run of line i: the last that starts at or before it.
/** @param {number} i */
export function runof(i) {
  let low = 0, high = runs.length - 1;
  while (low < high) {
    const mid = (low + high + 1) >> 1;
    if (runs[mid].start <= i)
      low = mid;
    else
      high = mid - 1;
  }
  return low;
}

// The line after run r's last.
/** @param {number} r */
export function runend(r) {
  return r + 1 < runs.length ? runs[r + 1].start : digits.length;
}

// The table's items: each run's heading row, then its lines. Item of line i
// in run r is i + r + 1; run r's heading is runs[r].start + r.
export function itemcount() {
  return digits.length + runs.length;
}

/** @param {number} item @returns {{ run: number, line?: number }} */
export function itemat(item) {
  let low = 0, high = runs.length - 1;
  while (low < high) {
    const mid = (low + high + 1) >> 1;
    if (runs[mid].start + mid <= item)
      low = mid;
    else
      high = mid - 1;
  }
  const line = item - low - 1;
  return line < runs[low].start ? { run: low } : { run: low, line };
}

/** @param {number} i */
export function itemofline(i) {
  return i + runof(i) + 1;
}

// --- The chart's series: x and y, thinned to at most MOSTPOINTS.

/** @returns {Series} */
export function series() {
  return { xs: [], ys: [], stride: 1, seen: 0, last: null };
}

/** @param {Series} s @param {number} x @param {number} y */
function addpoint(s, x, y) {
  if (s.seen++ % s.stride === 0) {
    s.xs.push(x);
    s.ys.push(y);
    s.last = null;
  } else {
    s.last = [x, y];  // the newest point shows until the next kept one
  }
  if (s.xs.length > MOSTPOINTS) {
    s.xs = s.xs.filter((_, i) => i % 2 === 0);
    s.ys = s.ys.filter((_, i) => i % 2 === 0);
    s.stride *= 2;
  }
  dirty.chart = true;
}

// The series as the chart takes it, its newest point last.
/** @param {Series} s */
export function facet(s) {
  return s.last ? [s.xs.concat(s.last[0]), s.ys.concat(s.last[1])] : [s.xs, s.ys];
}

// --- Lines and their marks.

// A line's signed value as a double, for the chart: a positive one read
// straight from its digits, with no BigInt, which a start with 100,000
// stored lines would make for each.
/** @param {string} line */
function approx(line) {
  return line.charCodeAt(0) >= 53 ? Number(signedof(line)) : Number(line);  // from '5' on, negative
}

// One more line, its 31 digits with or without its line end; gives its
// index, or -1 for what is no line.
/** @param {string} line */
export function store(line) {
  line = String(line).replace(/\r?\n$/, '');
  if (!/^[0-9]{31}$/.test(line))
    return -1;
  const run = lastrun();
  digits.push(line);
  marks.push(null);
  if (!run.checked)
    addpoint(run.points, digits.length, approx(line));
  return digits.length - 1;
}

// The line i is checked: mark { x, value, check, note, exact }: its X, its
// value as shown, "ok", "wrong" or "off" and what follows that in the
// check's cell, and the exact value at X for the chart's curve.
/** @param {number} i @param {Mark} m */
export function setmark(i, m) {
  marks[i] = m;
  plotmark(runof(i), i);
}

// Line i's point on the chart, in run r; the first line of a run that
// goes on with its table marks a re-set. Its X is drawn from the origin
// its table's first X gives (ticks.js), kept with the table's points.
/** @param {number} r @param {number} i */
function plotmark(r, i) {
  const run = runs[r], m = marks[i];
  if (!m)
    return;
  const s = run.points;
  s.origin ??= originof(m.x);
  const x = fromorigin(m.x, s.origin);
  addpoint(run.points, x, Number(m.value));
  if (m.exact !== undefined)
    addpoint(run.curve, x, m.exact);
  if (i === run.start && sametable(run, runs[r - 1]))
    addpoint(run.resets, x, Number(m.value));
}

// Line i's signed value, as text.
/** @param {number} i */
export function valueof(i) {
  return signedof(digits[i]).toString();
}

// The cells of line i: X, check, value, line, ENGINE.LOG.
/** @param {number} i */
export function cellsof(i) {
  const m = marks[i];
  const value = m ? m.value : valueof(i);
  const check = m ? m.check + (m.note || '') : '';
  return [m ? m.x : '', check, value, String(i + 1), digits[i]];
}

// Every run's points on the chart afresh, from its lines and their marks,
// as store() and setmark() add them.
export function replot() {
  runs.forEach((run, r) => {
    Object.assign(run, plotof(run, runs[r - 1]));
    for (let i = run.start; i < runend(r); i++) {
      if (!run.checked)
        addpoint(run.points, i + 1, approx(digits[i]));
      else
        plotmark(r, i);
    }
  });
}
