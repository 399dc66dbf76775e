// The engine's pace in the page: the pause the web port makes at each step
// of a turn (seven a turn, one more between the turns of a continuous run),
// chosen with #pace and remembered across visits. "as built" is the port's
// own 100 ms; "no pause" skips the pauses, each turn still drawing its rows;
// "step" waits at each pause for a press of Step (#step, the pad's button,
// or Space, which the engine does not use), so that one addition at a time
// can be talked over. With #step-zero ticked a step whose addition adds 0
// (the row above the marker's is 0) is passed over without a stop.
//
// At no pause the engine would otherwise keep the browser's only thread for
// as long as it runs on: so once it has run SLICE ms since it last waited,
// the next pause is a wait of 0 ms, in which the browser takes keys, taps
// and clicks and draws the screen. A key therefore stops a continuous run
// within a few ms, at any pace.

import { PACES } from '../pure/paces.js';
import { recall, remember } from '../shared/remember.js';

const KEPT = 'vantor-pace';
const SLICE = 12;  // ms the engine runs on at no pause before the browser's turn
const LOOK = 64;   // pauses of none between two looks at the clock

let pace = 'built';
/** @type {(() => void) | null} */
let stepping = null;    // the wake of the pause that waits for Step
let since = -Infinity;  // when the engine last came back from a wait
let waited = true;      // the engine has waited since since was set
let unlooked = 0;       // pauses of none since the clock was looked at

// The pause the engine makes now, in ms, or -1 for none. At no pause the
// clock is read every LOOK pauses only (eight a turn), as a turn takes a
// few microseconds and reading the clock a good part of one.
export function pause() {
  if (!waited && PACES[pace].ms < 0 && ++unlooked < LOOK)
    return -1;
  unlooked = 0;
  const now = performance.now();
  if (waited) {
    waited = false;
    since = now;
  }
  const ms = PACES[pace].ms;
  if (ms < 0 && now - since < SLICE)
    return -1;
  waited = true;
  return Math.max(ms, 0);
}

// The pause of ms itself, a promise; at the step pace, until Step is
// pressed, where passover(), given, does not say that the step adds 0.
/** @param {number} ms @param {() => boolean} [passover] */
export function sleep(ms, passover) {
  const zero = /** @type {HTMLInputElement | null} */ (document.getElementById('step-zero'));
  if (pace !== 'step')
    return new Promise((wake) => setTimeout(wake, ms));
  if (zero && zero.checked && passover && passover())
    return new Promise((wake) => setTimeout(wake, 0));
  return new Promise((wake) => {
    stepping = () => wake(undefined);
    const button = document.getElementById('step');
    if (button)
      button.dataset.waiting = 'true';
  });
}

// A press of Step: the pause that waits for it ends. Whether one did.
export function step() {
  const wake = stepping;
  if (!wake)
    return false;
  stepping = null;
  const button = document.getElementById('step');
  if (button)
    delete button.dataset.waiting;
  wake();
  return true;
}

export function currentpace() {
  return pace;
}

// The pace on the root element (data-pace), for the page's style: Step
// shows at the step pace alone.
function showpace() {
  if (document.documentElement)
    document.documentElement.dataset.pace = pace;
}

// The pace by its name (one of PACES), shown by #pace and kept. A name
// that is none of them is refused aloud, and #pace shows the pace that
// stays.
/** @param {string} name */
export function setpace(name) {
  const known = Object.hasOwn(PACES, name);
  if (known)
    pace = name;
  else
    console.error(`There is no pace "${name}": the pace stays "${pace}".`);
  step();  // a pause that waited for Step does not wait at another pace
  const select = /** @type {HTMLSelectElement | null} */ (document.getElementById('pace'));
  if (select && select.value !== pace)
    select.value = pace;
  if (known)
    remember(KEPT, name);
  showpace();
}

// Each step's pause at the pace chosen, in ms, or -1 for none; at the step
// pace, where a step lasts until Step is pressed, the slow pace's, the
// least it lasts.
export function steppause() {
  return pace === 'step' ? PACES.slow.ms : PACES[pace].ms;
}

// Whether each pause is shorter than as built: the page then types its
// keys of a table's re-sets without pauses of its own either.
export function quickerthanbuilt() {
  return PACES[pace].ms < PACES.built.ms;
}

// Whether each step of a turn lasts long enough to be followed, as at a
// pace slower than as built or at the step pace.
export function stepwise() {
  return PACES[pace].ms > PACES.built.ms;
}

// #pace shows the kept pace and sets it when changed.
export function setuppace() {
  const select = /** @type {HTMLSelectElement | null} */ (document.getElementById('pace'));
  const name = recall(KEPT);
  if (name !== null && Object.hasOwn(PACES, name))
    pace = name;  // one kept by a page that had other paces is let go
  showpace();
  const button = document.getElementById('step');
  if (button)
    button.addEventListener('click', step);
  if (!select)
    return;
  select.value = pace;
  select.addEventListener('change', () => setpace(select.value));
}
