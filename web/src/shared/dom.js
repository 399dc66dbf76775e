// The page's elements by their id, and a new one made.

// The element of that id, which the page has (a page that may lack it,
// such as the panels' own, tests what this gives).
/** @param {string} id @returns {HTMLElement} */
export function $(id) {
  return /** @type {HTMLElement} */ (document.getElementById(id));
}

// The same for a form's field.
/** @param {string} id @returns {HTMLInputElement} */
export function field(id) {
  return /** @type {HTMLInputElement} */ (document.getElementById(id));
}

// Whether the element a key goes to keeps its keys for itself: a text
// field or a select (a checkbox keeps only Enter and Space, as a button).
/** @param {EventTarget | null} target */
export function keepskeys(target) {
  return target instanceof HTMLElement
    && (target.isContentEditable || target.matches('input:not([type="checkbox"]), textarea, select'));
}

// A new element of that tag, of class className where given, holding text
// where given.
/**
 * @template {keyof HTMLElementTagNameMap} K
 * @param {K} name @param {string} [className] @param {string} [text] @returns {HTMLElementTagNameMap[K]}
 */
export function element(name, className, text) {
  const e = document.createElement(name);
  if (className)
    e.className = className;
  if (text !== undefined)
    e.textContent = text;
  return e;
}

// A link given to the clipboard, said in said's element; where the browser
// refuses, shown there to be copied by hand. The button's data-link holds
// it too.
/** @param {string} link @param {string} button @param {string} said */
export function copylink(link, button, said) {
  const words = $(said);
  $(button).dataset.link = link;
  navigator.clipboard.writeText(link).then(() => {
    words.textContent = 'Link copied: ' + link;
  }, () => {
    words.textContent = 'Copy this link: ' + link;
  });
}
