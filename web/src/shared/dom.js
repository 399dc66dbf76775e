// The page's elements by their id.

/** @param {string} id @returns {any} the element, or null where the page has none */
export function $(id) {
  return document.getElementById(id);
}
