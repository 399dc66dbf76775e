// The printed table's chart (#log-chart, uPlot): a series per table (a run,
// or every run of one table of a function, its re-sets marked with rings
// on it), the last tables that share an x axis: tables of the same
// function, or checked runs of polynomials, X where the page knows it; or
// runs unchecked, by the line's number; where the page knows the exact
// values, their curve beside the engine's points. Each tick's label is its
// value (ticks.js); X far from 0 is drawn from its table's first X, which
// each label adds back exactly.
//
// Once the chart has been still for STILL ms, it shows as a picture of its
// canvas (an img), the canvas itself hidden: a canvas on the page is handed
// to the compositor again at every frame the page draws, as the engine's
// screen does eight times a turn, and a picture is not. Out of view, the
// chart is not drawn at all until it comes into view (inview).
//
// chart() is the uPlot instance, once drawn: uPlot is the page's global,
// where the build has it.

import { $ } from '../shared/dom.js';
import { atorigin, fromorigin, labels } from '../pure/ticks.js';
import { COLOURS, dirty, facet, runs, series, tableof } from './lines.js';

const CHARTHEIGHT = 220;
const STILL = 1000;       // ms without a draw before the chart becomes a picture
const MOSTRUNS = 24;      // the tables the chart shows, the last ones
const LABELPX = 7;        // px a figure of a tick's label takes, about

/** @type {uPlot | null} */
let plot = null;
/** @type {string | null} */
let chartruns = null;  // what the chart was made for: the tables shown and their axis
let chartseen = true;  // some of the chart is in view: it is drawn only then

/** @param {uPlot} u @param {number[]} splits */
function ticks(u, splits) {
  return labels(splits);
}

