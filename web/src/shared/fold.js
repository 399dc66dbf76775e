// A details element of the page, folded or open as the user last left it.
// The browser's storage may refuse (a private window, file:// in some
// browsers): the element then opens as the page has it on every visit.

import { recall, remember } from './remember.js';

// The details element of that id, remembered under key; applied at once,
// so a remembered fold never shows open first.
/** @param {string} id @param {string} key */
export function foldable(id, key) {
  const box = /** @type {HTMLDetailsElement | null} */ (document.getElementById(id));
  if (!box)
    return;
  if (recall(key) === '1')
    box.open = false;
  box.addEventListener('toggle', () => remember(key, box.open ? null : '1'));
}
