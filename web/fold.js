// A details element of the page, folded or open as the user last left it.
// The browser's storage may refuse (a private window, file:// in some
// browsers): the element then opens as the page has it on every visit.

function remembered(key) {
  try {
    return localStorage.getItem(key) === '1';
  } catch {
    return false;
  }
}

function remember(key, folded) {
  try {
    if (folded)
      localStorage.setItem(key, '1');
    else
      localStorage.removeItem(key);
  } catch {
    // nothing to keep it in
  }
}

// Applied at once, so a remembered fold never shows open first.
export function foldable(box, key) {
  if (!box)
    return;
  if (remembered(key))
    box.open = false;
  box.addEventListener('toggle', () => remember(key, !box.open));
}