// The X axis's labels, its ticks drawn from origin: each its true X.
/** @param {string} origin */
function xticks(origin) {
  return (/** @type {uPlot} */ u, /** @type {number[]} */ splits) => labels(splits).map((label) => atorigin(label, origin));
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

// What a run's x axis is: the X of a function (its tables share one), the
// X of a polynomial, or the line's number.
/** @param {import('./lines.js').Run} run */
function axisof(run) {
  const table = tableof(run);
  return table ? `X of ${table.written}` : run.checked ? 'X' : 'line';
}

// The tables the chart shows, each as its first run (which holds the
// table's series): the last ones, up to MOSTRUNS, that share the last
// one's x axis; before the first line, an empty one.
/** @returns {import('./lines.js').Run[]} */
function shownruns() {
  if (!runs.length)
    return [{ start: 0, title: 'ENGINE.LOG', heading: 'ENGINE.LOG', checked: false, fixed: null, points: series(),
      curve: series(), resets: series(), series: 0, colour: COLOURS[0] }];
  /** @type {import('./lines.js').Run[]} */
  const shown = [];
  const axis = axisof(runs[runs.length - 1]);
  for (let r = runs.length - 1; r >= 0 && axisof(runs[r]) === axis; r--) {
    if (shown.length && shown[0].series === runs[r].series)
      shown[0] = runs[r];
    else if (shown.length === MOSTRUNS)
      break;
    else
      shown.unshift(runs[r]);
  }
  return shown;
}

// The chart's options for the runs shown: per run its engine's points and,
// where the page knows the exact values, their curve.
/** @param {HTMLElement} box @param {import('./lines.js').Run[]} shown @returns {uPlot.Options} */
function chartoptions(box, shown) {
  const ink = getComputedStyle(box).color;
  const grid = { stroke: 'rgba(128, 128, 128, 0.3)' };
  const xlabel = shown[0] && shown[0].checked ? 'X' : 'Line';
  const origin = shown[0].points.origin || '';
  const facets = [{ scale: 'x', auto: true }, { scale: 'y', auto: true }];
  const list = [{}];
  const dots = uPlot.paths.points;
  shown.forEach((r) => {
    list.push({ label: `${r.title}: the engine`, stroke: r.colour, fill: r.colour, facets,
      paths: dots && dots(), points: { show: false, size: 5, width: 0 } });
    list.push({ label: `${r.title}: exact`, stroke: r.colour, facets, width: 1, points: { show: false } });
    list.push({ label: `${r.title}: re-sets`, stroke: ink, fill: 'transparent', facets,
      paths: dots && dots(), points: { show: false, size: 11, width: 1.5 } });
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
      // Labels of an origin's many figures need room apart.
      { label: xlabel, stroke: ink, grid, values: xticks(origin), ...(origin && { space: LABELPX * (origin.length + 6) }) },
      { label: 'value', stroke: ink, grid, size: 80, values: ticks },
    ],
    hooks: { draw: [drew], destroy: [undrew] },
  };
}

// The data of the runs shown, as uPlot's mode 2 takes it: no x values of
// its own, then each series' [xs, ys], its X from the first's origin.
/** @returns {uPlot.AlignedData} */
/** @param {import('./lines.js').Run[]} shown */
function chartdata(shown) {
  /** @type {unknown[]} */
  const data = [null];
  const origin = shown[0].points.origin || '';
  shown.forEach((r) => {
    const own = r.points.origin || '';
    const by = own === origin ? 0 : fromorigin(own || '0', origin);
    for (const s of [r.points, r.curve, r.resets]) {
      const [xs, ys] = facet(s);
      data.push(by ? [xs.map((x) => x + by), ys] : [xs, ys]);
    }
  });
  return /** @type {uPlot.AlignedData} */ (data);
}

export function drawchart() {
  const box = $('log-chart');
  if (!box || !dirty.chart || typeof uPlot !== 'function' || (plot && !chartseen))
    return;
  dirty.chart = false;
  const shown = shownruns();
  const key = runs.length ? `${shown.length}:${shown[0].series}:${shown[0].checked}:${shown[0].points.origin}` : '';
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
let drawn = 0;
/** @type {ReturnType<typeof setTimeout> | undefined} */
let waking;
// The chart's box, #log-chart.
const boxof = (/** @type {uPlot} */ u) => /** @type {HTMLElement} */ (u.root.parentElement);

/** @param {uPlot} u */
function drew(u) {
  const version = ++drawn;
  boxof(u).classList.remove('pictured');
  clearTimeout(waking);
  waking = setTimeout(() => picture(u, version), STILL);
}

// A chart taken away supersedes its picture not yet shown: that picture's
// canvas and box are no longer in the page.
function undrew() {
  ++drawn;
  clearTimeout(waking);
}

/** @param {uPlot} u @param {number} version */
function picture(u, version) {
  const canvas = u.ctx.canvas;
  canvas.toBlob((blob) => {
    if (!blob || version !== drawn)
      return;
    const holder = /** @type {HTMLElement} */ (canvas.parentElement);
    let img = /** @type {HTMLImageElement | null} */ (holder.querySelector('img.picture'));
    if (!img) {
      img = document.createElement('img');
      img.className = 'picture';
      img.alt = 'Chart of the values of ENGINE.LOG';
      holder.insertBefore(img, canvas);
    }
    const old = img.src;
    img.src = URL.createObjectURL(blob);
    if (old)
      URL.revokeObjectURL(old);
    img.decode().then(() => {
      if (version === drawn)
        boxof(u).classList.add('pictured');
    }, () => {});
  });
}

// The chart made again at the next draw, its runs having changed.
export function dropchart() {
  if (plot)
    plot.destroy();
  plot = null;
  const box = $('log-chart');
  if (box)
    box.textContent = '';
  dirty.chart = true;
}

// The chart as wide as its box again.
export function resize() {
  const box = $('log-chart');
  if (plot && box && box.clientWidth)
    plot.setSize({ width: box.clientWidth, height: CHARTHEIGHT });
}

// Whether the chart is to be drawn now that some of it comes into view
// (seen) or none of it.
/** @param {boolean} seen */
export function inview(seen) {
  chartseen = seen;
  return seen && dirty.chart;
}

export function chart() {
  return plot;
}
