// The printed table: ENGINE.LOG as the engine writes it. Each line of the
// log is a row of #log-table (its number, its 31 digits and its signed
// value, and where the page checks the table, the X it stands for and
// whether T is the polynomial's value there), and #log-chart plots T over
// the line numbers with uPlot, where the page has it.
//
// reset(lines) shows every stored line afresh (at start, and when the log
// is emptied), add(line) one more line once it is stored; a line is the 31
// digits, with or without its CR LF. The table and the chart catch up once
// per animation frame, so a burst of lines costs one redraw. watchlines(f)
// has f called with each added line's digits and a function mark(x, ok,
// exact) that shows the line's X and its check, exact being the
// polynomial's value at X; the row's data-x and data-check ("ok" or
// "wrong") say the same for tests and automation. chart() is the uPlot
// instance, once drawn.
//
// Once the chart has been still for STILL ms, it shows as a picture of its
// canvas (an img), the canvas itself hidden: a canvas on the page is handed
// to the compositor again at every frame the page draws, as the engine's
// screen does eight times a turn, and a picture is not. While new lines come
// more often than that, the canvas shows, as making a picture of each draw
// would cost more than it saves. uPlot's cursor and selection stay live
// above either.

import * as exact from './exact.js';

var CHARTHEIGHT = 220;
var STILL = 1000;  // ms without a draw before the chart becomes a picture

var digits = []; // the log's lines, as 31-digit strings
var values = []; // their signed values, in decimal
var marks = [];  // their checks: { x, check, exact, tr }
var xs = [];     // the chart's data: line numbers and values
var ys = [];
var shown = 0;   // the lines already in the table
var pending = false;
var plot = null;    // the uPlot instance, once drawn
var watcher = null; // watchlines' function

function store(line) {
  line = String(line).replace(/\r?\n$/, '');
  if (!/^[0-9]{31}$/.test(line))
    return null;
  var value = exact.signed(BigInt(line));
  var mark = {};
  digits.push(line);
  values.push(value.toString());
  marks.push(mark);
  xs.push(digits.length);
  ys.push(Number(value));
  return mark;
}

function showmark(mark) {
  var tr = mark.tr;
  tr.dataset.x = mark.x;
  tr.dataset.check = mark.check;
  tr.cells[3].textContent = mark.x;
  tr.cells[4].textContent = mark.check === 'ok' ? 'ok' : 'wrong: should be ' + mark.exact;
}

function row(n) {
  var tr = document.createElement('tr');
  var cells = [String(n + 1), digits[n], values[n], '', ''];
  for (var i = 0; i < cells.length; i++) {
    var td = document.createElement('td');
    td.textContent = cells[i];
    tr.appendChild(td);
  }
  marks[n].tr = tr;
  if (marks[n].check)
    showmark(marks[n]);
  return tr;
}

// Plain digits up to a million, then the exponent form, so the labels of
// 31-digit values stay short.
function ticks(u, splits) {
  return splits.map(function (v) {
    return Math.abs(v) >= 1e6 ? v.toExponential(1) : String(v);
  });
}

// The axes take the panel's text colour, so the chart suits the page's
// light or dark style.
function makechart(box) {
  var ink = getComputedStyle(box).color;
  var grid = { stroke: 'rgba(128, 128, 128, 0.3)' };
  var options = {
    width: box.clientWidth || 480,
    height: CHARTHEIGHT,
    scales: { x: { time: false } },
    legend: { show: false },
    series: [
      { label: 'Line' },
      { label: 'T', stroke: '#3d8fe0', width: 2, points: { show: true, size: 5 } },
    ],
    axes: [
      { label: 'Line', stroke: ink, grid: grid },
      { label: 'T', stroke: ink, grid: grid, size: 72, values: ticks },
    ],
  };
  options.hooks = { draw: [drew] };
  return new uPlot(options, [xs, ys], box);
}

// At each draw the canvas shows, and its picture is made once the chart
// has been still for STILL ms, then shown in its place once decoded (the
// class "pictured" on #log-chart hides the canvas). A later draw
// supersedes a picture not yet shown.
var drawn = 0, waking = null;
function drew(u) {
  var version = ++drawn;
  u.root.parentNode.classList.remove('pictured');
  clearTimeout(waking);
  waking = setTimeout(function () { picture(u, version); }, STILL);
}

function picture(u, version) {
  var canvas = u.ctx.canvas;
  canvas.toBlob(function (blob) {
    if (!blob || version !== drawn)
      return;
    var img = canvas.parentNode.querySelector('img.picture');
    if (!img) {
      img = document.createElement('img');
      img.className = 'picture';
      img.alt = 'Chart of T over the lines of ENGINE.LOG';
      canvas.parentNode.insertBefore(img, canvas);
    }
    var old = img.src;
    img.src = URL.createObjectURL(blob);
    if (old)
      URL.revokeObjectURL(old);
    img.decode().then(function () {
      if (version === drawn)
        u.root.parentNode.classList.add('pictured');
    }, function () {});
  });
}

// Brings the table and the chart up to the stored lines.
function draw() {
  pending = false;
  var table = /** @type {HTMLTableElement} */ (document.getElementById('log-table'));
  var body = table && table.tBodies[0];
  if (body) {
    if (body.rows.length !== shown) {
      body.textContent = '';
      shown = 0;
    }
    // New rows keep the table's end in view unless the reader scrolled up.
    var scroller = table.parentElement;
    var atend = scroller.scrollHeight - scroller.scrollTop - scroller.clientHeight < 4;
    var rows = document.createDocumentFragment();
    for (; shown < digits.length; shown++)
      rows.appendChild(row(shown));
    body.appendChild(rows);
    if (atend)
      scroller.scrollTop = scroller.scrollHeight;
  }
  var box = document.getElementById('log-chart');
  if (box && typeof uPlot === 'function') {
    if (!plot)
      plot = makechart(box);
    else
      plot.setData([xs, ys]);
  }
}

function schedule() {
  if (!pending) {
    pending = true;
    requestAnimationFrame(draw);
  }
}

export function reset(lines) {
  digits.length = 0;
  values.length = 0;
  marks.length = 0;
  xs.length = 0;
  ys.length = 0;
  shown = -1; // the table is emptied at the next draw
  for (var i = 0; i < lines.length; i++)
    store(lines[i]);
  schedule();
}

export function add(line) {
  var mark = store(line);
  schedule();
  if (mark && watcher)
    watcher(digits[digits.length - 1], function (x, ok, right) {
      mark.x = String(x);
      mark.check = ok ? 'ok' : 'wrong';
      mark.exact = right;
      if (mark.tr)
        showmark(mark);
    });
}

// Every line's check, as its mark shows it ({ x, check, exact }), or null
// where the line is not checked.
export function checks() {
  return marks.map(function (mark) { return mark.check ? { x: mark.x, check: mark.check, exact: mark.exact } : null; });
}

// The lines' checks put back, as checks() gave them (after a reload).
export function putchecks(list) {
  list.forEach(function (given, i) {
    var mark = marks[i];
    if (!given || !mark)
      return;
    mark.x = given.x;
    mark.check = given.check;
    mark.exact = given.exact;
    if (mark.tr)
      showmark(mark);
  });
}

export function watchlines(callback) {
  watcher = callback;
}

export function chart() {
  return plot;
}

// The table drawn, and the chart kept as wide as its box.
export function setup() {
  schedule();
  window.addEventListener('resize', function () {
    var box = document.getElementById('log-chart');
    if (plot && box && box.clientWidth)
      plot.setSize({ width: box.clientWidth, height: CHARTHEIGHT });
  });
}
