// The engine's panel: chooses the engine's layout, sizes its screen, starts the
// engine and starts it again after quit, and joins the keyboard, the screen's
// menu line, the key pad, the bell's mark, full screen and the log's
// controls to it; and says in a live region what the screen shows changing.
//
// The layout is chosen once per start of the engine, as on the other ports:
// the palmtop's 40x16 where the room is too small for 80x25 at a legible
// size, otherwise the PC's 80x25. The screen then grows with its room, its
// width and the window's height, so its menu line is always in view.
//
// setup() joins it all and starts the engine; currentrun() is the run
// started last (host.js), and liverun() the same, started again first if
// the engine has quit. seen() is what the screen shows now (reading.js),
// read once however many of the page's modules ask, until the screen
// changes.

import { engine, hearbell, startengine } from '../../../engine/web/host.js';
import { isfkey, keycodes } from '../../../engine/web/keys.js';
import { cellscreen } from '../../../engine/web/screen.js';
import { enginelog } from '../../../engine/web/storage.js';
import * as table from '../log/table.js';
import { knownrun } from '../operator/check.js';
import { typingnow } from '../operator/operator.js';
import { description, news } from '../pure/news.js';
import { readlines } from '../pure/reading.js';
import { $, keepskeys } from '../shared/dom.js';
import { currentpace, pause, quickerthanbuilt, sleep, step, stepwise } from './pace.js';
import { askquit, asking, setupquit } from './quit.js';

const LEGIBLE = 12;  // px: the smallest font size the screen is drawn at
const MARGIN = 8;    // px of the window's height left beside the screen
const QUIET = 700;   // ms from one lit bell mark to the next, a dark gap between
const BELLMARK = 600;  // ms the bell's mark stays lit, long enough to be seen
const still = window.matchMedia('(prefers-reduced-motion: reduce)');
const touch = window.matchMedia('(pointer: coarse)');

/** @type {HTMLElement} */
let element;
/** @type {HTMLCanvasElement} */
let mark;  // the mark of the row being added, over the screen
/** @type {ReturnType<typeof cellscreen>} */
let screen;
let columns = 80, textlines = 25;
/** @type {EngineRun} */
let run;
/** @type {string | null} */
let downloadurl = null;
/** @type {Promise<void>} */
let logshown = Promise.resolve();  // the first read of the stored lines into the table
let bells = 0, flashes = 0, lit = -Infinity;
/** @typedef {import('../pure/reading.js').Seen} Seen */
/** @type {Seen | null} */
let said = null;  // what the live region last said the screen showed
/** @type {{ screen: typeof screen, version: number, seen: Seen } | null} */
let reading = null;  // seen()'s

// The size of one character cell per pixel of font size, in the screen's
// own font: its width (1ch) and its height (a line at line-height normal).
function cellsize() {
  const probe = document.createElement('div');
  probe.style.cssText = 'position:absolute;visibility:hidden;width:40ch;font-size:100px;white-space:pre';
  probe.textContent = ' ';
  element.appendChild(probe);
  const box = probe.getBoundingClientRect();
  probe.remove();
  return { width: box.width / 40 / 100, height: box.height / 100 };
}

// The room the screen has: its container's width, and the window's
// height (its container's in full screen, alone or above the pad).
function room() {
  const box = $('screen-room');
  const full = !!document.fullscreenElement && document.fullscreenElement.contains(box);
  return { width: box.clientWidth, height: full ? box.clientHeight : window.innerHeight - MARGIN };
}

// The largest font size at which the screen fits the room, with cells a
// whole number of pixels wide (--cell, see style.css).
/** @param {{ width: number, height: number }} space @param {{ width: number, height: number }} cell */
function size(space, cell) {
  const bywidth = Math.floor(space.width / columns);
  const byheight = Math.floor(space.height / textlines / cell.height * cell.width);
  const cellpx = Math.max(3, Math.min(bywidth, byheight));
  element.style.fontSize = cellpx / cell.width + 'px';
  element.style.setProperty('--cell', cellpx + 'px');
  // The mark laid again over the screen at its new size, when next needed.
  wash = null;
  marked = -1;
  mark.width = 1;
}

