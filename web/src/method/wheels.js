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
// and reads the screen again when opened. Each column carries data-row
// (0 for T, 1 to 7) and data-digits (its wheels' digits, top first) and,
// after an addition, data-carries (per place, top first, 1 where a carry
// went out of it); the panel counts its draws in data-draws and the rings
// of its bells in data-rings, for tests and automation. Its text
// alternative is the eight values, said by no live region.

import { engine } from '../../../engine/web/host.js';
import { steppause } from '../panel/pace.js';
import { currentrun, seen } from '../panel/panel.js';
import { carries, orderof } from '../pure/differences.js';
import { digits, signedof } from '../pure/tens.js';

const ROWS = [7, 6, 5, 4, 3, 2, 1, 0];  // engine rows from left to right: T first
const NAMES = ['T', '1st difference', '2nd difference', '3rd difference', '4th difference',
  '5th difference', '6th difference', '7th difference'];
const STRIP = '9012345678901234567890';  // a wheel's figures: digit d at d + 1 and d + 11
const RING = 600;   // ms a rung bell stays marked
const EDIT = 150;   // ms a wheel takes to turn to a digit typed in SET mode
const still = window.matchMedia('(prefers-reduced-motion: reduce)');

let box, machine;
const columns = [];  // per engine row: { el, wheels, levers, value, shown, carried }
let drawn = null;    // the reading last drawn
let offs = [];       // the engine's events heard while open
let framed = false;  // a draw is asked for at the next frame
let draws = 0, rings = 0;

function element(tag, cls, text) {
  const el = document.createElement(tag);
  if (cls)
    el.className = cls;
  if (text !== undefined)
    el.textContent = text;
  return el;
}

// A wheel's strip stands so that its figure at index i is in the window,
// 0.8em a figure (learn.css); it moves only while it turns.
const em = (i) => `${(-0.8 * i).toFixed(1)}em`;

