// The machine: the engine's eight rows as columns of figure wheels, T at
// the left and the 7th difference at the right, each column 31 wheels with
// the units at the bottom, drawn from what the engine's screen shows and
// nothing else. A turn changes the columns in the engine's order, because
// the screen does: each time the engine brings its screen up to date, the
// rows that changed are turned from their old digits to their new ones.
// Where the change is one addition (a row's old value plus the new value
// of the row above it, as in a turn), the places that carried are marked
// between their wheels, a carry out of the top wheel leaves the column,
// and with the bell on the column rings.
//
// How much is shown follows the pace: at the slow pace (and any slower)
// each addition turns its wheels through their digits and its carries
// ripple up the column; at "as built", whose steps last 100 ms, each
// addition's new digits and carries show at once; at the quicker paces
// the new digits are set once a frame, with nothing turned or marked. Where the user asked for reduced motion
// no wheel turns: the digits change in place and the carries are marked.
// In SET mode the wheel under the cursor is marked.
//
// Folded, the panel costs nothing: it hears the engine only while open,
// and reads the screen again when opened. Open but out of view, it only
// keeps its text alternative true, each time the engine waits, and draws
// the screen's rows as opened once it comes near the view again. Each
// column carries data-row (0 for T, 1 to 7) and data-digits (its wheels'
// digits, top first) and, after an addition, data-carries (per place, top
// first, 1 where a carry went out of it); the panel counts its draws in
// data-draws, the rings of its bells in data-rings and the pictures its
// columns were handed in data-pictures, for tests and automation. Its
// text alternative is the eight values, said by no live region.

import { engine } from '../../../engine/web/host.js';
import { steppause } from '../panel/pace.js';
import { currentrun, seen } from '../panel/panel.js';
import { carries, orderof } from '../pure/differences.js';
import { digits, signedof } from '../pure/tens.js';
import { element } from '../shared/dom.js';

const ROWS = [7, 6, 5, 4, 3, 2, 1, 0];  // engine rows from left to right: T first
const NAMES = ['T', '1st difference', '2nd difference', '3rd difference', '4th difference',
  '5th difference', '6th difference', '7th difference'];
const RING = 600;   // ms a rung bell stays marked
const EDIT = 150;   // ms a wheel takes to turn to a digit typed in SET mode
const still = window.matchMedia('(prefers-reduced-motion: reduce)');

const FIGURE = 0.8;  // em from one figure of a wheel to the next
const WIDTH = 1.7, WHEEL = 1.45, HIGH = 1.15, LEVER = 0.15, OUT = 0.25;  // em
const HEIGHT = OUT + 31 * HIGH + 30 * LEVER;
const BRASS = ['#7a5a1e', '#d8ae52', '#f4dc92', '#d8ae52', '#7a5a1e'];
const STEEL = ['#45474d', '#6c6f76', '#85888f', '#6c6f76', '#45474d'];
const LIT = '#ffb300', DARK = '#2a2c31';

/** @typedef {import('../pure/reading.js').Seen} Seen */
/** @typedef {CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D} Paint */
/**
 * @typedef {{ el: HTMLElement, canvas: HTMLCanvasElement, ctx: Paint,
 *   work: OffscreenCanvas | null, copy: OffscreenCanvas | null, copyctx: OffscreenCanvasRenderingContext2D | null,
 *   shows: ImageBitmapRenderingContext | null,
 *   value: HTMLElement, quiet: boolean, cursor: number, at: number[], lit: boolean[],
 *   shown: string, carried: string, ringing: number }} Column
 */

/** @type {HTMLDetailsElement} */
let box;
/** @type {HTMLElement} */
let machine;
/** @type {Column[]} */
const columns = [];  // per engine row, its column (column() below)
/** @type {Seen | null} */
let drawn = null;    // the reading last drawn
/** @type {(() => void)[]} */
let offs = [];       // the engine's events heard while open
let framed = 0;      // the next frame's draw, where one is asked for
let inview = true;   // the machine on the screen, or near enough to be soon
let draws = 0, rings = 0, turned = 0, pictures = 0;
let scale = 0;       // canvas pixels to an em
/** @type {{ c: Column, p: number, from: number, to: number, start: number, ms: number }[]} */
let turns = [];      // the wheels turning
/** @type {{ c: Column, i: number, at: number }[]} */
let ripples = [];    // the levers still to light
let ticking = false;
/** @type {Set<Column>} */
const painted = new Set();  // the columns painted since they were last shown

