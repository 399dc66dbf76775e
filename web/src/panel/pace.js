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

const PACES = { slow: 600, built: 100, quick: 10, none: -1, step: Infinity };
const KEPT = 'vantor-pace';
const SLICE = 12;  // ms the engine runs on at no pause before the browser's turn

import { recall, remember } from '../shared/remember.js';

let pace = 'built';
let stepping = null;    // the wake of the pause that waits for Step
let since = -Infinity;  // when the engine last came back from a wait
let waited = true;      // the engine has waited since since was set

// The pause the engine makes now, in ms, or -1 for none.
export function pause() {
  const now = performance.now();
  if (waited) {
    waited = false;
    since = now;
  }
  const ms = PACES[pace];
  if (ms < 0 && now - since < SLICE)
    return -1;
  waited = true;
  return ms === Infinity ? 0 : Math.max(ms, 0);
}

// The pause of ms itself, a promise; at the step pace, until Step is
// pressed, where passover(), given, does not say that the step adds 0.
/** @param {number} ms @param {() => boolean} [passover] */
export function sleep(ms, passover) {
  const zero = /** @type {HTMLInputElement | null} */ (document.getElementById('step-zero'));
  if (pace !== 'step' || (zero && zero.checked && passover && passover()))
    return new Promise((wake) => setTimeout(wake, ms));
  return new Promise((wake) => {
    stepping = wake;
    document.getElementById('step').dataset.waiting = 'true';
  });
}

// A press of Step: the pause that waits for it ends. Whether one did.
export function step() {
  const wake = stepping;
  if (!wake)
    return false;
  stepping = null;
  delete document.getElementById('step').dataset.waiting;
  wake();
  return true;
}

export function currentpace() {
  return pace;
}

// The pace by its name (slow, built, quick or none), shown by #pace and kept.
export function setpace(name) {
  if (!(name in PACES))
    return;
  pace = name;
  step();  // a pause that waited for Step does not wait at another pace
  const select = /** @type {HTMLSelectElement | null} */ (document.getElementById('pace'));
  if (select && select.value !== name)
    select.value = name;
  remember(KEPT, name);
  document.documentElement.dataset.pace = name;
}

// Whether each pause is shorter than as built: the page then types its
// keys of a table's re-sets without pauses of its own either.
export function quickerthanbuilt() {
  return PACES[pace] < PACES.built;
}

// Whether each step of a turn lasts long enough to be followed, as at a
// pace slower than as built or at the step pace.
export function stepwise() {
  return PACES[pace] > PACES.built;
}

// #pace shows the kept pace and sets it when changed.
export function setuppace() {
  const select = /** @type {HTMLSelectElement | null} */ (document.getElementById('pace'));
  const name = recall(KEPT);
  if (name !== null && name in PACES)
    pace = name;
  document.documentElement.dataset.pace = pace;
  const button = document.getElementById('step');
  if (button)
    button.addEventListener('click', step);
  if (!select)
    return;
  select.value = pace;
  select.addEventListener('change', () => setpace(select.value));
}