function fit() {
  size(room(), cellsize());
}

function showlog() {
  $('log-download').dataset.lines = String(enginelog.count());
}

// The download's bytes are made when the link is used, not at every
// stored line: a long log would make each turn copy it whole.
function linklog() {
  const link = /** @type {HTMLAnchorElement} */ ($('log-download'));
  if (downloadurl)
    URL.revokeObjectURL(downloadurl);
  downloadurl = URL.createObjectURL(enginelog.blob());
  link.href = downloadurl;
}

/** @param {string[]} lines */
function digitsof(lines) {
  return lines.map((line) => { return line.replace(/\r\n$/, ''); });
}

// The log's stored lines caught up with another tab's change: added, the
// lines this tab's copy gained, or null where it is to be shown afresh.
/** @param {string[] | null} added */
function caughtup(added) {
  showlog();
  if (added)
    table.add(added);
  else
    table.reset(digitsof(enginelog.lines()));
}

// Why the engine's open of ENGINE.LOG waits, or could not open it, in one
// line beside its controls.
/** @type {Record<string, string>} */
const LOGSTATES = {
  open: '',
  reading: 'Reading the lines ENGINE.LOG holds from before; F7 logs once they are read.',
  elsewhere: 'ENGINE.LOG is being written in another tab of this page; F7 logs here once that tab closes its log.',
  failed: "ENGINE.LOG cannot be kept: the browser's storage for this page cannot be used.",
  free: 'ENGINE.LOG is free now: the other tab has closed it, and F7 logs here.',
  superseded: "A newer version of this page in another tab has taken over ENGINE.LOG's storage: reload this tab to log here again.",
};
/** @type {{ chars: string[], attrs: number[] }[] | null} */
let refused = null;  // the screen's lines as they were before the engine's refusal
let waitingfree = false;

// What became of the engine's open of the log. While it waits for the
// stored lines to be read, the note says so. A refusal is said beside
// the controls and, by the engine, on its message line; once this tab
// holds the log neither stands any longer: the note goes and the message
// line shows again what it showed before. While another tab holds it,
// the note says when that tab lets go.
/** @param {string} state */
function logstate(state) {
  const note = $('log-state');
  note.textContent = LOGSTATES[state];
  if (state === 'reading')
    return;
  if (state === 'open') {
    const y = refused ? seen().refusedline : -1;
    if (refused && y >= 0)
      screen.putline(y, refused[y]);
    refused = null;
    return;
  }
  if (!refused)
    refused = Array.from({ length: textlines }, (_, y) => { return screen.line(y); });
  if (state === 'elsewhere' && !waitingfree) {
    waitingfree = true;
    enginelog.free(() => {
      waitingfree = false;
      if (note.textContent === LOGSTATES.elsewhere)
        note.textContent = LOGSTATES.free;
    });
  }
}

// The visible half of the bell: the screen's border lit for a moment (the
// class "bell" on its container, see style.css). However often the bell
// rings, the mark lights at most once in QUIET ms, and not at all where
// the user asked for reduced motion. data-bells counts the bells and
// data-flashes the marks lit, for tests and automation.
function bellmark() {
  rang++;
  const box = $('screen-room');
  box.dataset.bells = String(++bells);
  const now = performance.now();
  if (now - lit < QUIET || still.matches)
    return;
  lit = now;
  box.dataset.flashes = String(++flashes);
  box.classList.add('bell');
  setTimeout(() => { box.classList.remove('bell'); }, BELLMARK);
}