// A column's wheels and levers are painted off the page (work) and shown
// on its canvas as a picture of that (shows, its bitmap renderer), handed
// over once a task has painted it: the browser hands a canvas drawn on
// directly to the compositor again at every frame the page draws, drawn
// since or not (for the eight columns some 1 to 3 ms of a turn's eight
// frames), where a canvas showing a picture costs a frame only when it is
// given a new one. The
// picture is taken from a copy (copy), since taking it leaves its canvas
// blank. Where the browser has no canvas off the page, the column is
// painted on its canvas directly.
/** @param {HTMLCanvasElement} canvas */
function painter(canvas) {
  const shows = typeof OffscreenCanvas === 'function' ? canvas.getContext('bitmaprenderer') : null;
  const work = shows ? new OffscreenCanvas(1, 1) : null;
  const copy = shows ? new OffscreenCanvas(1, 1) : null;
  const ctx = work ? work.getContext('2d') : canvas.getContext('2d');
  return { ctx: /** @type {Paint} */ (ctx), work, copy, copyctx: copy && copy.getContext('2d'), shows };
}

/** @param {Column} c */
function repainted(c) {
  if (!c.shows)
    return;
  if (!painted.size)
    queueMicrotask(present);
  painted.add(c);
}

// Each column painted since its last picture shown in a new one.
function present() {
  painted.forEach((c) => {
    if (!c.work || !c.copy || !c.copyctx || !c.shows)
      return;
    c.copyctx.drawImage(c.work, 0, 0);
    c.shows.transferFromImageBitmap(c.copy.transferToImageBitmap());
    pictures++;
  });
  painted.clear();
  box.dataset.pictures = String(pictures);
}

// A column: its canvas of wheels and levers, its label and its value. Per
// wheel, the figure it shows (at, fractional while it turns) and per lever
// whether it is lit; the digits it shows at rest (shown) and the carries
// marked (carried), for data-digits and data-carries.
/** @param {number} k @returns {Column} */
function column(k) {
  const order = orderof(k);
  const el = element('div', 'column quiet');
  el.dataset.row = String(order);
  const canvas = /** @type {HTMLCanvasElement} */ (element('canvas', 'stack'));
  canvas.style.width = WIDTH + 'em';
  canvas.style.height = HEIGHT + 'em';
  el.appendChild(canvas);
  el.appendChild(element('div', 'plate', order === 0 ? 'T' : String(order)));
  const value = element('div', 'value', '0');
  el.appendChild(value);
  return {
    el, canvas, ...painter(canvas), value, quiet: true, cursor: -1,
    at: new Array(31).fill(0), lit: new Array(31).fill(false),
    shown: '0'.repeat(31), carried: '', ringing: 0,
  };
}

// The canvases sized to the machine's type, in device pixels, and drawn
// whole; nothing where the size is as it was.
function resize() {
  const px = parseFloat(getComputedStyle(machine).fontSize) * (window.devicePixelRatio || 1);
  if (!px || Math.abs(px - scale) < 0.01)
    return;
  scale = px;
  columns.forEach((c) => {
    for (const surface of [c.canvas, c.work, c.copy])
      if (surface) {
        surface.width = Math.round(WIDTH * scale);
        surface.height = Math.round(HEIGHT * scale);
      }
    c.ctx.setTransform(scale, 0, 0, scale, 0, 0);
    c.ctx.font = `bold ${FIGURE * 1.1}px "DejaVu Sans Mono", Consolas, Menlo, monospace`;
    c.ctx.textAlign = 'center';
    c.ctx.textBaseline = 'middle';
    c.ctx.clearRect(0, 0, WIDTH, HEIGHT);
    for (let i = 0; i < 31; i++) {
      paintwheel(c, i);
      paintlever(c, i);
    }
  });
}

/** @param {number} i */
const wheeltop = (i) => OUT + i * (HIGH + LEVER);

