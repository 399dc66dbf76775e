// The printed table: ENGINE.LOG as the engine writes it, in runs. Each run
// (the stored lines, a carry of the calculator's report, a table of a
// function, each of its re-sets, the lines after a hand edit) is a section
// of #log-table with a heading row of its own, and a series of its own on
// #log-chart (uPlot).
//
// A line's row gives, first, what a reader looks for: its X where the page
// knows it, its check, and its value; then its number and ENGINE.LOG's 31
// digits. The row's data-x, data-value and data-check ("ok", "wrong" or
// "off") say the same for tests and automation.
//
// However long the table, a line costs the same: #log-table holds only the
// rows in view and a few beside them, two spacer rows standing for the
// rest (its aria-rowcount gives the whole count, each row its
// aria-rowindex), and the table and the chart catch up at most once per
// animation frame. The chart keeps at most MOSTPOINTS points a series,
// every second one dropped once there are more, so each draw costs the
// same too.
//
// Once the chart has been still for STILL ms, it shows as a picture of its
// canvas (an img), the canvas itself hidden: a canvas on the page is handed
// to the compositor again at every frame the page draws, as the engine's
// screen does eight times a turn, and a picture is not. Out of view, the
// chart is not drawn at all until it comes into view.
//
// "Print the table" (#log-print) lays the whole table out as a published
// table (#log-print-view, shown in print alone, see panels.css), and so
// does the browser's own print; "Download CSV" (#log-csv) gives its lines.
//
// reset(lines) shows every stored line afresh (at start, and when the log
// is emptied), add(line) one more line once it is stored; a line is the 31
// digits, with or without its CR LF. section(options) starts a run.
// watchlines(f) has f called with each added line's digits and a function
// mark(m) that shows the line's check (see mark below). sections() and
// checks() give the runs and the lines' checks, putback() puts them back
// (after a reload).
// chart() is the uPlot instance, once drawn: uPlot is the page's global,
// where the build has it.

import * as exact from './exact.js';

const CHARTHEIGHT = 220;
const STILL = 1000;       // ms without a draw before the chart becomes a picture
const MOSTPOINTS = 1024;  // points a series keeps on the chart
const MOSTRUNS = 24;      // the runs the chart shows, the last ones
const OVERSCAN = 12;      // rows rendered beyond those in view, each side
const GROUP = 5;          // printed lines per group
const COLOURS = ['#3d8fe0', '#e0913d', '#4fb36a', '#c45bd8', '#d8c24a', '#5bc9d8', '#e05b5b', '#9aa0ab'];

const digits = [];   // the lines, as 31-digit strings
const marks = [];    // per line, its check: null or { x, value, check, note }
const runs = [];     // the sections: { start, title, heading, checked, fixed, points, curve, colour }
let pending = false;
let rowpx = 0;       // a row's height, once measured
let following = true;  // the table's end stays in view as lines come
let afresh = true;     // every row to be made again at the next draw
let plot = null, chartruns = -1, chartdirty = false;
let chartseen = true;  // some of the chart is in view: it is drawn only then

function $(id) {
  return document.getElementById(id);
}

// --- The runs.

// A run from the line start on (the next line unless given).
function newrun(options, start = digits.length) {
  // A run still without lines gives way to the next.
  if (runs.length && runs[runs.length - 1].start === start)
    runs.pop();
  const run = {
    start, title: options.title, heading: options.heading || options.title, checked: !!options.checked,
    fixed: options.fixed || null, points: series(), curve: series(), colour: COLOURS[runs.length % COLOURS.length],
  };
  runs.push(run);
  chartdirty = true;
  afresh = true;
  return run;
}

function lastrun() {
  if (!runs.length)
    newrun({ title: 'ENGINE.LOG' });
  return runs[runs.length - 1];
}

