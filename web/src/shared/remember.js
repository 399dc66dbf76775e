// What the page remembers across visits, in the browser's storage. The
// storage may refuse (a private window, file:// in some browsers): what is
// kept then lasts the visit, and nothing is read back.

// The text kept under key, or null.
/** @param {string} key @returns {string | null} */
export function recall(key) {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

// text kept under key; null forgets the key.
/** @param {string} key @param {string | null} text */
export function remember(key, text) {
  try {
    if (text === null)
      localStorage.removeItem(key);
    else
      localStorage.setItem(key, text);
  } catch {
    // nothing to keep it in
  }
}
