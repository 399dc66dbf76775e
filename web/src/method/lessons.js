// The lessons (#lessons): ready examples for a class, each a button with
// data-lesson and a few sentences on what to watch. A lesson answers the
// calculator's questions, keys the settings it prints into the engine
// (the operator, report.js), switches the log on, and the bell where the
// lesson is about it, and turns the engine a few times; the printed table
// then checks every line against the polynomial. The tables of a function
// go through the page's form for them (fnpanel.js) instead. Nothing is
// fetched, so every lesson works offline.

import { engine } from '../../../engine/web/host.js';
import { key } from '../../../engine/web/keys.js';
import { keptrun } from '../operator/check.js';
import { answer } from '../operator/report.js';
import { seen } from '../panel/panel.js';
import { $, field } from '../shared/dom.js';
import { currentview } from '../shared/look.js';

// answers: the calculator's dialogue (the order, the coefficients from
// X^0 up, the first X); turns: how many the lesson makes.
/**
 * @typedef {{ id: string, title: string, watch: string, answers: string[], turns: number, bell?: boolean,
 *   fn?: undefined }} PolyLesson
 * @typedef {{ id: string, title: string, watch: string, fn: Record<string, string> }} FnLesson
 * @typedef {PolyLesson | FnLesson} Lesson
 * @type {Lesson[]}
 */
export const LESSONS = [
  {
    id: 'squares', title: 'Squares', answers: ['2', '0', '0', '1', '0'], turns: 6,
    watch: 'Y = X^2 from X = 0. The 2nd difference stays 2; the 1st grows by it, 1, 3, 5, 7, the odd ' +
      'numbers; and T grows by the 1st: 1, 4, 9, 16. Every square, by addition alone.',
  },
  {
    id: 'cubes', title: 'Cubes', answers: ['3', '0', '0', '0', '1', '0'], turns: 6,
    watch: 'Y = X^3 from X = 0. Three differences now: the 3rd stays 6 (3 times 2 times 1), each row ' +
      'below adds the one above it, and T runs 1, 8, 27, 64.',
  },
  {
    id: 'euler', title: "Euler's primes", answers: ['2', '41', '1', '1', '0'], turns: 8,
    watch: 'Y = X^2 + X + 41 from X = 0, whose values are prime from X = 0 to 39: 41, 43, 47, 53, 61. ' +
      'The 1st difference climbs by 2 at each turn, so T adds 2, 4, 6, 8.',
  },
  {
    id: 'negative', title: 'A negative polynomial', answers: ['2', '3', '0', '-1', '0'], turns: 6,
    watch: 'Y = 3 - X^2 from X = 0. The engine has no sign: from X = 2 on, T is below 0 and the screen ' +
      "shows its ten's complement, -1 as 31 nines and -6 as 9...94. The table of differences reads " +
      'the rows as signed values.',
  },
  {
    id: 'bell', title: 'A carry that rings the bell', answers: ['2', '10', '-6', '1', '0'], turns: 7,
    bell: true,
    watch: "Y = X^2 - 6X + 10 from X = 0. While T falls (10, 5, 2, 1) the 1st difference is negative, " +
      "held as its ten's complement, and adding it to T carries out of the row: the bell rings at each " +
      'of those turns, once more as the 1st difference turns positive, and then no more.',
  },
  {
    id: 'seventh', title: 'The 7th power', answers: ['7', '0', '0', '0', '0', '0', '0', '0', '1', '0'], turns: 8,
    watch: "Y = X^7 from X = 0, at the engine's full order: all seven differences in use, the 7th staying " +
      '5040 (7 times 6 times ... times 1). By X = 8 T is 2097152, exact in every digit.',
  },
  // Tables of functions, where the page has them (fnpanel.js): its form
  // filled in and sent, as a user would.
  {
    id: 'logs', title: 'A table of logarithms',
    fn: { 'fn-name': 'log10', 'fn-from': '1000', 'fn-step': '1', 'fn-decimals': '7', 'fn-order': '3', 'fn-lines': '12' },
    watch: 'log10 X from X = 1000, to 7 decimals, as a table maker set an engine: the page works out the ' +
      'logarithms to 17 decimals, the 7 shown and 10 guard digits below them, and keys in their differences ' +
      "to the 3rd. From there the engine makes each logarithm by addition. Its polynomial parts from the " +
      'logarithm in the guard digits (at X = 1001 T holds 3.00043407748193486, the logarithm is ' +
      '3.00043407747931864), and every line, rounded to 7 decimals, is checked against the true one.',
  },
  {
    id: 'sines', title: 'A table of sines',
    fn: { 'fn-name': 'sin', 'fn-from': '0', 'fn-step': '1', 'fn-decimals': '7', 'fn-order': '4', 'fn-lines': '15' },
    watch: 'sin X from 0 to 14 degrees, to 7 decimals, from differences to the 4th. The 2nd difference ' +
      'keyed at X = 0 is +0.0000053: the backward differences at 0 degrees reach back to -1 and -2, where ' +
      'the sine is negative. After one turn it is about 0, and from X = 2 on it is negative, held as its ' +
      "ten's complement, as the curve bends down and the 1st difference shrinks at each turn. A polynomial " +
      'of order 4 soon parts from the sine, so the page re-sets the engine before the first line that ' +
      'would be off, here four times, at X = 3, 6, 9 and 13: it keys in fresh settings computed there, ' +
      'starting with F1, which sets the turn counter back to 0. Every line is checked against the true sine.',
  },
];

// The lesson of that id.
/** @param {string} id */
export function lesson(id) {
  return /** @type {typeof LESSONS[number]} */ (LESSONS.find((l) => l.id === id));
}