/** @param {Paint} ctx @param {number} x0 @param {number} x1 @param {string[]} colours */
function gradient(ctx, x0, x1, colours) {
  const g = ctx.createLinearGradient(x0, 0, x1, 0);
  colours.forEach((colour, i) => g.addColorStop(i / (colours.length - 1), colour));
  return g;
}

// Wheel i (place i + 1) of column c at its figure c.at[i]: the metal, the
// figures in and beside the window, the shade of a cylinder, and the
// cursor's mark.
/** @param {Column} c @param {number} i */
function paintwheel(c, i) {
  const ctx = c.ctx, x = (WIDTH - WHEEL) / 2, y = wheeltop(i);
  repainted(c);
  ctx.save();
  ctx.translate(x, y);
  ctx.beginPath();
  ctx.rect(0, 0, WHEEL, HIGH);
  ctx.clip();
  ctx.fillStyle = gradient(ctx, 0, WHEEL, c.quiet ? STEEL : BRASS);
  ctx.fillRect(0, 0, WHEEL, HIGH);
  ctx.fillStyle = c.quiet ? '#2a2b2f' : '#211806';
  const at = c.at[i], first = Math.floor(at);
  for (let j = first - 1; j <= first + 2; j++)
    ctx.fillText(String(((j % 10) + 10) % 10), WHEEL / 2, HIGH / 2 + (j - at) * FIGURE);
  const shade = ctx.createLinearGradient(0, 0, 0, HIGH);
  shade.addColorStop(0, 'rgba(0,0,0,0.6)');
  shade.addColorStop(0.3, 'rgba(0,0,0,0)');
  shade.addColorStop(0.7, 'rgba(0,0,0,0)');
  shade.addColorStop(1, 'rgba(0,0,0,0.6)');
  ctx.fillStyle = shade;
  ctx.fillRect(0, 0, WHEEL, HIGH);
  if (c.cursor === i) {
    ctx.strokeStyle = '#5f8fd8';
    ctx.lineWidth = 0.12;
    ctx.strokeRect(0.06, 0.06, WHEEL - 0.12, HIGH - 0.12);
  }
  ctx.restore();
}

// Lever i of column c: above wheel i, through which a carry goes out of
// it; lever 0, at the top, is a carry leaving the column.
/** @param {Column} c @param {number} i */
function paintlever(c, i) {
  const ctx = c.ctx, w = i === 0 ? 1.2 : 0.55, h = i === 0 ? 0.2 : LEVER;
  const y = i === 0 ? 0 : wheeltop(i) - LEVER;
  repainted(c);
  ctx.clearRect(0, y, WIDTH, h);
  ctx.fillStyle = gradient(ctx, 0, WIDTH, ['#3b3e45', '#8e939d', '#3b3e45']);
  ctx.fillRect((WIDTH - WHEEL) / 2 - 0.12, y, WHEEL + 0.24, h);
  ctx.fillStyle = c.lit[i] ? LIT : DARK;
  ctx.fillRect((WIDTH - w) / 2, y + (i === 0 ? 0 : 0.02), w, i === 0 ? h : h - 0.04);
}

// What the canvas shows, for tests and automation: the levers lit, and
// the figures of a column whose wheels are at rest.
/** @param {Column} c */
function showlit(c) {
  c.el.dataset.lit = c.lit.map(Number).join('');
}

/** @param {Column} c */
function showdrawn(c) {
  if (!turns.some((t) => t.c === c))
    c.el.dataset.drawn = c.at.join('');
}

// How a change is shown now: the ms a wheel takes to turn (0 for at
// once), and whether additions are followed at all. Only at a pace slower
// than as built does a wheel turn: at as built a step's new digits show
// at once, for the 100 ms the step lasts.
function manner() {
  const ms = steppause();
  if (ms < 100)
    return { turn: 0, follow: false };
  return { turn: still.matches || ms <= 100 ? 0 : Math.round(ms * 0.75), follow: true };
}

