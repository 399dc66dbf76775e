// The check of the printed table: once the page knows what the engine's
// rows hold (a carried polynomial, a function table, a resumed run), each
// line the engine logs is marked in the table with its X and whether it is
// right, until a fresh engine ends the check, or a hand edit of the rows
// where the checker has no handedit() of its own to go on with.
//
// note(text) is the line beside the table that says what is checked;
// checkpoly(run, known) checks a polynomial's run, startcheck(run,
// checker, onstop, known) any run; knownrun() and keptrun() say what the
// page knows of the run it checks.

import { describelines, engine } from '../../../engine/web/host.js';
import { key } from '../../../engine/web/keys.js';
import { packmarks, packsections } from '../log/kept.js';
import { checkof, section, sections, watchlines } from '../log/table.js';
import { currentrun, seen } from '../panel/panel.js';
import * as exact from '../pure/exact.js';
import { readlines } from '../pure/reading.js';
import { row, signed, signedof } from '../pure/tens.js';
import { $ } from '../shared/dom.js';
import { typingnow } from './operator.js';

const EDITS = ['F1', 'F2', 'F3'].map((name) => String(key(name)));  // the keys that clear or negate a row

/**
 * @typedef {import('../log/lines.js').Mark} Mark
 * @typedef {{ poly: import('../pure/exact.js').Poly, echo: string, rounded: string[], which: string, x0: number,
 *   fn?: undefined }} PolyKnown
 * @typedef {{ fn: import('../pure/fntable.js').Fields, guard: number, k: number, echo: string, id?: string }} FnKnown
 * @typedef {PolyKnown | FnKnown} Known
 * @typedef {{ mark(digits: string, turns: number): Mark, handedit?: () => void }} Checker
 */
/** @type {{ run: EngineRun, checker: Checker, onstop: (() => void) | null, known: Known | null } | null} */
let check = null;   // the check of the logged lines, while the engine is as carried
/** @type {Map<number, Mark>} */
const made = new Map();  // the marks of lines handed to their transaction, by line, till shown

/** @param {string} text */
export function note(text) {
  $('log-check').textContent = text;
}

// known: what the page knows of the engine's run, { poly, echo, rounded,
// which, x0 }, x0 the X at which the turn counter stands at 0. Its lines
// from now on are a run of the table of their own, checked against the
// polynomial; rows, where given, are the engine's rows as keyed in.
/** @param {EngineRun} run @param {PolyKnown} known @param {string[]} [rows] */
export function checkpoly(run, known, rows) {
  const from = known.echo + ' from X = ' + known.x0;
  const keyed = known.which === 'exact' ? "this page's exact settings" : "the calculator's report";
  section({ title: from + ', ' + keyed, heading: from, checked: true, written: known.echo, ...(rows && { keyed: { rows, known } }) });
  startcheck(run, polycheck(known), null, known);
  note('The engine holds ' + from + ', keyed in from ' + keyed +
    '. Each line it logs from now on shows its X and whether its T is the polynomial\'s exact value there.');
}

// The check of a known polynomial: each line is its exact value at X,
// modulo 10^31, or wrong; the first wrong line says why the table departs.
/** @param {PolyKnown} known @returns {Checker} */
function polycheck(known) {
  let departed = false;
  return {
    mark(digits, n) {
      const x = known.x0 + n;
      const held = row(exact.value(known.poly.coef, x));
      const ok = BigInt(digits) === held;
      const right = signed(held);
      if (!ok && !departed) {
        departed = true;
        note('From X = ' + x + ' on, the table departs from the polynomial' +
          (known.which === 'exact' || !known.rounded.length ? '.'
            : ': the calculator\'s ' + known.rounded.join(', ') + ' ' +
              (known.rounded.length > 1 ? 'were' : 'was') + ' rounded, as it computes in doubles,' +
              ' which are exact only up to 2^53. "Key in the exact settings" gives the exact table.'));
      }
      return {
        x: String(x), value: signedof(digits).toString(), check: ok ? 'ok' : 'wrong',
        note: ok ? '' : ': should be ' + right, exact: Number(right),
      };
    },
  };
}

// From now on each line the engine logs is marked by checker.mark(digits,
// turns), turns being the counter the screen shows once the line is
// stored; onstop, where given, hears of the check's end by a hand edit or
// a fresh engine; known, where given, is what the page knows of the run
// (a polynomial's, or a function table's: fnpanel.js), kept across a
// reload.
/** @param {EngineRun} run @param {Checker} checker @param {(() => void) | null} onstop @param {Known} [known] */
export function startcheck(run, checker, onstop, known) {
  stopcheck(null);
  check = { run, checker, onstop, known: known || null };
}

// The lines from here on are not checked, a run of the table of their
// own, and why.
/** @param {string | null} why */
export function stopcheck(why) {
  if (!check)
    return;
  const onstop = check.onstop;
  check = null;
  if (why) {
    note(why);
    section({ title: why });
    if (onstop)
      onstop();
  }
}

// Each key as the engine reads it, its codes; the screen shows the mode it
// acts in. A digit, F1, F2 or F3 in SET mode changes the rows by hand,
// unless the page types it.
/** @param {number[]} codes @param {EngineRun} run */
function onkey(codes, run) {
  if (!check || check.run !== run)
    return;
  const digit = codes.length === 1 && codes[0] >= 48 && codes[0] <= 57;
  if (!typingnow() && (digit || EDITS.includes(String(codes))) && seen().set) {
    if (check.checker.handedit)
      check.checker.handedit();  // a table of a function goes on checking its lines
    else
      stopcheck('The rows were changed by hand after the carry: the lines from here on are not checked.');
  }
}

// Lines as they are handed to their transaction: each checked then, and
// what the page knows of them (their checks, and the table's runs that
// begin among them) stored with them. The counter the screen has been sent
// says which line of the run the last of them is (the one after it where
// that line's turn is not counted yet); those stored with it, at no pause,
// are the turns just before it.
/** @type {import('../../../engine/web/host.js').Describer} */
function describe(lines, first, screen, turned, run) {
  /** @type {(import('../log/kept.js').Check | null)[]} */
  const checks = [];
  const n = check && check.run === run && run === currentrun() ? readlines(screen).turns : null;
  if (check && n !== null) {
    const last = n + (turned ? 1 : 0);
    lines.forEach((line, i) => {
      const m = /** @type {NonNullable<typeof check>} */ (check).checker.mark(line.slice(0, 31), last - (lines.length - 1 - i));
      made.set(first + i, m);
      checks[first + i] = checkof(m);
    });
  }
  const begun = sections().filter((s) => s.start >= first && s.start < first + lines.length);
  return checks.length || begun.length ? { marks: packmarks(checks), sections: packsections(begun) } : null;
}

// A line stored: its row shows the mark made for it.
/** @param {string} digits @param {(m: Mark) => void} mark @param {number} i */
function onlogged(digits, mark, i) {
  const m = made.get(i);
  if (m) {
    made.delete(i);
    mark(m);
  } else if (check && check.run !== currentrun()) {
    stopcheck('The engine was started again: the lines from here on are not checked.');
  }
}

// What the page knows of the engine's run while it checks its lines
// against a polynomial, or null: { poly, echo, rounded, which, x0 }.
/** @returns {PolyKnown | null} */
export function knownrun() {
  return check && check.known && !check.known.fn ? check.known : null;
}

// What the page knows of the run it checks, a polynomial's or a function
// table's, or null.
export function keptrun() {
  return check ? check.known : null;
}

export function setupcheck() {
  watchlines(onlogged);
  describelines(describe);
  engine.on('key', onkey);
}
