// The engine's pace in the page: the pause the web port makes at each step
// of a turn (seven a turn, one more between the turns of a continuous run),
// chosen with #pace and remembered across visits. "as built" is the port's
// own 100 ms; "no pause" skips the pauses, each turn still drawing its rows.
//
// At no pause the engine would otherwise keep the browser's only thread for
// as long as it runs on: so once it has run SLICE ms since it last waited,
// the next pause is a wait of 0 ms, in which the browser takes keys, taps
// and clicks and draws the screen. A key therefore stops a continuous run
// within a few ms, at any pace.

const PACES = { slow: 600, built: 100, quick: 10, none: -1 };
const KEPT = 'vantor-pace';
const SLICE = 12;  // ms the engine runs on at no pause before the browser's turn

import { recall, remember } from '../shared/remember.js';

const LOOK = 64;  // pauses of none between two looks at the clock

let pace = 'built';
let since = -Infinity;  // when the engine last came back from a wait
let waited = true;      // the engine has waited since since was set
let unlooked = 0;       // pauses of none since the clock was looked at

// The pause the engine makes now, in ms, or -1 for none. At no pause the
// clock is read every LOOK pauses only (eight a turn), as a turn takes a
// few microseconds and reading the clock a good part of one.
export function pause() {
  if (!waited && PACES[pace] < 0 && ++unlooked < LOOK)
    return -1;
  unlooked = 0;
  const now = performance.now();
  if (waited) {
    waited = false;
    since = now;
  }
  const ms = PACES[pace];
  if (ms < 0 && now - since < SLICE)
    return -1;
  waited = true;
  return Math.max(ms, 0);
}

// The pace by its name (slow, built, quick or none), shown by #pace and kept.
export function setpace(name) {
  if (!(name in PACES))
    return;
  pace = name;
  const select = /** @type {HTMLSelectElement | null} */ (document.getElementById('pace'));
  if (select && select.value !== name)
    select.value = name;
  remember(KEPT, name);
}

// Whether each pause is shorter than as built: the page then types its
// keys of a table's re-sets without pauses of its own either.
export function quickerthanbuilt() {
  return PACES[pace] < PACES.built;
}

// Whether each step of a turn lasts long enough to be followed, as at a
// pace slower than as built.
export function stepwise() {
  return PACES[pace] > PACES.built;
}

// #pace shows the kept pace and sets it when changed.
export function setuppace() {
  const select = /** @type {HTMLSelectElement | null} */ (document.getElementById('pace'));
  const name = recall(KEPT);
  if (name !== null && name in PACES)
    pace = name;
  if (!select)
    return;
  select.value = pace;
  select.addEventListener('change', () => setpace(select.value));
}