// Once the engine waits for a key: the live region says what changed on
// the screen since it last spoke (nothing at the first wait, which is the
// start-up screen), with X where the page knows it and the bell where it
// rang, and the screen's description says all it shows, as rows and
// values. While the page types (a report keyed in), it waits and says the
// whole change once the typing is done; after a turn at the quick paces
// or in a series of turns (Turn N times, a table of a function) it speaks
// at most once in SPEAKING ms, and a turn's news held back is said once
// that time is over, so that such turns are heard once a second and once
// at their end.
const SPEAKING = 1000;
let spoke = -Infinity, rang = 0;
/** @type {ReturnType<typeof setTimeout> | undefined} */
let holding;
function tell() {
  clearTimeout(holding);
  holding = undefined;
  const known = knownrun();
  /** @type {import('../pure/news.js').Seen} */
  const now = { ...seen(), rang: rang > 0 };
  if (known && now.turns !== null)
    now.x = known.x0 + now.turns;
  settext($('screen-words'), description(now));
  if (typingnow() || run.state() !== 'waiting')
    return;
  const wait = spoke + SPEAKING - performance.now();
  const series = $('turn-go')?.dataset.state === 'turning' || !!$('fn')?.dataset.state;
  if (said && now.turns !== said.turns && wait > 0 && (quickerthanbuilt() || series)) {
    holding = setTimeout(tell, wait);
    return;
  }
  const told = news(said, now);
  said = now;
  rang = 0;
  if (told) {
    say(told);
    spoke = performance.now();
  }
}

/** @param {string} text */
function say(text) {
  settext(/** @type {HTMLElement} */ ($('engine-news').firstElementChild), text);
}

// An element's text set in its one text node, kept: a new node would be
// laid out as new content, and the page around it with it.
/** @param {HTMLElement} el @param {string} text */
function settext(el, text) {
  const node = el.firstChild;
  if (node instanceof Text && node === el.lastChild)
    node.data = text;
  else
    el.textContent = text;
}

function start() {
  // Measured before the screen is built, so the page is laid out once.
  const space = room();
  const cell = cellsize();
  const palmtop = space.width < 80 * LEGIBLE * cell.width
    || space.height < 25 * LEGIBLE * cell.height;
  columns = palmtop ? 40 : 80;
  textlines = palmtop ? 16 : 25;
  screen = cellscreen(element, columns, textlines);
  followed = -1;
  markercol = -1;
  element.dataset.layout = palmtop ? 'hp95' : 'pc';
  size(space, cell);
  said = null;
  refused = null;
  $('engine-again').hidden = true;
  run = startengine({ screen, palmtop, pause, sleep: (ms) => sleep(ms, addszero), ask: askquit });
  element.focus({ preventScroll: true });
  element.scrollIntoView({ block: 'nearest' });
}

// The engine's keys reach it wherever the focus is, except in a text
// box or a list, which keeps its keys, and none while the page asks
// before a quit; on a button, a checkbox, a link or
// a summary (which folds and opens its details) Enter and Space keep their
// meaning, and on a table's scrolling box the arrows scroll it (Tab is no
// key of the engine). The browser's own meaning
// of F1 to F10 is cancelled everywhere, so no key of the engine reloads
// the page.
/** @param {KeyboardEvent} event */
function onkey(event) {
  if (event.isComposing)
    return;
  const target = /** @type {HTMLElement} */ (event.target);
  if (keepskeys(target) || asking()) {
    if (isfkey(event.key))
      event.preventDefault();
    return;
  }
  if (target.matches('button, input, a[href], summary') && (event.key === 'Enter' || event.key === ' '))
    return;
  // Space is Step at the step pace, and no key of the engine's then.
  if (event.key === ' ' && currentpace() === 'step') {
    event.preventDefault();
    step();
    return;
  }
  // A scrolling box with the focus (a table's lines) keeps the keys that
  // scroll it.
  if (target.matches('.scrolls') && /^(Arrow|Page|Home$|End$)/.test(event.key))
    return;
  run.keydown(event);
}