// The wheels turning and the levers still to light, drawn at each frame
// until none is left.
/** @param {number} now */
function tick(now) {
  /** @type {Set<Column>} */
  const rested = new Set();
  turns = turns.filter((t) => {
    const f = Math.min(1, (now - t.start) / t.ms);
    const eased = f < 0.5 ? 2 * f * f : 1 - 2 * (1 - f) * (1 - f);
    t.c.at[t.p] = f < 1 ? t.from + (t.to - t.from) * eased : t.to % 10;
    paintwheel(t.c, t.p);
    if (f >= 1)
      rested.add(t.c);
    return f < 1;
  });
  rested.forEach(showdrawn);
  /** @type {Set<Column>} */
  const lit = new Set();
  ripples = ripples.filter((r) => {
    if (now < r.at)
      return true;
    r.c.lit[r.i] = true;
    paintlever(r.c, r.i);
    lit.add(r.c);
    return false;
  });
  lit.forEach(showlit);
  ticking = turns.length > 0 || ripples.length > 0;
  if (ticking)
    requestAnimationFrame(tick);
}

function animate() {
  if (!ticking) {
    ticking = true;
    requestAnimationFrame(tick);
  }
}

// Wheel p of column c turned from digit from to digit to, forwards as an
// adding wheel turns, through 0 where it passes 9; in ms, or at once.
/** @param {Column} c @param {number} p @param {number} from @param {number} to @param {number} ms */
function turnwheel(c, p, from, to, ms) {
  turns = turns.filter((t) => t.c !== c || t.p !== p);
  if (!ms) {
    c.at[p] = to;
    paintwheel(c, p);
    return;
  }
  turned++;
  box.dataset.turned = String(turned);
  turns.push({ c, p, from, to: to >= from ? to : to + 10, start: performance.now(), ms });
  animate();
}

// The column's carries shown: carried is per place, top first, '1' where
// a carry went out of the place, or '' for none; with ms, the levers
// light one after the other from the units up, over ms.
/** @param {Column} c @param {string} carried @param {number} ms */
function markcarries(c, carried, ms) {
  if (c.carried === carried)
    return;
  ripples = ripples.filter((r) => r.c !== c);
  const start = performance.now();
  for (let i = 0; i < 31; i++) {
    const lit = carried[i] === '1';
    if (lit && ms) {
      ripples.push({ c, i, at: start + (30 - i) * ms / 31 });
    } else if (c.lit[i] !== lit) {
      c.lit[i] = lit;
      paintlever(c, i);
    }
  }
  if (ms && carried.includes('1'))
    animate();
  showlit(c);
  c.carried = carried;
  if (carried)
    c.el.dataset.carries = carried;
  else
    delete c.el.dataset.carries;
}

// The bell's mark on column c, lit for RING ms from its latest ring.
/** @param {Column} c */
function ring(c) {
  rings++;
  box.dataset.rings = String(rings);
  c.el.classList.add('ring');
  clearTimeout(c.ringing);
  c.ringing = window.setTimeout(() => c.el.classList.remove('ring'), RING);
}

// Whether row k went from old to now by one addition of the row above it
// as the screen shows it: then the places out of which a carry went.
/** @param {number} k @param {string} old @param {string} now @param {(string | null)[]} rows */
function addition(k, old, now, rows) {
  const above = k > 0 ? rows[k - 1] : null;
  if (!above || digits(BigInt(old) + BigInt(above)) !== now)
    return null;
  const out = '0'.repeat(31).split('');
  carries(old, above).forEach((p) => { out[p - 1] = '1'; });
  return out.join('');
}

// Brings the columns to what the screen shows. A hand edit turns its
// wheel briefly, at any pace; the first drawing after the panel opens
// turns nothing.
function draw() {
  framed = 0;
  const now = seen();
  const how = manner();
  const turning = how.follow && !!drawn && now.run;
  const ms = !drawn || still.matches ? 0 : now.set ? EDIT : how.turn;
  draws++;
  box.dataset.draws = String(draws);
  /** @type {[number, string][]} */
  const changed = [];
  ROWS.forEach((k) => {
    const text = now.rows[k];
    if (text && text !== columns[k].shown)
      changed.push([k, text]);
  });
  const added = changed.map(([k, text]) => (turning ? addition(k, columns[k].shown, text, now.rows) : null));
  if (now.set || added.some((carried) => carried !== null))
    ROWS.forEach((k) => markcarries(columns[k], '', 0));
  changed.forEach(([k, text], i) => {
    const c = columns[k];
    const carried = added[i];
    const quiet = !/[1-9]/.test(text);
    if (quiet !== c.quiet) {
      c.quiet = quiet;
      c.el.classList.toggle('quiet', quiet);
      c.at.forEach((_, p) => paintwheel(c, p));
    }
    for (let p = 0; p < 31; p++)
      if (text[p] !== c.shown[p])
        turnwheel(c, p, Number(c.shown[p]), Number(text[p]), ms);
    if (carried) {
      markcarries(c, carried, ms);
      if (carried[0] === '1' && now.bell)
        ring(c);
    }
    c.shown = text;
    c.el.dataset.digits = text;
    c.value.textContent = signedof(text).toString();
    showdrawn(c);
  });
  markcursor(now);
  drawn = now;
}

