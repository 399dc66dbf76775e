// The work kept across a reload. Whenever the engine waits, once the page
// has typed, and as the page goes (but never while the page types), the
// page keeps (in the browser's storage) the rows it read on the
// screen where the engine last stood between two turns with every line it
// logged stored (host.js's rested: never a screen in the middle of a
// turn), the mode, the counter, the log's marker, the lines stored then,
// what it knows of the run (the polynomial and the X at the counter's 0,
// or a function table's settings and its line at the counter's 0) and how
// many lines are checked. The printed table's runs and every checked
// line's X and check are stored with the lines themselves (check.js,
// storage.js), so that no stored line is ever without them; work kept by
// an older page holds them itself, and is read as it is.
//
// After a reload the table shows its runs and every line's X and check at
// once (a function table's lines their values to its decimals), whatever
// is chosen next. Where the work is more than a fresh engine,
// #resume-offer says what it was: "Resume" (#resume) puts the table's runs
// and checks back and keys the rows back in, in the mode they were in,
// with the log as it was (switched on again, it logs T at once, the first
// line of the resumed run) and the calculator's transcript (its answers
// typed again); the counter starts again at 0, as only turns move it, and
// the offer says so; X goes on from the run the page knows, its lines
// checked, in a run of their own. Where more lines are stored than the
// work knew of (the page went as the engine ran on), those are turns the
// engine made: the rows are turned on as many times first (from the
// settings keyed in again, where the table re-set among them, or from the
// rows of a run the page keyed in among them, stored with its first line,
// that run then the one resumed). Resume
// also puts the tables' form back as the function table's run was asked
// for. A function table's re-sets do not go on: its run goes on as the
// engine turns, checked, and the table offers to go on to its last line,
// from the line after the last the engine logged. "Start afresh"
// forgets it, and so does using the engine before choosing. The same is
// offered once the engine has quit (F10), the work kept as the quit key is
// read.
//
// Work kept before the table's runs were kept has no sections: its lines
// keep the one run they are shown in, a function table's lines from its
// first on one of their own, in its fixed point.

import { engine } from '../../../engine/web/host.js';
import { isquit } from '../../../engine/web/keys.js';
import * as calc from '../calc/calc.js';
import { meaningof, unpackmarks } from '../log/kept.js';
import * as table from '../log/table.js';
import { checkpoly, keptrun } from '../operator/check.js';
import { logfromhere, rekey, typingnow } from '../operator/operator.js';
import { readlines } from '../pure/reading.js';
import { digits, signedof, turn } from '../pure/tens.js';
import { $ } from '../shared/dom.js';
import { enginelog } from '../../../engine/web/storage.js';
import { recall, remember } from '../shared/remember.js';
import { fixedvalue, fnresumed, putform } from '../tables/fnpanel.js';
import { currentrun, logready, seen } from './panel.js';

const KEPT = 'vantor-work';
const QUIET = 500;  // ms after a wait before the work is kept: a burst of waits keeps it once
const ZERO = '0'.repeat(31);

/**
 * @typedef {import('../operator/check.js').Known & { first?: number }} KeptRun
 * @typedef {import('../log/kept.js').Check} Check
 * @typedef {{ rows: string[], set: boolean, turns: number, log?: boolean, stored?: number, run: KeptRun | null,
 *   checked?: number, marks: import('../log/kept.js').PackedMark[], sections?: import('../log/lines.js').KeptSection[],
 *   quit?: boolean }} Work
 */
/** @type {Work | null} */
let offered = null;  // the work kept before the reload, while it is offered
/** @type {ReturnType<typeof setTimeout> | null} */
let keeping = null;
let keptat = -Infinity;  // when the work was last kept (performance.now())
/** @type {string | undefined} */
let keptfor;  // and the function table it was kept for, by its id
let keptas = '';  // and the engine's mode and log marker then (modeof)

/** @returns {Work | null} */
// The work kept, its checks none where it was kept without them.
function load() {
  try {
    const work = JSON.parse(recall(KEPT) || 'null');
    return work && Array.isArray(work.rows) && work.rows.length === 8 ? { marks: [], ...work } : null;
  } catch {
    return null;  // not the work as this page keeps it
  }
}