// The engine alone on the whole screen, for a projector or a kiosk; Esc
// (the browser's) leaves it. A touch screen has no Esc and needs the pad:
// there the key pad stays beneath the screen, with a button that leaves
// full screen (#engine-exit, shown in full screen only, see learn.css).
function fullscreen() {
  const box = $('screen-room');
  const button = $('engine-fullscreen');
  if (!document.fullscreenEnabled) {
    button.hidden = true;
    return;
  }
  button.addEventListener('click', () => {
    const whole = touch.matches ? $('engine') : box;
    whole.requestFullscreen().catch(() => {});
  });
  $('engine-exit').addEventListener('click', () => {
    document.exitFullscreen().catch(() => {});
  });
  document.addEventListener('fullscreenchange', fit);
}

// The skip link goes to the calculator's input line (or its section,
// once its run has ended), without touching the page's address.
function skiplink() {
  $('skip').addEventListener('click', (event) => {
    event.preventDefault();
    const input = /** @type {HTMLInputElement} */ ($('calc-input'));
    const target = input && !input.disabled ? input : $('calc');
    target.focus();
  });
}

// The row being added marked as a whole, for the back of a room: a wash
// of amber over the screen's line where the turn's marker stands, moved
// each time the screen shows a step, gone once the engine waits. It
// follows the marker at every pace whose steps are seen one by one: as
// built, slow and step; at the quicker paces, where a frame shows several
// steps, it rests unseen, and so it does as built where the user asked for
// reduced motion (a step lasts a tenth of a second there). The mark
// (#screen-mark, class.css) is a canvas of one pixel a line laid over the
// whole screen, in the screen's layer, so that a step costs the page a
// pixel cleared and one drawn, and no style, layout or paint of the
// screen's cells; the screen's box is read once a size of the screen, the
// first time the mark is needed. data-line is the line it marks.
const WASH = 'rgb(255 179 0 / 35%)';
let marked = -1;
/** @type {CanvasRenderingContext2D | null} */
let wash = null;  // the mark's, once laid over the screen at its size
/** @param {number} y */
function markadding(y) {
  if (marked === y && (y < 0 || wash))
    return;
  if (!wash && y >= 0) {
    const room = $('screen-room').getBoundingClientRect();
    const box = element.getBoundingClientRect();
    mark.width = 1;
    mark.height = textlines;
    Object.assign(mark.style, { left: box.left - room.left + 'px', top: box.top - room.top + 'px',
      width: box.width + 'px', height: box.height + 'px' });
    wash = mark.getContext('2d');
    if (wash)
      wash.fillStyle = WASH;
  } else if (wash && marked >= 0) {
    wash.clearRect(0, marked, 1, 1);
  }
  marked = y;
  if (y < 0) {
    delete mark.dataset.line;
    return;
  }
  wash?.fillRect(0, y, 1, 1);
  mark.dataset.line = String(y);
}

// The line of the turn's marker, the place after a row's 31 digits, or -1.
// The marker walks down the rows in a turn, so the lines are looked at from
// the one it stood beside last, or from the one it started at in the turn
// before; first at the column it was last seen in, then anywhere.
const MARKER = /\d{31}_/;
let firstmarked = 0, markercol = -1;
function markerline() {
  const lines = screen.shown();
  const from = marked >= 0 ? marked : firstmarked;
  /** @param {string} line */
  const incolumn = (line) => line[markercol] === '_' && MARKER.test(line.slice(markercol - 31, markercol + 1));
  /** @param {string} line */
  const anywhere = (line) => {
    const at = line.search(MARKER);
    if (at >= 0)
      markercol = at + 31;
    return at >= 0;
  };
  for (const found of markercol >= 0 ? [incolumn, anywhere] : [anywhere])
    for (let i = 0; i < textlines; i++) {
      const y = (from + i) % textlines;
      if (found(lines[y])) {
        if (marked < 0)
          firstmarked = y;
        return y;
      }
    }
  return -1;
}

