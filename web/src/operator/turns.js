// "Turn N times": the page presses F5 for the user, as an operator would,
// #turn-count times, each press once the engine waits for a key again, so
// the type-ahead never holds more than that one key. A turn counts when the
// engine's turn counter moves: in SET mode the first F5 only switches to RUN
// mode, as it does when pressed by hand. #turn-go pressed again stops the
// series, and so does any key or tap meant for the engine, which then only
// stops it, as the key that stops a continuous run does.
//
// #turn-go's data-done counts the turns of the series so far, and its
// data-state is "turning" while it runs, for tests and automation.

import { isfkey, key } from '../../../engine/web/keys.js';
import { seen } from '../panel/panel.js';
import { $, keepskeys } from '../shared/dom.js';

const F5 = key('F5');
const MOST = 100000;
const SLICE = 12;  // ms of keys pressed back to back before the browser's turn

/** @type {{ stopped: boolean, stop(): void } | null} */
let series = null;  // the running series
let since = 0;      // when the browser last had a turn between presses

// F5 pressed for the engine of run, as an operator presses it, once it
// waits for a key. Resolves to whether the engine took it and waits again.
// Presses made back to back for SLICE ms are followed by a wait of 0 ms, in
// which the browser takes keys and draws.
/** @param {EngineRun} run */
export async function turnonce(run) {
  if (!run.press(F5) || !(await run.settled()))
    return false;
  if (performance.now() - since > SLICE) {
    await new Promise((wake) => setTimeout(wake, 0));
    since = performance.now();
  }
  return true;
}

// The turn counter on the engine's screen, or null where it shows none.
function counter() {
  return seen().turns;
}

// Turns the engine of run count times; onturn(done) after each turn.
// Resolves to the turns made, once done, stopped or the engine has quit.
/** @param {EngineRun} run @param {number} count @param {(done: number) => void} onturn */
async function turnseries(run, count, onturn) {
  const self = { stopped: false, stop() { self.stopped = true; } };
  series = self;
  let done = 0;
  let last = counter();
  try {
    while (done < count && !self.stopped && await turnonce(run)) {
      const now = counter();
      if (now !== last) {
        done++;
        onturn(done);
      }
      last = now;
    }
  } finally {
    if (series === self)
      series = null;
  }
  return done;
}

function stop() {
  if (series)
    series.stop();
}

// The keys that scroll the page, and any with Ctrl or the Command key but
// the F keys (Ctrl+F finds, Ctrl+C copies): while the page turns the engine
// they keep the browser's meaning, and neither reach the engine nor stop
// the series.
const SCROLLING = [' ', 'PageUp', 'PageDown', 'Home', 'End', 'ArrowUp', 'ArrowDown'];
/** @param {KeyboardEvent} event */
function browsing(event) {
  return SCROLLING.includes(event.key) || ((event.ctrlKey || event.metaKey) && !isfkey(event.key));
}

// Whether a key event is one that stops a series: not one for a text field
// or a select, not Tab or a lone modifier, nor Enter or Space on a button or
// a link (which act as a click there, and a click on #turn-go stops it),
// nor one that scrolls or finds.
/** @param {KeyboardEvent} event */
function stopping(event) {
  const target = /** @type {HTMLElement} */ (event.target);
  if (keepskeys(target))
    return false;
  if (['Tab', 'Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock'].includes(event.key))
    return false;
  return !browsing(event) && !(target.matches('button, a[href]') && event.key === 'Enter');
}

// While the page turns the engine (busy() true), a key that stops it does
// only that, and one that scrolls or finds reaches the browser alone.
/** @param {() => boolean} busy @param {() => void} stop */
export function guardkeys(busy, stop) {
  document.addEventListener('keydown', (event) => {
    if (!busy())
      return;
    if (stopping(event)) {
      stop();
      event.preventDefault();
      event.stopImmediatePropagation();
    } else if (browsing(event)) {
      event.stopImmediatePropagation();
    }
  }, true);
}

// The count asked for, or null with a message beside the field.
function asked() {
  const field = /** @type {HTMLInputElement} */ ($('turn-count'));
  const note = $('turn-note');
  const n = Number(field.value);
  const ok = /^\s*[0-9]+\s*$/.test(field.value) && n >= 1 && n <= MOST;
  note.textContent = ok ? '' : `Give a whole number of turns from 1 to ${MOST.toLocaleString('en')}.`;
  field.setAttribute('aria-invalid', String(!ok));
  return ok ? n : null;
}

/** @param {HTMLElement} button @param {string} text */
function label(button, text) {
  button.textContent = text;
}

// liverun() gives the engine's run, started again if it has quit.
/** @param {() => EngineRun} liverun */
export function setupturns(liverun) {
  const button = $('turn-go');
  const field = /** @type {HTMLInputElement | null} */ ($('turn-count'));
  if (!button || !field)
    return;
  const idle = () => `Turn ${asked() ?? 'N'} times`;
  field.addEventListener('input', () => label(button, idle()));
  label(button, idle());
  button.addEventListener('click', async () => {
    if (series) {
      stop();
      return;
    }
    const n = asked();
    if (n === null)
      return;
    button.dataset.state = 'turning';
    button.dataset.done = '0';
    label(button, `Stop (0 of ${n})`);
    await turnseries(liverun(), n, (done) => {
      button.dataset.done = String(done);
      label(button, `Stop (${done} of ${n})`);
    });
    delete button.dataset.state;
    label(button, idle());
  });
  guardkeys(() => !!series, stop);
  document.addEventListener('click', (event) => {
    if (series && event.target instanceof Element && event.target.closest('#pad, #screen')) {
      stop();
      event.stopImmediatePropagation();
    }
  }, true);
}

