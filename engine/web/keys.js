// The engine's keys as the codes its key read gives, as a PC's keyboard
// gives them: a character key its one code, an extended key 0 and then its
// scan code. The keyboard (host.js), the key pad (index.html's data-key is
// the key's name here) and the page's operator (web/src/operator) take
// their codes from here.

// The scan code of F1, F2 to F10 following it; with Shift, Ctrl or Alt, a
// block of ten of their own.
/** @type {Record<string, number>} */
const FKEYS = { '': 59, 'Shift+': 84, 'Ctrl+': 94, 'Alt+': 104 };
/** @type {Record<string, number[]>} */
const NAMED = {
  ArrowUp: [0, 72], ArrowLeft: [0, 75], ArrowRight: [0, 77], ArrowDown: [0, 80],
  Enter: [13], Escape: [27], Backspace: [8],
};

// Whether a KeyboardEvent's key is one of F1 to F10.
/** @param {string} key */
export function isfkey(key) {
  return /^F([1-9]|10)$/.test(key);
}

// The codes of a named key: F1 to F10, each also with Shift+, Ctrl+ or
// Alt+ before it; a key as a KeyboardEvent names it (ArrowUp, Enter,
// Escape, Backspace, ...); or a digit. Null for any other name.
/** @param {string} name @returns {number[] | null} */
export function keycodes(name) {
  const f = /^(Shift\+|Ctrl\+|Alt\+)?F([1-9]|10)$/.exec(name);
  if (f)
    return [0, FKEYS[f[1] || ''] + Number(f[2]) - 1];
  if (Object.hasOwn(NAMED, name))
    return NAMED[name].slice();
  if (/^[0-9]$/.test(name))
    return [name.charCodeAt(0)];
  return null;
}

// The codes of a key that the page's own code names, which keycodes must
// know: a name it does not know is the page's fault, and said so.
/** @param {string} name @returns {number[]} */
export function key(name) {
  const codes = keycodes(name);
  if (!codes)
    throw new Error(`no key is called "${name}"`);
  return codes;
}

// Whether the codes of a key are the engine's quit: F10, or the character
// of its code, which the engine takes as F10.
/** @param {number[]} codes */
export function isquit(codes) {
  return [String(key('F10')), '196'].includes(String(codes));
}

// The codes of a keydown of an F key (with its modifiers) or of another
// named key (without), or null.
/** @param {KeyboardEvent} event @returns {number[] | null} */
export function eventcodes(event) {
  if (isfkey(event.key)) {
    const mod = event.altKey ? 'Alt+' : event.ctrlKey ? 'Ctrl+' : event.shiftKey ? 'Shift+' : '';
    return keycodes(mod + event.key);
  }
  return Object.hasOwn(NAMED, event.key) ? NAMED[event.key].slice() : null;
}