// Without storage (a private window) a reload starts afresh.
/** @param {Work | null} work */
function store(work) {
  remember(KEPT, work ? JSON.stringify(work) : null);
}

// A fresh engine: every row 0, SET mode, the counter at 0, nothing known.
/** @param {{ rows: string[], set: boolean, turns: number, run: KeptRun | null, marks: unknown[], checked?: number }} work */
export function fresh(work) {
  return work.rows.every((digits) => digits === ZERO) && work.set && !work.turns && !work.run
    && !work.marks.length && !work.checked;
}

// The table's runs as the work keeps them, or, from work kept before they
// were, a function table's run from its first line on where the work
// knows it; null where it knows none. (The work now keeps neither its
// runs nor its checks: they are stored with the lines.)
/** @param {Work} work @returns {import('../log/lines.js').KeptSection[] | null} */
function keptsections(work) {
  if (work.sections)
    return work.sections;
  const run = work.run;
  if (!run || !run.fn || typeof run.first !== 'number')
    return null;
  return [
    { start: 0, title: 'ENGINE.LOG as stored' },
    { start: run.first, title: run.echo, checked: true, fixed: { decimals: Number(run.fn.decimals), guard: run.guard } },
  ];
}

// The table's runs and the lines' checks as the page knew them: those
// stored with the lines, over those that the work of an older page kept
// (its runs before the first stored with the lines).
/** @param {Work | null} work */
function told(work) {
  const stored = meaningof(enginelog.meanings());
  const marks = work ? unpackmarks(work.marks || []) : [];
  stored.marks.forEach((mark, i) => { marks[i] = mark; });
  const older = (work && keptsections(work)) || [];
  const sections = stored.sections
    ? older.filter((run) => run.start < /** @type {any[]} */ (stored.sections)[0].start).concat(stored.sections)
    : older;
  return { sections: sections.length ? sections : null, marks };
}

// What the screen showed where the engine last stood between two turns,
// and what the page shows now, as kept.
/** @returns {Work | null} */
function now() {
  const text = currentrun() && currentrun().rested();
  const shown = text && readlines(text);
  if (!shown || shown.rows.includes(null) || shown.turns === null)
    return null;
  return {
    rows: /** @type {string[]} */ (shown.rows), set: shown.set, turns: shown.turns, log: shown.log,
    stored: enginelog.count(), run: keptrun(), marks: [], checked: table.checks().filter(Boolean).length,
  };
}

// The work turned on for the lines stored beyond those it knew of. Where
// the page keyed a run in among them (sections says where, and what it
// keyed), the engine is that run from its first line on; where a function
// table re-set among them, its rows are the table's settings there. The
// other lines are turns, from work in RUN mode with the log on (lines
// after work kept in SET mode, or with the log off, are not known to be
// turns of it, and are left as they are).
/** @param {Work} work @param {import('../log/lines.js').KeptSection[] | null} sections @returns {Work} */
function caughtup(work, sections) {
  const stored = work.stored ?? 0;
  const count = enginelog.count();
  if (work.stored === undefined || count <= stored)
    return work;
  let rows = work.rows.map((text) => BigInt(text));
  let at = stored - 1;  // the line that rows made
  let { run, turns } = work;
  let turning = !work.set && !!work.log;
  const lines = enginelog.lines();
  for (const s of sections || []) {
    if (s.start < stored || s.start >= count)
      continue;
    // A run keyed in whose first line is the T it keyed (not one logged
    // only after turns by hand).
    if (s.keyed && lines[s.start].startsWith(s.keyed.rows[7])) {
      rows = s.keyed.rows.map((text) => BigInt(text));
      run = s.keyed.known;
      turns = 0;
      turning = true;
    } else {
      const fn = turning && run && run.fn && settingof(s.fixed, run.id) && fnresumed(run, 0);
      if (!fn)
        continue;
      turns += s.start - at;
      rows = fn.rowsat(turns);
    }
    at = s.start;
  }
  if (!turning)
    return work;
  for (let i = at + 1; i < count; i++)
    turn(rows);
  return { ...work, rows: rows.map(digits), set: false, log: true, run, turns: turns + count - 1 - at, stored: count };
}

