// A details element of the page, folded or open as the user last left it.
// The browser's storage may refuse (a private window, file:// in some
// browsers): the element then opens as the page has it on every visit.

import { recall, remember } from './remember.js';

// Applied at once, so a remembered fold never shows open first.
export function foldable(box, key) {
  if (!box)
    return;
  if (recall(key) === '1')
    box.open = false;
  box.addEventListener('toggle', () => remember(key, box.open ? null : '1'));
}
