// The question before a quit. F10 (typed, on the key pad or tapped on the
// menu line) ends the engine at once where it holds nothing; where it
// holds work, a small dialog (#quit-ask) asks first, and the key goes to
// the engine only once "Quit" is chosen. Escape or "Cancel" leaves the
// engine as it was, and the focus where it was.
//
// Work is what a fresh engine lacks and the user made: rows that are not
// all 0, turns on the counter, or a run the page is still making (a
// report or a lesson being keyed in, Turn N times, a table of a
// function; the page finishes its typing before the quit key acts, as it
// does before any key of the user's). The lines already logged are no
// work lost: they stay in ENGINE.LOG, shown and downloadable, after a
// quit. Whatever the engine holds is kept as the quit key is read
// (resume.js) and offered back.

import { signedof } from '../pure/tens.js';
import { typingnow } from '../operator/operator.js';
import { $ } from '../shared/dom.js';
import { seen } from './panel.js';

/** @type {(() => void) | null} */
let going = null;  // gives the quit key to the engine, while the dialog asks
/** @type {HTMLElement | null} */
let before = null;  // where the focus was when the dialog opened

// What the engine holds that a quit would end, in words, or none.
function work() {
  const shown = seen();
  const parts = [];
  if (shown.rows.some((digits) => digits !== null && /[1-9]/.test(digits)))
    parts.push('its rows, T = ' + signedof(shown.rows[7] || '0'));
  if (shown.turns)
    parts.push(shown.turns + (shown.turns === 1 ? ' turn' : ' turns') + ' on its counter');
  if (typingnow())
    parts.push('the keys the page is still typing into it, which it finishes before it quits');
  if ($('turn-go')?.dataset.state === 'turning')
    parts.push('Turn N times still turning');
  if ($('fn')?.dataset.state)
    parts.push('a table of a function still being made');
  return parts;
}

/** @param {string[]} parts */
function listed(parts) {
  return parts.length < 2 ? parts.join('') : parts.slice(0, -1).join(', ') + ' and ' + parts[parts.length - 1];
}

// Asks before the quit key given by go goes to the engine: true where the
// dialog asks (or asks already), false where there is no work to lose.
/** @param {() => void} go */
export function askquit(go) {
  const dialog = /** @type {HTMLDialogElement | null} */ ($('quit-ask'));
  if (!dialog || !dialog.showModal)
    return false;
  if (dialog.open)
    return true;
  const parts = work();
  if (!parts.length)
    return false;
  going = go;
  before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  $('quit-what').textContent = 'The engine holds ' + listed(parts) + '. Quitting keeps this work: once the ' +
    'engine has quit, Resume keys it back in.';
  dialog.showModal();
  $('quit-go').focus();
  return true;
}

// Whether the dialog is open: the engine's keys wait meanwhile.
export function asking() {
  const dialog = /** @type {HTMLDialogElement | null} */ ($('quit-ask'));
  return !!dialog && dialog.open;
}

// The answer taken as it is given (a button of the dialog's form, or
// Escape), not at the dialog's close event, which comes later and may
// come after the next question has opened. The dialog is closed before
// the key goes on, so that the page outside it can take the focus as the
// engine quits (the focus goes to "Start the engine again"); otherwise
// the focus goes back where it was once the dialog has closed.
export function setupquit() {
  const dialog = /** @type {HTMLDialogElement | null} */ ($('quit-ask'));
  if (!dialog)
    return;
  let quitting = false;
  /** @param {boolean} quit */
  const answered = (quit) => {
    const go = going;
    going = null;
    quitting = quit && !!go;
    if (dialog.open)
      dialog.close();
    if (go && quit)
      go();
  };
  dialog.addEventListener('submit', (event) => {
    answered(/** @type {SubmitEvent} */ (event).submitter?.id === 'quit-go');
  });
  dialog.addEventListener('cancel', () => { answered(false); });
  dialog.addEventListener('close', () => {
    if (!dialog.open && !quitting && before && before.isConnected)
      before.focus({ preventScroll: true });
  });
}