// The work kept, but not while the page types: the keys of a re-set leave
// the engine for a moment between the rows and the log switched on again,
// a state that is neither the run's nor the user's. The page keeps it
// once it has typed.
function keep() {
  if (keeping)
    clearTimeout(keeping);
  keeping = null;
  if (offered || typingnow())
    return;
  const work = now();
  if (!work)
    return;
  store(fresh(work) ? null : work);
  keptat = performance.now();
  keptfor = fnid(work.run);
  keptas = modeof(work);
}

/** @param {KeptRun | null} run */
const fnid = (run) => (run && run.fn ? run.id : undefined);

/** @param {{ set: boolean, log?: boolean }} shown */
const modeof = (shown) => (shown.set ? 'SET' : 'RUN') + (shown.log ? ' LOG' : '');

// Whether what the page has just typed is a setting of the function table
// the work was kept for, keyed in at a line of it (its first settings, a
// re-set, going on after a stop): the lines stored after it can be caught
// up from the work as kept (caughtup makes its rows again from the
// table's settings there). Anything else it types (another table, a
// polynomial, the rows of a resumed run) cannot, and the work is kept at
// once.
function resetonly() {
  const id = fnid(keptrun());
  return id === keptfor && settingof(table.newestfixed(), id);
}

// Whether a run's table (its fixed point, lines.js) is the function table
// id's settings keyed in at a line of it: its first settings, a re-set or
// going on after a stop.
/** @param {import('../log/lines.js').AnyFixed | null | undefined} fixed @param {string | undefined} id */
function settingof(fixed, id) {
  const made = fixed && 'run' in fixed ? fixed : null;
  return !!made && made.id === id && (made.run === 'set' || made.run === 'reset');
}

// Once the page has typed: the work kept at once where it was kept a while
// ago or where the lines to come could not be caught up from it, so that
// no line is stored that a Resume could not key in; else soon after, as
// at a wait, so that a table re-set many times a second does not keep it
// each time.
function typed() {
  if (performance.now() - keptat >= QUIET || !resetonly())
    keep();
  else if (!keeping)
    keeping = setTimeout(keep, QUIET);
}

// The offer withdrawn: resumed, declined, or the engine used meanwhile.
function withdraw() {
  offered = null;
  $('resume-offer').hidden = true;
}

/** @param {Work} work */
function what(work) {
  const fn = work.run && work.run.fn && fnresumed(work.run, work.turns);
  const poly = work.run && !work.run.fn && work.run;
  const run = fn ? fn.echo + ' at X = ' + fn.x : poly ? poly.echo + ' at X = ' + (poly.x0 + work.turns)
    : 'rows keyed by hand, T = ' + signedof(work.rows[7]);
  const lines = work.checked ?? unpackmarks(work.marks).filter(Boolean).length;
  return (work.quit ? 'Before it quit the engine held ' : 'Before the page was reloaded the engine held ') + run + ', in ' +
    (work.set ? 'SET' : 'RUN') + ' mode, after ' + work.turns + (work.turns === 1 ? ' turn' : ' turns') +
    (lines ? ', with ' + lines + ' checked lines.' : '.') + (work.log ? ' The log was on.' : '') +
    (work.turns ? ' Resume keys the rows back in, but the turn counter starts again at 0: only turns move it.' : '');
}