// The keys after the carry: the log on, and the bell where the lesson
// needs it, each unless the screen shows it on already; then the turns.
/** @param {PolyLesson} lesson @param {import('../pure/reading.js').Seen} seen */
export function lessonkeys(lesson, seen) {
  const keys = [];
  if (!seen.log)
    keys.push(key('F7'));
  if (lesson.bell && !seen.bell)
    keys.push(key('F8'));
  for (let i = 0; i < lesson.turns; i++)
    keys.push(key('F5'));
  return keys;
}

/** @type {{ id: string, known: any } | null} */
let last = null;  // the lesson started last: known its run once carried

// Has the calculator answer a lesson's dialogue, its report carried into
// the engine and then the lesson's keys typed.
/** @param {PolyLesson} lesson */
export function tabulate(lesson) {
  last = { id: lesson.id, known: null };
  const mine = last;
  answer(lesson.answers, () => {
    mine.known = keptrun();
    return lessonkeys(lesson, seen());
  });
}

// The lesson whose run the engine holds (the check of its lines going on),
// or null.
export function currentlesson() {
  const run = keptrun();
  if (!last || !run)
    return null;
  const chosen = lesson(last.id);
  if ('fn' in chosen)
    return 'fn' in run && Object.entries(/** @type {Record<string, string>} */ (chosen.fn))
      .every(([id, value]) => /** @type {Record<string, unknown>} */ (run.fn)[id.slice(3)] === value) ? chosen.id : null;
  return run === last.known ? chosen.id : null;
}

// A table of a function: the form's fields as the lesson gives them
// (#fn-reset on, so the page re-sets the engine where it would drift),
// then the form sent.
/** @param {FnLesson} lesson */
function tabulatefn(lesson) {
  for (const [id, value] of Object.entries(lesson.fn))
    field(id).value = value;
  field('fn-reset').checked = true;
  const form = /** @type {HTMLFormElement} */ ($('fn-form'));
  form.dispatchEvent(new Event('change', { bubbles: true }));
  form.requestSubmit();
}

/** @param {Element | null} element @returns {{ top: number, bottom: number } | null} */
function extent(element) {
  const box = element && element.getBoundingClientRect();
  return box && box.height > 0 ? { top: box.top, bottom: box.bottom } : null;
}

// The engine and the method's table brought into view, the method's panel
// opened where it was folded: where the window is tall enough, the
// engine's screen and the whole table (as high as its box grows, so that
// the lines the lesson adds stay in view), and in the class view the
// lesson's text too; where they cannot all fit, the screen and the table's
// newest line; where not even those, the screen. Whatever is shown starts
// at the window's top. Gives the page's scroll as it leaves it.
function showlesson() {
  const method = /** @type {HTMLDetailsElement | null} */ ($('method'));
  if (method && !method.open)
    method.open = true;
  const screen = /** @type {{ top: number, bottom: number }} */ (extent($('screen-room')));
  const rowsbox = document.querySelector('#method .method-rows');
  const rows = extent(rowsbox);
  const grown = rows && rowsbox && { top: rows.top, bottom: Math.max(rows.bottom, rows.top
    + (parseFloat(getComputedStyle(rowsbox).maxHeight) || 0)) };
  // The newest line, or where the box, which follows it, ends (a table
  // out of the window draws no line).
  const newest = extent(document.querySelector('#method-table tbody tr.latest'))
    || (rows && { top: rows.bottom, bottom: rows.bottom });
  const note = currentview() === 'class' ? extent($('lesson-note')) : null;
  const choices = [[screen, grown, note], [screen, grown], [screen, newest], [screen]];
  const fits = choices.map((boxes) => /** @type {{ top: number, bottom: number }[]} */ (boxes.filter(Boolean)))
    .find((boxes) => Math.max(...boxes.map((b) => b.bottom)) - Math.min(...boxes.map((b) => b.top)) <= innerHeight)
    || [screen];
  window.scrollBy(0, Math.min(...fits.map((b) => b.top)));
  return window.scrollY;
}

// Starts the lesson of that id, with turns in place of its own where given
// (a link's); the note below the lessons says what to watch while it runs.
// The engine and the table come into view at once, and again once the
// page has typed the lesson's keys, the table then as the lesson left it,
// unless the page has been scrolled meanwhile.
/** @param {string} id @param {number} [turns] */
export function teach(id, turns) {
  const chosen = lesson(id);
  $('lesson-note').textContent = chosen.title + ': ' + chosen.watch;
  if (chosen.fn) {
    last = { id, known: null };
    tabulatefn(chosen);
  } else {
    tabulate(turns === undefined ? chosen : { ...chosen, turns });
  }
  const at = showlesson();
  const off = engine.on('typed', () => {
    off();
    if (Math.abs(window.scrollY - at) < 2)
      showlesson();
  });
}

// The lessons' buttons, each with what it shows beside it.
export function setuplessons() {
  const list = document.querySelector('#lessons ul');
  if (!list)
    return;
  const form = $('fn-form');
  for (const lesson of LESSONS) {
    if (lesson.fn && (!form || form.hidden))
      continue;  // a page built without the tables of functions
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.lesson = lesson.id;
    button.textContent = lesson.title;
    button.id = 'lesson-' + lesson.id;
    const text = document.createElement('span');
    text.id = 'lesson-' + lesson.id + '-watch';
    text.textContent = lesson.watch;
    button.setAttribute('aria-describedby', text.id);
    button.addEventListener('click', () => teach(lesson.id));
    item.append(button, ' ', text);
    list.append(item);
  }
}