// The run of line i: the last that starts at or before it.
function runof(i) {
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

// The table's items: each run's heading row, then its lines. Item of line i
// in run r is i + r + 1; run r's heading is runs[r].start + r.
function itemcount() {
  return digits.length + runs.length;
}

function itemat(item) {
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

// --- The chart's series: x and y, thinned to at most MOSTPOINTS.

function series() {
  return { xs: [], ys: [], stride: 1, seen: 0, last: null };
}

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
  chartdirty = true;
}

function facet(s) {
  return s.last ? [s.xs.concat(s.last[0]), s.ys.concat(s.last[1])] : [s.xs, s.ys];
}

// --- Lines and their marks.

// A line's signed value as a double, for the chart: a positive one read
// straight from its digits, with no BigInt, which a start with 100,000
// stored lines would make for each.
function approx(line) {
  return line.charCodeAt(0) >= 53 ? Number(exact.signed(BigInt(line))) : Number(line);  // from '5' on, negative
}

function store(line) {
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
function mark(i, m) {
  marks[i] = m;
  stale.add(i);
  const run = runs[runof(i)];
  addpoint(run.points, Number(m.x), Number(m.value));
  if (m.exact !== undefined)
    addpoint(run.curve, Number(m.x), Number(m.exact));
  schedule();
}

function signed(i) {
  return exact.signed(BigInt(digits[i])).toString();
}

// The cells of line i: X, check, value, line, ENGINE.LOG.
function cellsof(i) {
  const m = marks[i];
  const value = m ? m.value : signed(i);
  const check = m ? m.check + (m.note || '') : '';
  return [m ? m.x : '', check, value, String(i + 1), digits[i]];
}

// --- The table, rows in view only.

function cell(text, title) {
  const td = document.createElement('td');
  td.textContent = text;
  if (title)
    td.title = title;
  return td;
}

function linerow(i) {
  const tr = document.createElement('tr');
  const cells = cellsof(i);
  cells.forEach((text, k) => tr.appendChild(cell(text, k === 2 && text.length > 16 ? text : '')));
  tr.dataset.line = i + 1;
  tr.dataset.digits = digits[i];
  const m = marks[i];
  if (m) {
    tr.dataset.x = m.x;
    tr.dataset.value = m.value;
    tr.dataset.check = m.check;
  }
  return tr;
}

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
let spacers = null;        // [top, bottom], while the table has items
let headpx = 0;            // the header's height, measured with rowpx
let setscroll = -1;        // the scroll position the panel set itself

function itemofline(i) {
  return i + runof(i) + 1;
}

// Rows for the items from first up to last, in a fragment.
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
// made again (after a reset or a new run).
function drawtable(whole) {
  const table = /** @type {HTMLTableElement | null} */ ($('log-table'));
  const body = table && table.tBodies[0];
  if (!body)
    return;
  const scroller = table.parentElement;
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
  if (!rowpx) {
    const probe = digits.length ? linerow(0) : rowat(0);
    spacers[0].after(probe);
    rowpx = probe.getBoundingClientRect().height || 20;
    headpx = table.tHead ? table.tHead.getBoundingClientRect().height : 0;
    probe.remove();
  }
  const inview = Math.ceil(scroller.clientHeight / rowpx);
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
  if (following) {
    scroller.scrollTop = scroller.scrollHeight;
    setscroll = scroller.scrollTop;
  }
}

// --- The chart.

// Labels with as few significant digits as keep them apart, plain up to a
// million, then in the exponent form.
function ticks(u, splits) {
  for (let p = 1; p <= 17; p++) {
    const text = splits.map((v) => (v === 0 ? '0' : Math.abs(v) >= 1e6 || Math.abs(v) < 1e-4
      ? v.toExponential(p - 1) : String(Number(v.toPrecision(p)))));
    if (new Set(text).size === text.length)
      return text;
  }
  return splits.map(String);
}

// A scale's range over its data, pad of it to spare on each side; a
// single value (the first line) gets a span around it.
/** @param {number} pad @returns {uPlot.Range.Function} */
function spanof(pad) {
  return (u, min, max) => {
    if (min === null || max === null || !isFinite(min) || !isFinite(max))
      return [0, 1];
    const span = max - min || Math.abs(min) || 1;
    return max === min ? [min - span / 2, max + span / 2] : [min - span * pad, max + span * pad];
  };
}

// The runs the chart shows: the last ones, up to MOSTRUNS, that share the
// last one's x axis, X where its lines are checked, the line number where
// they are not; before the first line, an empty one.
function shownruns() {
  if (!runs.length)
    return [{ title: 'ENGINE.LOG', checked: false, points: series(), curve: series(), colour: COLOURS[0] }];
  let first = runs.length - 1;
  while (first > 0 && runs.length - first < MOSTRUNS && runs[first - 1].checked === runs[first].checked)
    first--;
  return runs.slice(Math.max(first, 0));
}

// The chart's options for the runs shown: per run its engine's points and,
// where the page knows the exact values, their curve.
function chartoptions(box, shown) {
  const ink = getComputedStyle(box).color;
  const grid = { stroke: 'rgba(128, 128, 128, 0.3)' };
  const xlabel = shown[0] && shown[0].checked ? 'X' : 'Line';
  const facets = [{ scale: 'x', auto: true }, { scale: 'y', auto: true }];
  const list = [{}];
  shown.forEach((r) => {
    list.push({ label: `${r.title}: the engine`, stroke: r.colour, fill: r.colour, facets,
      paths: uPlot.paths.points(), points: { show: false, size: 5, width: 0 } });
    list.push({ label: `${r.title}: exact`, stroke: r.colour, facets, width: 1, points: { show: false } });
  });
  return {
    mode: 2,
    width: box.clientWidth || 480,
    height: CHARTHEIGHT,
    scales: { x: { time: false, range: spanof(0) }, y: { range: spanof(0.05) } },
    legend: { show: false },
    cursor: { show: false },
    series: list,
    axes: [
      { label: xlabel, stroke: ink, grid, values: ticks },
      { label: 'value', stroke: ink, grid, size: 80, values: ticks },
    ],
    hooks: { draw: [drew], destroy: [undrew] },
  };
}

function chartdata(shown) {
  const data = [null];
  shown.forEach((r) => {
    data.push(facet(r.points));
    data.push(facet(r.curve));
  });
  return data;
}

function drawchart() {
  const box = $('log-chart');
  if (!box || !chartdirty || typeof uPlot !== 'function' || (plot && !chartseen))
    return;
  chartdirty = false;
  const shown = shownruns();
  const key = runs.length ? runs.length + shown[0].start : -1;
  if (!plot || key !== chartruns) {
    if (plot)
      plot.destroy();
    box.textContent = '';
    plot = new uPlot(chartoptions(box, shown), chartdata(shown), box);
    chartruns = key;
  } else {
    plot.setData(chartdata(shown));
  }
}

// At each draw the canvas shows, and its picture is made once the chart
// has been still for STILL ms, then shown in its place once decoded (the
// class "pictured" on #log-chart hides the canvas). A later draw, or the
// chart's end, supersedes a picture not yet shown.
let drawn = 0, waking = null;
function drew(u) {
  const version = ++drawn;
  u.root.parentNode.classList.remove('pictured');
  clearTimeout(waking);
  waking = setTimeout(() => picture(u, version), STILL);
}

// A chart taken away supersedes its picture not yet shown: that picture's
// canvas and box are no longer in the page.
function undrew() {
  ++drawn;
  clearTimeout(waking);
}

function picture(u, version) {
  const canvas = u.ctx.canvas;
  canvas.toBlob((blob) => {
    if (!blob || version !== drawn)
      return;
    let img = canvas.parentNode.querySelector('img.picture');
    if (!img) {
      img = document.createElement('img');
      img.className = 'picture';
      img.alt = 'Chart of the values of ENGINE.LOG';
      canvas.parentNode.insertBefore(img, canvas);
    }
    const old = img.src;
    img.src = URL.createObjectURL(blob);
    if (old)
      URL.revokeObjectURL(old);
    img.decode().then(() => {
      if (version === drawn)
        u.root.parentNode.classList.add('pictured');
    }, () => {});
  });
}

function draw() {
  pending = false;
  drawtable(afresh);
  afresh = false;
  drawchart();
}

function schedule() {
  if (!pending) {
    pending = true;
    requestAnimationFrame(draw);
  }
}

// --- Print and CSV.

// The printed table: per run a heading and its lines, X and value (the
// line and T where X is not known), in groups of GROUP lines that a page
// never breaks.
function printview() {
  const view = $('log-print-view');
  if (!view)
    return;
  const parts = [];
  runs.forEach((run, r) => {
    const end = r + 1 < runs.length ? runs[r + 1].start : digits.length;
    if (end === run.start)
      return;
    const h = document.createElement('h3');
    h.textContent = run.heading;
    const table = document.createElement('table');
    const head = table.createTHead().insertRow();
    const known = run.checked;
    for (const name of known ? ['X', 'value'] : ['Line', 'T']) {
      const th = document.createElement('th');
      th.textContent = name;
      head.appendChild(th);
    }
    let body = null;
    for (let i = run.start; i < end; i++) {
      if ((i - run.start) % GROUP === 0)
        body = table.appendChild(document.createElement('tbody'));
      const tr = body.insertRow();
      const m = marks[i];
      const cells = known && m ? [m.x, m.value] : [String(i + 1), signed(i)];
      cells.forEach((text) => { tr.insertCell().textContent = text; });
    }
    parts.push(h, table);
  });
  view.replaceChildren(...parts);
}

// One CSV field, quoted where it holds a comma, a quote or a line end.
function field(text) {
  return /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

// The table as CSV: a header row, then per line X, ENGINE.LOG's digits,
// the signed value, the shown value and the check; CR LF after each row.
function csv() {
  const rows = [['X', 'ENGINE.LOG', 'T', 'value', 'check']];
  for (let i = 0; i < digits.length; i++) {
    const m = marks[i];
    const t = signed(i);
    rows.push([m ? m.x : '', digits[i], t, m ? m.value : t, cellsof(i)[1]]);
  }
  return rows.map((row) => row.map(field).join(',') + '\r\n').join('');
}

let csvurl = null;
function linkcsv() {
  const link = /** @type {HTMLAnchorElement} */ ($('log-csv'));
  if (csvurl)
    URL.revokeObjectURL(csvurl);
  csvurl = URL.createObjectURL(new Blob([csv()], { type: 'text/csv' }));
  link.href = csvurl;
}

// --- The panel.

let watcher = null;

// The chart made again at the next draw, its runs having changed.
function dropchart() {
  if (plot)
    plot.destroy();
  plot = null;
  const box = $('log-chart');
  if (box)
    box.textContent = '';
  chartdirty = true;
}

// Every run's points on the chart afresh, from its lines and their marks,
// as store() and mark() add them.
function replot() {
  runs.forEach((run, r) => {
    run.points = series();
    run.curve = series();
    const end = r + 1 < runs.length ? runs[r + 1].start : digits.length;
    for (let i = run.start; i < end; i++) {
      const m = marks[i];
      if (!run.checked) {
        addpoint(run.points, i + 1, approx(digits[i]));
      } else if (m) {
        addpoint(run.points, Number(m.x), Number(m.value));
        if (m.exact !== undefined)
          addpoint(run.curve, Number(m.x), m.exact);
      }
    }
  });
}

// Every stored line afresh, in one run of its own.
export function reset(lines) {
  digits.length = 0;
  marks.length = 0;
  runs.length = 0;
  dropchart();
  if (lines.length)
    newrun({ title: 'ENGINE.LOG as stored' });
  lines.forEach(store);
  schedule();
}

export function add(line) {
  const i = store(line);
  schedule();
  if (i >= 0 && watcher)
    watcher(digits[i], (m) => mark(i, m));
}

// The lines from now on are a run of their own: { title, heading (for
// print, the title where not given), checked (its lines are marked),
// fixed (where its lines are a function table's: { decimals, guard }, the
// values' fixed point) }.
export function section(options) {
  newrun(options);
  schedule();
}

// Every line's check ({ x, check, exact }, exact what a wrong line should
// be, or what follows "off"), or null where the line is not checked.
export function checks() {
  return marks.map((m) => (m ? { x: m.x, check: m.check, exact: m.check === 'ok' ? undefined : m.note.replace(/^: should be /, '') } : null));
}

// The runs, as section() started them, each with its first line: { start,
// title, heading, checked, fixed }.
export function sections() {
  return runs.map((run) => ({
    start: run.start, title: run.title, heading: run.heading, checked: run.checked, fixed: run.fixed,
  }));
}

// The runs and the lines' checks put back, as sections() and checks() gave
// them (after a reload); kept null leaves the runs as they are. A run that
// would start beyond the stored lines, or before the run ahead of it, is
// left out, and the lines before the first are a run of their own. A
// checked line's value is, in a run of fixed point, fixedvalue(digits,
// fixed), elsewhere its signed value, as the line showed it.
export function putback(kept, list, fixedvalue) {
  if (kept) {
    runs.length = 0;
    if (digits.length && (!kept.length || kept[0].start !== 0))
      newrun({ title: 'ENGINE.LOG as stored' }, 0);
    for (const run of kept)
      if (run.start <= digits.length && (!runs.length || run.start >= runs[runs.length - 1].start))
        newrun(run, run.start);
  }
  list.forEach((given, i) => {
    if (!given || i >= digits.length)
      return;
    const fixed = runs[runof(i)].fixed;
    const value = fixed ? fixedvalue(digits[i], fixed) : signed(i);
    const note = given.check === 'wrong' ? `: should be ${given.exact}` : given.check === 'off' ? given.exact : '';
    const right = given.check === 'ok' ? value : given.check === 'wrong' ? given.exact : undefined;
    marks[i] = { x: given.x, value, check: given.check, note, exact: right === undefined ? undefined : Number(right) };
  });
  replot();
  dropchart();
  afresh = true;
  schedule();
}

// The lines stored so far.
export function count() {
  return digits.length;
}

export function watchlines(callback) {
  watcher = callback;
}

export function chart() {
  return plot;
}

export { csv, printview };

export function setup() {
  const table = $('log-table');
  if (!table)
    return;
  const scroller = table.parentElement;
  scroller.addEventListener('scroll', () => {
    if (scroller.scrollTop === setscroll)
      return;  // the panel's own, keeping the end in view
    setscroll = -1;
    following = scroller.scrollHeight - scroller.scrollTop - scroller.clientHeight < rowpx;
    drawtable(false);
  }, { passive: true });
  window.addEventListener('resize', () => {
    rowpx = 0;
    afresh = true;
    if (plot && box && box.clientWidth)
      plot.setSize({ width: box.clientWidth, height: CHARTHEIGHT });
    schedule();
  });
  // The chart out of view is drawn once it comes into view again.
  const box = $('log-chart');
  if (box && window.IntersectionObserver)
    new IntersectionObserver((entries) => {
      chartseen = entries[entries.length - 1].isIntersecting;
      if (chartseen && chartdirty)
        schedule();
    }).observe(box);
  const print = $('log-print');
  if (print)
    print.addEventListener('click', () => {
      printview();
      window.print();
    });
  window.addEventListener('beforeprint', printview);
  const link = $('log-csv');
  if (link)
    ['click', 'auxclick', 'contextmenu'].forEach((type) => link.addEventListener(type, linkcsv));
  schedule();
}