// The table put back once it shows the stored lines (the offer standing
// till then, so that nothing is kept meanwhile), then the rows keyed in.
function resume() {
  if (!offered)
    return;
  $('resume-offer').hidden = true;
  logready().then(() => {
    const kept = /** @type {Work} */ (offered);
    const was = told(kept);
    const work = caughtup(kept, was.sections);
    const fn = work.run && work.run.fn && fnresumed(work.run, work.turns);
    const poly = work.run && !work.run.fn && { ...work.run, x0: work.run.x0 + work.turns };
    // The table as kept (after a quit it may show a later run), then the
    // lines stored beyond those the work knew of and without their checks,
    // checked as the run's where it goes on there; the form as the run was
    // asked for, so that it can go on.
    if (fn)
      putform(/** @type {import('../operator/check.js').FnKnown} */ (work.run).fn);
    table.putback(was.sections, was.marks, fixedvalue);
    if (fn && work.run === kept.run && work.stored !== kept.stored) {
      const lines = enginelog.lines();
      /** @type {(Check | null)[]} */
      const marks = [];
      for (let i = /** @type {number} */ (kept.stored); i < lines.length; i++) {
        if (was.marks[i])
          continue;
        const m = fn.markat(lines[i].slice(0, 31), kept.turns + 1 + i - /** @type {number} */ (kept.stored));
        marks[i] = { x: m.x, check: m.check, exact: m.check === 'ok' ? undefined : m.note };
      }
      table.putback(null, marks, fixedvalue);
    }
    // The check as before, then the log as it was: switched on, it logs T
    // at once, the first line of the resumed run.
    const recheck = (/** @type {EngineRun} */ run) => {
      if (fn)
        fn.start(run, work.rows);
      else if (poly)
        checkpoly(run, poly, work.rows);
      return work.log ? logfromhere() : [];
    };
    // The calculator's transcript given back: its answers typed again.
    if (poly && poly.poly && Array.isArray(poly.poly.words))
      calc.answer(poly.poly.words.map(String));
    withdraw();
    return rekey(work.rows, work.set, recheck).then(() => {
      if (fn)
        fn.goon(!!work.log);
    });
  }).then(keep);
}

// Once the engine waits for a key: the work kept soon after, or, while the
// offer stands, the offer withdrawn where the engine is fresh no more (its
// rows, mode or counter: the table and the check may still show the run
// before a quit).
function waited() {
  if (offered) {
    // The table shows the kept lines' checks already: the engine's own
    // state tells whether it was used.
    const work = now();
    if (!work || fresh({ ...work, run: null, marks: [], checked: 0 }))
      return;
    withdraw();
  }
  // A change of mode or of the log by hand is kept at once: the lines
  // after it (turns from rows edited in SET mode, T logged as the log is
  // switched on) are caught up only from work kept in RUN mode with the
  // log on, as they are now.
  if (!typingnow() && modeof(seen()) !== keptas)
    keep();
  else if (!keeping)
    keeping = setTimeout(keep, QUIET);
}

/** @param {Work} work */
function offer(work) {
  offered = work;
  $('resume-what').textContent = what(work);
  $('resume-offer').hidden = false;
}

// Before the engine first starts: the kept work read, and offered; and
// again once the engine has quit, the work kept as the quit key was read,
// so that neither a quit nor the fresh engine started after it loses it.
export function setupresume() {
  const work = load();
  if (work && !fresh(work))
    offer(work);
  // Once the page is set up, its first read of the stored lines begun:
  // the table shows what the page knew of them.
  // The offer then says what Resume keys in, the lines stored since the
  // work was kept caught up.
  Promise.resolve().then(logready).then(() => {
    const was = told(work);
    if (work || was.sections || was.marks.length)
      table.putback(was.sections, was.marks, fixedvalue);
    if (work && offered === work)
      $('resume-what').textContent = what(caughtup(work, was.sections));
  });
  $('resume').addEventListener('click', resume);
  $('resume-decline').addEventListener('click', () => {
    withdraw();
    store(null);
    keep();
  });
  engine.on('waiting', waited);
  engine.on('typed', typed);
  engine.on('key', (/** @type {number[]} */ codes) => {
    if (isquit(codes))
      keep();
  });
  engine.on('ended', () => {
    if (keeping !== null)
      clearTimeout(keeping);
    keeping = null;
    const kept = load();
    if (kept && !fresh(kept))
      offer({ ...kept, quit: true });
  });
  window.addEventListener('pagehide', keep);
}
