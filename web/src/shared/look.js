// How the page looks, chosen in its header and remembered across visits:
// the theme (#theme: system, light or dark; the system's preference
// followed while "system" is chosen, also as it changes) and the view
// (#view: page, or class, which puts the engine, the difference table and
// the lesson's text on one screen, see class.css). The theme shows as the
// class "light" on the root element, the view as its data-view.
//
// setuplook() runs at once, before the page is first drawn, so that a
// light page never shows dark first; its controls are joined once they
// are parsed.

import { $ } from './dom.js';
import { recall, remember } from './remember.js';

const THEMES = ['system', 'light', 'dark'];
const VIEWS = ['page', 'class'];
const THEMEKEPT = 'vantor-theme';
const VIEWKEPT = 'vantor-view';
const lightsystem = window.matchMedia('(prefers-color-scheme: light)');

let theme = 'system';
let view = 'page';

/** @param {string} key @param {string[]} names */
function kept(key, names) {
  const name = recall(key);
  return name !== null && names.includes(name) ? name : null;
}

function show() {
  const root = document.documentElement;
  root.classList.toggle('light', theme === 'light' || (theme === 'system' && lightsystem.matches));
  root.dataset.view = view;
}

// The view now: 'page' or 'class'.
export function currentview() {
  return view;
}

// Sets the view (a link's, say), as if chosen in #view.
/** @param {string} name */
export function setview(name) {
  if (!VIEWS.includes(name))
    return;
  view = name;
  remember(VIEWKEPT, name);
  const select = /** @type {HTMLSelectElement | null} */ ($('view'));
  if (select && select.value !== name)
    select.value = name;
  show();
  // The engine's screen takes the room its new place gives it.
  window.dispatchEvent(new Event('resize'));
}

/** @param {string} id @param {string[]} names @param {string} now @param {(name: string) => void} set */
function join(id, names, now, set) {
  const select = /** @type {HTMLSelectElement | null} */ ($(id));
  if (!select)
    return;
  select.value = now;
  select.addEventListener('change', () => {
    if (names.includes(select.value))
      set(select.value);
  });
}

export function setuplook() {
  theme = kept(THEMEKEPT, THEMES) || 'system';
  view = kept(VIEWKEPT, VIEWS) || 'page';
  show();
  lightsystem.addEventListener('change', show);
  const controls = () => {
    join('theme', THEMES, theme, (name) => {
      theme = name;
      remember(THEMEKEPT, name);
      show();
    });
    join('view', VIEWS, view, setview);
  };
  if (document.readyState === 'loading')
    document.addEventListener('DOMContentLoaded', controls);
  else
    controls();
}