function column(k) {
  const order = orderof(k);
  const el = element('div', 'column quiet');
  el.dataset.row = String(order);
  const stack = element('div', 'stack');
  stack.appendChild(element('i', 'lever out'));
  const wheels = [], levers = [stack.lastChild];
  for (let p = 1; p <= 31; p++) {
    const wheel = element('div', 'wheel');
    const strip = element('div', 'strip', STRIP);
    strip.style.marginTop = em(1);
    wheel.appendChild(strip);
    stack.appendChild(wheel);
    wheels.push(strip);
    if (p < 31) {
      stack.appendChild(element('i', 'lever'));
      levers.push(stack.lastChild);
    }
  }
  el.appendChild(stack);
  el.appendChild(element('div', 'plate', order === 0 ? 'T' : String(order)));
  const value = element('div', 'value', '0');
  el.appendChild(value);
  return { el, wheels, levers, value, shown: '0'.repeat(31), carried: '', ringing: 0 };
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

// A wheel turned from digit from to digit to, forwards as an adding wheel
// turns, through 0 where it passes 9: its strip stands at the figure to of
// the cycle after from's, and moves there from from's.
function turnwheel(strip, from, to, ms) {
  const target = to >= from ? to + 1 : to + 11;
  strip.style.marginTop = em(target);
  if (!ms || !strip.animate)
    return;
  strip.getAnimations().forEach((a) => a.cancel());
  strip.animate([{ transform: `translateY(${em(from + 1 - target)})` }, { transform: 'none' }],
    { duration: ms, easing: 'ease-in-out' });
}

// The column's carries shown: carried is per place, top first, '1' where
// a carry went out of the place, or '' for none.
function markcarries(c, carried, ms) {
  if (c.carried === carried)
    return;
  c.levers.forEach((lever, i) => {
    const lit = carried[i] === '1';
    lever.classList.toggle('lit', lit);
    if (lit)
      lever.style.animationDelay = ms ? Math.round((30 - i) * ms / 31) + 'ms' : '';
  });
  c.carried = carried;
  if (carried)
    c.el.dataset.carries = carried;
  else
    delete c.el.dataset.carries;
}

// The bell's mark on column c, lit for RING ms from its latest ring.
function ring(c) {
  rings++;
  box.dataset.rings = String(rings);
  c.el.classList.add('ring');
  clearTimeout(c.ringing);
  c.ringing = setTimeout(() => c.el.classList.remove('ring'), RING);
}

// Whether row k went from old to now by one addition of the row above it
// as the screen shows it: then the places out of which a carry went.
function addition(k, old, now, rows) {
  if (k < 1 || !rows[k - 1] || digits(BigInt(old) + BigInt(rows[k - 1])) !== now)
    return null;
  const out = '0'.repeat(31).split('');
  carries(old, rows[k - 1]).forEach((p) => { out[p - 1] = '1'; });
  return out.join('');
}

// Brings the columns to what the screen shows. A hand edit turns its
// wheel briefly, at any pace; the first drawing after the panel opens
// turns nothing.
function draw() {
  framed = false;
  const now = seen();
  const how = manner();
  const turning = how.follow && !!drawn && now.run;
  const ms = !drawn || still.matches ? 0 : now.set ? EDIT : how.turn;
  draws++;
  box.dataset.draws = String(draws);
  machine.classList.toggle('ripple', ms > 0);
  const changed = ROWS.filter((k) => now.rows[k] && now.rows[k] !== columns[k].shown);
  const added = changed.map((k) => (turning ? addition(k, columns[k].shown, now.rows[k], now.rows) : null));
  if (now.set || added.some((carried) => carried !== null))
    ROWS.forEach((k) => markcarries(columns[k], '', 0));
  changed.forEach((k, i) => {
    const c = columns[k];
    const text = now.rows[k];
    for (let p = 0; p < 31; p++)
      if (text[p] !== c.shown[p])
        turnwheel(c.wheels[p], Number(c.shown[p]), Number(text[p]), ms);
    if (added[i]) {
      markcarries(c, added[i], ms);
      if (added[i][0] === '1' && now.bell)
        ring(c);
    }
    c.shown = text;
    c.el.dataset.digits = text;
    c.value.textContent = signedof(text).toString();
    c.el.classList.toggle('quiet', !/[1-9]/.test(text));
  });
  markcursor(now);
  drawn = now;
}

let cursorwheel = null;
function markcursor(now) {
  const cell = now.set && now.cursor ? columns[now.cursor.row].wheels[now.cursor.place - 1].parentNode : null;
  if (cell === cursorwheel)
    return;
  if (cursorwheel)
    cursorwheel.classList.remove('at');
  if (cell)
    cell.classList.add('at');
  cursorwheel = cell;
}

// The eight values, the view's text alternative, once the engine waits.
function describe() {
  const now = seen();
  const words = ROWS.filter((k) => now.rows[k]).map((k) => NAMES[orderof(k)] + ' ' + signedof(now.rows[k]));
  machine.setAttribute('aria-label', 'The engine as figure wheels: ' + words.join(', '));
}

// A change of the screen: drawn at once where additions are followed,
// otherwise once at the next frame, however many changes come before it.
function shown() {
  if (manner().follow) {
    draw();
  } else if (!framed) {
    framed = true;
    requestAnimationFrame(draw);
  }
}

function waited() {
  if (framed)
    return;  // the frame's draw comes, and the wait's reading with it
  draw();
  describe();
}

function listen(open) {
  offs.forEach((off) => off());
  offs = [];
  if (!open)
    return;
  offs = [engine.on('shown', shown), engine.on('waiting', waited)];
  drawn = null;
  if (currentrun())
    waited();
}

export function setupwheels() {
  box = /** @type {HTMLDetailsElement | null} */ (document.getElementById('wheels'));
  if (!box)
    return;
  machine = box.querySelector('.machine');
  ROWS.forEach((k) => {
    columns[k] = column(k);
    machine.appendChild(columns[k].el);
    columns[k].el.dataset.digits = columns[k].shown;
  });
  box.addEventListener('toggle', () => listen(box.open));
  listen(box.open);
  // The units are at the bottom, where most of the turning is.
  machine.scrollTop = machine.scrollHeight;
}