// The mark where the screen now shows the marker, at the paces it follows;
// looked for once a change of the screen.
let followed = -1;
let reduced = still.matches;
still.addEventListener('change', () => { reduced = still.matches; });
function follow() {
  if (followed === screen.version())
    return;
  followed = screen.version();
  const seenalone = stepwise() || (currentpace() === 'built' && !reduced);
  markadding(seenalone && run.state() === 'running' ? markerline() : -1);
}

// Whether the step the marker stands beside adds 0: the row above it is 0.
function addszero() {
  const shown = seen();
  const above = shown.marker >= 1 ? shown.rows[shown.marker - 1] : null;
  return above !== null && /^0+$/.test(above);
}

function keypad() {
  const pad = $('pad');
  pad.addEventListener('click', (event) => {
    const button = /** @type {Element} */ (event.target).closest('button[data-key]');
    if (!button)
      return;
    const codes = keycodes(button.getAttribute('data-key') || '');
    if (codes)
      run.press(codes);
  });
  // A tap on the pad leaves the keyboard with the screen.
  pad.addEventListener('pointerdown', (event) => { event.preventDefault(); });
}

// Once the engine has quit: full screen left, which shows only the
// engine; the way to start it again; and the focus on Resume where the
// work it held is offered back (resume.js, told first), so that the offer
// the question before the quit spoke of is in view.
function ended() {
  say('The engine has quit.');
  const again = $('engine-again');
  again.hidden = false;
  const offer = $('resume-offer');
  const focus = () => (offer && !offer.hidden ? $('resume') : again).focus();
  if (document.fullscreenElement)
    document.exitFullscreen().then(focus, focus);
  else
    focus();
}

export function setup() {
  element = $('screen');
  mark = /** @type {HTMLCanvasElement} */ ($('screen-mark'));
  hearbell();
  engine.on('stored', (/** @type {string[]} */ lines) => {
    table.add(lines, true);
    showlog();
  });
  engine.on('log', logstate);
  enginelog.superseded(() => { $('log-state').textContent = LOGSTATES.superseded; });
  engine.on('bell', bellmark);
  engine.on('waiting', tell);
  engine.on('typed', tell);
  engine.on('shown', follow);
  engine.on('waiting', () => markadding(-1));
  engine.on('ended', ended);
  document.addEventListener('keydown', onkey);
  element.addEventListener('click', (event) => {
    const selection = window.getSelection();
    if (selection && !selection.isCollapsed)
      return;  // the end of a selection, not a tap
    const at = screen.cellat(event.clientX, event.clientY);
    if (at)
      run.tap(at[0], at[1]);
  });
  keypad();
  setupquit();
  fullscreen();
  skiplink();
  ['click', 'auxclick', 'contextmenu'].forEach((type) => {
    $('log-download').addEventListener(type, linklog);
  });
  $('engine-again').addEventListener('click', start);
  $('log-empty').addEventListener('click', () => {
    if (!window.confirm('Empty ENGINE.LOG? Its lines are lost.'))
      return;
    enginelog.clear().then(() => {
      showlog();
      table.reset([]);
    });
  });
  window.addEventListener('resize', fit);
  logshown = enginelog.read().then(() => { caughtup(null); });
  enginelog.watch(caughtup);
  start();
}

// Resolves once the lines stored before the page started are in the table.
export function logready() {
  return logshown;
}

export function currentrun() {
  return run;
}

// What the screen shows now, as reading.js reads it, from the lines the screen
// drew.
export function seen() {
  if (!reading || reading.screen !== screen || reading.version !== screen.version())
    reading = { screen, version: screen.version(), seen: readlines(screen.shown(), screen.cursorcell()) };
  return reading.seen;
}

export function liverun() {
  if (run.state() === 'ended')
    start();
  return run;
}
