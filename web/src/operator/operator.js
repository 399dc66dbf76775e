// The page as an operator beside the two programs: it types into the
// engine the keys an operator would press, and, like any operator, it
// reads only what the programs show (the engine's screen, through the
// panel's seen()) and types only through the engine's keys (host.js).
//
// While the page types, the user's own keys are kept and act after it, in
// the order pressed: a carry always finishes first. The engine's emitter
// tells "typed" (with the run) each time the page has done typing.
//
// typing(parts, quick) types; setkeys(values, leave) are the keys that put
// rows in, rowkeys(values) the rows alone, settingsof(settings, order) a
// report's settings as rows; rekey(rows, set, recheck) keys the rows of a
// kept engine back in. The carry of the calculator's report is report.js,
// the check of the lines logged after it check.js.

import { engine } from '../../../engine/web/host.js';
import { key } from '../../../engine/web/keys.js';
import { seen, liverun } from '../panel/panel.js';
import { quickerthanbuilt } from '../panel/pace.js';
import { digits, signed } from '../pure/tens.js';
import { $ } from '../shared/dom.js';
import { stopcheck } from './check.js';

const BATCH = 8;      // codes given at once, well within any type-ahead limit
const STEPS = 40;     // a long carry is typed in about this many steps
const STEP = 25;      // ms, at most, between steps: a short one can be watched
const BUDGET = 700;   // ms that the steps of a long carry share

let busy = false;   // the page is typing

const wait = (/** @type {number} */ ms) => new Promise((done) => { setTimeout(done, ms); });

// Types keys (each a list of codes) in paced steps of a few codes, each
// step once the engine has taken the one before: quick enough that even
// eight rows of 31 digits take about a second, slow enough that the
// cursor is seen walking the rows. Quick, every key is given at once, as
// the engine keeps every key the page types (up to its buffer's 4,096),
// so that a table's re-set waits for the engine once, not once a step.
// Resolves as the run's settled() does.
/** @param {EngineRun} run @param {number[][]} keys @param {boolean} quick @returns {Promise<boolean>} */
function feed(run, keys, quick) {
  if (quick) {
    run.type(keys.flat());
    return run.settled();
  }
  const perstep = Math.ceil(keys.length / STEPS);
  /** @type {{ keys: number, codes: number[] }[]} */
  const steps = [];
  keys.forEach((codes) => {
    const last = steps[steps.length - 1];
    if (last && last.keys < perstep && last.codes.length + codes.length <= BATCH) {
      last.keys++;
      last.codes = last.codes.concat(codes);
    } else {
      steps.push({ keys: 1, codes });
    }
  });
  const pause = Math.min(STEP, BUDGET / steps.length);
  /** @param {number} at @returns {Promise<boolean>} */
  function step(at) {
    if (at >= steps.length)
      return run.settled();
    run.type(steps[at].codes);
    return wait(pause).then(() => run.settled()).then((ok) => ok && step(at + 1));
  }
  return step(0);
}

// Whether the page is typing.
export function typingnow() {
  return busy;
}

// Types for the user, the user's keys kept until the page is done. The
// first key, Esc, does nothing in the engine but stop a continuous run.
// Each of parts, in turn once the keys before are taken, gives the keys
// to type next; quick where the pace is quicker than as built, for the
// keys of a table's re-sets. Resolves to the run, or null if the engine
// ended.
/** @param {((run: EngineRun) => number[][])[]} parts @param {boolean} [quick] @returns {Promise<EngineRun | null>} */
export function typing(parts, quick) {
  if (busy)
    return Promise.resolve(null);
  const run = liverun();
  busy = true;
  engine.emit('typing', run);
  run.hold(true);
  const fast = !!quick && quickerthanbuilt();
  let done = feed(run, [key('Escape')], fast);
  parts.forEach((part) => {
    done = done.then((ok) => ok && feed(run, part(run), fast));
  });
  return done.catch((/** @type {unknown} */ error) => {
    console.error(error);
    return false;
  }).then((ok) => {
    busy = false;
    engine.emit('typed', run);
    run.hold(false);
    return ok ? run : null;
  });
}

// The keys that put rows into an engine in SET mode: F1 clears every row
// and puts the cursor on T's units; each row from T upwards (values: T,
// then d1, d2, ...) is keyed from its highest digit after moving left, a
// negative one as its magnitude and then F3 (its ten's complement); rows
// left 0 need no key; Up to the next row.
/** @param {bigint[]} values */
export function rowkeys(values) {
  const rows = values.slice();
  while (rows.length > 1 && signed(rows[rows.length - 1]) === 0n)
    rows.pop();
  const keys = [key('F1')];
  rows.forEach((value, i) => {
    if (i > 0)
      keys.push(key('ArrowUp'));
    const v = signed(value);
    const text = (v < 0n ? -v : v).toString();
    if (v === 0n)
      return;
    for (let k = 1; k < text.length; k++)
      keys.push(key('ArrowLeft'));
    for (const c of text)
      keys.push([c.charCodeAt(0)]);
    if (v < 0n)
      keys.push(key('F3'));
  });
  return keys;
}

// The keys that put rows in from either mode: F4 first where the engine
// is not in SET mode, and F5 after them where it is to leave it.
/** @param {bigint[]} values @param {boolean} leave */
export function setkeys(values, leave) {
  return (seen().set ? [] : [key('F4')]).concat(rowkeys(values), leave ? [key('F5')] : []);
}

// The settings of a report, T first, then d1 .. d<order>.
/** @param {{ t: bigint, d: bigint[] }} settings @param {number} order */
export function settingsof(settings, order) {
  return [settings.t].concat(settings.d.slice(1, order + 1));
}

// Rows as the work kept across a reload holds them, each as its 31 digits,
// the 7th difference first, from values T first (settingsof's).
/** @param {bigint[]} values */
export function rowtexts(values) {
  return Array.from({ length: 8 }, (_, i) => digits(values[7 - i] ?? 0n));
}

// The log switched on so that T is logged now, as the first line of what
// follows: F7 where it is off, and where it is on already F7 twice (off,
// and on again, which logs T), so that no first line is lost.
export function logfromhere() {
  return seen().log ? [key('F7'), key('F7')] : [key('F7')];
}

// Gives the engine the screen's focus once the page has typed, so the
// keyboard's next key goes on from there.
/** @param {EngineRun | null} run */
export function focusscreen(run) {
  if (run)
    $('screen').focus({ preventScroll: true });
  return run;
}

// Keys rows back into the engine (each engine row's 31 digits, the 7th
// difference first), in SET mode or then leaving it, and then has
// recheck(run), where given, check its lines from then on, the counter
// starting at 0 again; the keys recheck gives are typed after.
/** @param {string[]} rows @param {boolean} set @param {((run: EngineRun) => number[][]) | null} recheck */
export function rekey(rows, set, recheck) {
  stopcheck(null);
  const values = rows.slice().reverse().map((digits) => BigInt(digits));
  return typing([
    () => setkeys(values, !set),
    (run) => (recheck ? recheck(run) : []),
  ]).then(focusscreen);
}
