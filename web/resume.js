// The work kept across a reload. Whenever the engine waits, the page keeps
// (in the browser's storage) the rows it reads on the screen, the mode, the
// counter, what it knows of the run (the polynomial, the X at the counter's
// 0) and every checked line's X and check. After a reload, where that work
// is more than a fresh engine, #resume-offer says what it was: "Resume"
// (#resume) keys the rows back in, in the mode they were in, and puts back
// every line's X and check; the counter starts again at 0, and X goes on
// from the run the page knows. "Start afresh" forgets it, and so does using
// the engine before choosing.

import { knownrun, rekey } from './carry.js';
import * as table from './logpanel.js';
import { readscreen, signedof } from './reading.js';

const KEPT = 'vantor-work';
const QUIET = 500;  // ms after a wait before the work is kept: a burst of waits keeps it once
const ZERO = '0'.repeat(31);

let offered = null;  // the work kept before the reload, while it is offered
let keeping = null;

function load() {
  try {
    const work = JSON.parse(localStorage.getItem(KEPT));
    return work && Array.isArray(work.rows) && work.rows.length === 8 ? work : null;
  } catch {
    return null;
  }
}

function store(work) {
  try {
    if (work)
      localStorage.setItem(KEPT, JSON.stringify(work));
    else
      localStorage.removeItem(KEPT);
  } catch {
    // nothing to keep it in (a private window): a reload starts afresh
  }
}

// A fresh engine: every row 0, SET mode, the counter at 0, nothing known.
export function fresh(work) {
  return work.rows.every((digits) => digits === ZERO) && work.set && !work.turns && !work.run
    && !work.marks.length;
}

// The lines' checks in runs: [first line, count, X of the first, check,
// exact where wrong], a run's X going up by one a line, so that a long
// checked table keeps in a few numbers.
export function packmarks(marks) {
  const runs = [];
  marks.forEach((mark, line) => {
    if (!mark)
      return;
    const last = runs[runs.length - 1];
    const x = Number(mark.x);
    if (last && mark.check === 'ok' && last[3] === 'ok' && last[0] + last[1] === line && last[2] + last[1] === x)
      last[1]++;
    else
      runs.push(mark.check === 'ok' ? [line, 1, x, 'ok'] : [line, 1, x, mark.check, mark.exact]);
  });
  return runs;
}

export function unpackmarks(runs) {
  const marks = [];
  for (const [line, count, x, check, right] of runs)
    for (let i = 0; i < count; i++)
      marks[line + i] = { x: String(x + i), check, exact: right };
  return marks;
}

// What the screen and the page show now, as kept.
function now() {
  const seen = readscreen(document.getElementById('screen'));
  if (seen.rows.includes(null) || seen.turns === null)
    return null;
  return {
    rows: seen.rows, set: seen.set, turns: seen.turns, run: knownrun(), marks: packmarks(table.checks()),
  };
}

function keep() {
  clearTimeout(keeping);
  keeping = null;
  if (offered)
    return;
  const work = now();
  if (work)
    store(fresh(work) ? null : work);
}

// The offer withdrawn: resumed, declined, or the engine used meanwhile.
function withdraw() {
  offered = null;
  document.getElementById('resume-offer').hidden = true;
}

function what(work) {
  const run = work.run ? work.run.echo + ' at X = ' + (work.run.x0 + work.turns)
    : 'rows keyed by hand, T = ' + signedof(work.rows[7]);
  const lines = unpackmarks(work.marks).filter(Boolean).length;
  return 'Before the page was reloaded the engine held ' + run + ', in ' + (work.set ? 'SET' : 'RUN') +
    ' mode, after ' + work.turns + (work.turns === 1 ? ' turn' : ' turns') + (lines ? ', with ' + lines + ' checked lines.' : '.');
}

function resume() {
  const work = offered;
  withdraw();
  const known = work.run && { ...work.run, x0: work.run.x0 + work.turns };
  rekey(work.rows, work.set, known).then((run) => {
    if (run)
      table.putchecks(unpackmarks(work.marks));
    keep();
  });
}

// Once the engine waits for a key: the work kept soon after, or, while the
// offer stands, the offer withdrawn where the engine is fresh no more.
function waited() {
  if (offered) {
    const work = now();
    if (!work || fresh(work))
      return;
    withdraw();
  }
  if (!keeping)
    keeping = setTimeout(keep, QUIET);
}

// Before the engine first starts: the kept work read, and offered.
export function setupresume() {
  const work = load();
  if (work && !fresh({ marks: [], ...work })) {
    offered = { marks: [], ...work };
    document.getElementById('resume-what').textContent = what(offered);
    document.getElementById('resume-offer').hidden = false;
  }
  document.getElementById('resume').addEventListener('click', resume);
  document.getElementById('resume-decline').addEventListener('click', () => {
    withdraw();
    store(null);
    keep();
  });
  const screen = document.getElementById('screen');
  new MutationObserver(() => {
    if (screen.dataset.state === 'waiting')
      waited();
  }).observe(screen, { attributes: true, attributeFilter: ['data-state'] });
  window.addEventListener('pagehide', keep);
}