// In SET mode the wheel under the cursor is marked.
/** @param {Seen} now */
function markcursor(now) {
  const at = now.set && now.cursor ? now.cursor : null;
  columns.forEach((c, k) => {
    const i = at && at.row === k ? at.place - 1 : -1;
    if (c.cursor === i)
      return;
    const was = c.cursor;
    c.cursor = i;
    if (was >= 0)
      paintwheel(c, was);
    if (i >= 0)
      paintwheel(c, i);
    c.el.dataset.cursor = String(i + 1);
  });
}

// The eight values, the view's text alternative, once the engine waits.
function describe() {
  const now = seen();
  const words = ROWS.flatMap((k) => {
    const text = now.rows[k];
    return text ? [NAMES[orderof(k)] + ' ' + signedof(text)] : [];
  });
  machine.setAttribute('aria-label', 'The engine as figure wheels: ' + words.join(', '));
}

// A change of the screen: drawn at once where additions are followed,
// otherwise once at the next frame, however many changes come before it.
function shown() {
  if (manner().follow) {
    draw();
  } else if (!framed) {
    framed = requestAnimationFrame(draw);
  }
}

// The engine waits: drawn now, the frame's draw asked for no longer
// needed, so the wheels show what the screen shows as soon as it waits.
function waited() {
  if (framed)
    cancelAnimationFrame(framed);
  draw();
  describe();
}

// The engine heard as the panel is now: not at all while folded; out of
// view only for the text alternative; otherwise for every change, drawn
// afresh from what the screen shows.
function listen() {
  offs.forEach((off) => off());
  offs = [];
  if (!box.open)
    return;
  if (!inview) {
    offs = [engine.on('waiting', describe)];
    if (currentrun())
      describe();
    return;
  }
  offs = [engine.on('shown', shown), engine.on('waiting', waited)];
  drawn = null;
  resize();
  if (currentrun())
    waited();
}

export function setupwheels() {
  const details = /** @type {HTMLDetailsElement | null} */ (document.getElementById('wheels'));
  const frame = details && /** @type {HTMLElement | null} */ (details.querySelector('.machine'));
  if (!details || !frame)
    return;
  box = details;
  machine = frame;
  ROWS.forEach((k) => {
    columns[k] = column(k);
    machine.appendChild(columns[k].el);
    columns[k].el.dataset.digits = columns[k].shown;
    showdrawn(columns[k]);
    showlit(columns[k]);
  });
  // Opened or folded as soon as the attribute changes: the toggle event
  // is a task of its own, which may come only after the engine has run
  // the keys pressed meanwhile, heard or not heard as the panel was.
  let open = box.open;
  new MutationObserver(() => {
    if (box.open !== open) {
      open = box.open;
      listen();
    }
  }).observe(box, { attributes: true, attributeFilter: ['open'] });
  // Near the view: within a quarter of the window's height of it, so that
  // the columns are drawn before they are seen.
  new IntersectionObserver((seen) => {
    const now = seen[seen.length - 1].isIntersecting;
    if (now !== inview) {
      inview = now;
      listen();
    }
  }, { rootMargin: '25% 0px' }).observe(machine);
  window.addEventListener('resize', () => {
    if (box.open && inview)
      resize();
  });
  listen();
  // The units are at the bottom, where most of the turning is.
  machine.scrollTop = machine.scrollHeight;
}
