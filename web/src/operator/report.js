// The calculator's report beside it, and its carry into the engine: the
// operator reads the report off the calculator's transcript, and keys its
// printed settings, or the page's exact ones (exact.js), into the engine;
// the lines the engine logs afterwards are checked against the
// polynomial's exact values (check.js).
//
// answer(lines, after) has the calculator answer the lines and, if they
// complete its dialogue, carries its report into the engine and then types
// the keys that after(run) gives, if given. setupreport() joins the
// operator to the calculator's runs and the report's buttons.
// #calc-report's data-typed counts the page's typings done, for tests and
// automation.

import { engine } from '../../../engine/web/host.js';
import * as calc from '../calc/calc.js';
import * as exact from '../pure/exact.js';
import { $, copylink } from '../shared/dom.js';
import { checkpoly, stopcheck } from './check.js';
import { focusscreen, logfromhere, rowtexts, setkeys, settingsof, typing, typingnow } from './operator.js';

/**
 * @typedef {import('../pure/exact.js').Settings} Settings
 * @typedef {(run: EngineRun) => number[][]} After
 * @type {{ printed: Settings, exact: Settings, poly: import('../pure/exact.js').Poly, echo: string,
 *   rounded: string[] } | null}
 */
let report = null;  // the complete report: printed and exact settings, the polynomial
/** @type {{ then?: After } | null} */
let auto = null;    // what follows the carry of the next report, when it is carried unasked
let typed = 0;      // the typings done

// The log on from the carried T, where #carry-log asks for it, so the
// checked table fills from there (off and on again where it is on).
function logkeys() {
  const box = /** @type {HTMLInputElement | null} */ ($('carry-log'));
  return box && box.checked ? logfromhere() : [];
}

// Carries the report's printed settings, or the page's exact ones, F5
// leaving SET mode with the engine ready to turn; the check starts once
// they are in, as a run of the table of its own, then the log is switched
// on as asked. Then types the keys after(run) gives.
/** @param {'printed' | 'exact'} which @param {After} [after] */
function carry(which, after) {
  const r = report;
  if (!r)
    return Promise.resolve(null);
  stopcheck(null);
  const values = settingsof(which === 'exact' ? r.exact : r.printed, r.poly.order);
  return typing([
    () => setkeys(values, true),
    (run) => {
      checkpoly(run, { poly: r.poly, echo: r.echo, rounded: r.rounded, which, x0: r.poly.x }, rowtexts(values));
      return logkeys();
    },
    (run) => (after ? after(run) : []),
  ]).then(focusscreen);
}

function buttons() {
  for (const id of ['calc-carry', 'calc-carry-exact', 'calc-copy'])
    /** @type {HTMLButtonElement} */ ($(id)).disabled = typingnow() || !report;
}

function showreport() {
  const r = report;
  $('calc-report').hidden = !r;
  buttons();
  if (!r)
    return;
  $('calc-copied').textContent = '';
  $('calc-exact').hidden = !r.rounded.length;
  if (!r.rounded.length)
    return;
  const names = r.rounded.map((name) => {
    const n = name === 'T' ? 0 : Number(name.slice(1));
    const printed = n ? r.printed.d[n] : r.printed.t;
    const right = n ? r.exact.d[n] : r.exact.t;
    return (n ? name : ' T') + ': ' + right + '   (printed ' + printed + ')';
  });
  $('calc-exact-values').textContent = names.join('\n');
}

function onstart() {
  report = null;
  showreport();
}

// answered: every line the program read was given by answer().
/** @param {number} status @param {boolean} answered */
function onfinish(status, answered) {
  const parts = calc.parts();
  const printed = exact.report(parts.stdout);
  const poly = exact.answers(parts.typed);
  const echo = /^Y=.*$/m.exec(parts.stdout);
  report = null;
  if (status === 0 && printed && poly && printed.order === poly.order && echo) {
    const right = exact.settings(poly);
    const rounded = [];
    for (let n = poly.order; n >= 1; n--)
      if (right.d[n] !== printed.d[n])
        rounded.push('d' + n);
    if (right.t !== printed.t)
      rounded.push('T');
    report = { printed, exact: right, poly, echo: echo[0], rounded };
  }
  showreport();
  const after = auto;
  auto = null;
  if (report && after && answered)
    carry('printed', after.then);
}

// The link whose answers give the report's polynomial again, put on the
// clipboard; where the browser refuses, shown to be copied by hand.
function copyanswers() {
  if (report)
    copylink(location.href.split('#')[0] + '#answers=' + report.poly.words.join(','), 'calc-copy', 'calc-copied');
}

/** @param {string[]} lines @param {After} [then] */
export function answer(lines, then) {
  calc.answer(lines);
  auto = { then };
}

export function setupreport() {
  calc.watchruns({ onstart, onfinish });
  engine.on('typing', buttons);
  engine.on('typed', () => {
    buttons();
    $('calc-report').dataset.typed = String(++typed);
  });
  $('calc-carry').addEventListener('click', () => { carry('printed'); });
  $('calc-carry-exact').addEventListener('click', () => { carry('exact'); });
  $('calc-copy').addEventListener('click', copyanswers);
}
