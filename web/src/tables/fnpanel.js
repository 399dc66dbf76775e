// "Tabulate a function" (#fn): the page sets the engine for a table of a
// function in fixed point (fntable.js), keys the settings in through the
// carry's own typing, switches the log on and turns the engine for the
// lines asked, checking each logged line against the function.
//
// With "Re-set when needed" (#fn-reset) the page, running the engine's
// additions ahead of it, stops before the first line that would be off,
// keys in fresh settings computed at that line's X and goes on: each
// re-set is a run of its own in the table, its heading saying why, and
// all the runs of the table one table in the chart, the print and the
// CSV. Without it, the engine runs on and the table shows where it
// departs. A hand edit of the rows leaves each line after it checked
// against the function, off where it is, until the next re-set.
//
// The messages beside the fields follow the typing, so that none comes or
// goes as a field loses the focus, and nothing moves under a click.
//
// #fn-go pressed again stops the table, and so does a key for the engine
// (as a key stops a continuous run).
// #fn's data-state is "tabulating" while it runs, and data-resets counts
// its re-sets, for tests and automation.

import { section } from '../log/table.js';
import { note, startcheck } from '../operator/check.js';
import { logfromhere, setkeys, settingsof, typing } from '../operator/operator.js';
import { stopping, turnonce } from '../operator/turns.js';
import * as fn from '../pure/fntable.js';
import { $, field } from '../shared/dom.js';

const FIELDS = ['fn-name', 'fn-from', 'fn-step', 'fn-decimals', 'fn-order', 'fn-lines'];

/** @type {{ stopped: boolean } | null} */
let job = null;  // the running table
let tables = 0;  // the tables made since the page opened, for each table's id

function form() {
  return {
    name: field('fn-name').value, from: field('fn-from').value, step: field('fn-step').value,
    decimals: field('fn-decimals').value, order: field('fn-order').value, lines: field('fn-lines').value,
    reset: field('fn-reset').checked,
  };
}

// Each field's message beside it (what is wrong, or a note on what the
// table will show), or none; gives the table asked for, or null.
function readfields() {
  const read = fn.readform(form());
  const errors = read.errors || {};
  const notes = read.notes || {};
  for (const id of FIELDS) {
    const message = $(`${id}-error`);
    message.textContent = errors[id] || notes[id] || '';
    message.classList.toggle('note', !errors[id] && !!notes[id]);
    $(id).setAttribute('aria-invalid', String(!!errors[id]));
  }
  $('fn-guard').textContent = read.table
    ? `The settings keep ${read.table.guard} guard digits below the ${read.table.decimals} shown; ` +
      'each value is rounded to nearest, halves away from zero.' : '';
  return read.table || null;
}

// The check of a run that starts at line k: the engine's turn counter, 0
// at the run's first line, gives each logged line's place in the table.
// After a hand edit of the rows, the lines from the next on are a run of
// their own, still checked.
/** @typedef {import('../pure/fntable.js').Table} Table */
/** @param {Table} table @param {number} k @returns {import('../operator/check.js').Checker} */
function checker(table, k) {
  let last = k;
  return {
    mark(digits, turns) {
      const at = k + turns;
      last = at;
      const c = fn.check(table, digits, at);
      const sign = c.off > 0n ? '+' : '';
      return {
        x: fn.xtext(table, at),
        value: fixedvalue(digits, table),
        check: c.ok ? 'ok' : 'off',
        note: c.ok ? '' : ` by ${sign}${c.off}`,
        exact: Number(fn.format(table, fn.expected(table, at))),
      };
    },
    handedit() {
      const why = `the rows changed by hand after X = ${fn.xtext(table, last)}: each line checked against the function until the next re-set`;
      section({ title: why, heading: `${fn.heading(table)}: ${why}`, checked: true, fixed: fixedof(table, 'hand') });
      note(`The rows were changed by hand after X = ${fn.xtext(table, last)}. Each line the engine logs is still checked against ` +
        `${fn.written(table)}, and shows "off" where its value is not the function's, until the table is re-set.`);
    },
  };
}

// What the printed table keeps of the table for each of its runs: the
// values' fixed point (fixedvalue), and for the print and the CSV the
// table it belongs to (id), its heading, function, step, order and the
// precision of its checks, and how the run began: 'set', 'reset', 'hand'
// or 'resumed'.
/** @param {Table} table @param {import('../pure/fntable.js').Made['run']} run @returns {import('../pure/fntable.js').Made} */
function fixedof(table, run) {
  return {
    decimals: table.decimals, guard: table.guard, id: table.id, head: fn.heading(table), written: fn.written(table),
    step: table.step.toFixed(), order: table.order, precision: table.precision, run,
  };
}

// A line's digits as the table shows them: its value to the decimals.
/** @param {string} digits @param {import('../pure/fntable.js').Fixed} fixed */
export function fixedvalue(digits, fixed) {
  return fn.format(fixed, fn.shown(fixed, digits));
}

// What the page knows of the run from line k, kept across a reload: the
// form's fields (which give the table asked for again, its guard digits
// with it) and the line at the counter's 0.
/** @param {Table} table @param {number} k @returns {import('../operator/check.js').FnKnown} */
function knownof(table, k) {
  return { fn: /** @type {import('../pure/fntable.js').Fields} */ ({ ...table.fields }), guard: table.guard, k, echo: fn.heading(table),
    id: table.id };
}

// What the method's table knows of a function table's run (known, as
// knownof makes it): x0, a name of the run, xof(turns), the X of the line
// at that count, and places, the decimals of its fixed point; or null.
// Made once a run.
/** @type {{ known: any, run: { x0: string, xof: (turns: number) => string, places: number } | null }} */
let lined = { known: null, run: null };
/** @param {any} known */
export function fnlines(known) {
  if (!known || !known.fn)
    return null;
  if (lined.known !== known) {
    const table = fn.readform(known.fn).table;
    lined = {
      known,
      run: table && table.guard === known.guard ? {
        x0: `${known.echo}:${known.k}`,
        xof: (/** @type {number} */ turns) => fn.xat(table, known.k + turns).toString(),
        places: table.decimals + table.guard,
      } : null,
    };
  }
  return lined.run;
}

// A function table's run as kept (knownof), turns turns on from its line k:
// { echo, x (now), start(run) (the check from line k + turns on) }, or
// null where the fields no longer make that table.
/** @param {import('../operator/check.js').FnKnown} known @param {number} turns */
export function fnresumed(known, turns) {
  const read = fn.readform(known.fn);
  const table = read.table;
  if (!table || table.guard !== known.guard)
    return null;
  table.fields = known.fn;
  table.id = known.id ?? `resumed ${++tables}`;
  const k = known.k + turns;
  return {
    echo: known.echo,
    x: fn.xtext(table, k),
    /** @param {EngineRun} run */
    start(run) {
      section({ title: `${fn.heading(table)}: resumed at X = ${fn.xtext(table, k)}`, checked: true, fixed: fixedof(table, 'resumed') });
      startcheck(run, checker(table, k), null, knownof(table, k));
      note(`The engine holds ${fn.heading(table)} from X = ${fn.xtext(table, k)} on, resumed after a reload. ` +
        'Each line it logs is checked against the function; the table is not re-set.');
    },
  };
}

// Keys the settings of line k in, the log switched on (or off and on, so
// that its first line is logged), and the check from then on; why, where
// it is a re-set, says what the line would have shown (fntable.js's
// plan). Resolves to the run, or null if the engine ended.
/**
 * @param {Table} table @param {number} k @param {{ t: bigint, d: bigint[] }} settings
 * @param {import('../pure/fntable.js').Why | null} why @param {{ stopped: boolean }} self
 */
function setat(table, k, settings, why, self) {
  const x = fn.xat(table, k).toString();
  const reset = why ? fn.whyreset(table, k, why) : '';
  section({
    title: why ? reset : fn.heading(table),
    heading: why ? `${fn.heading(table)}: ${reset}` : fn.heading(table),
    checked: true,
    fixed: fixedof(table, why ? 'reset' : 'set'),
  });
  return typing([
    () => setkeys(settingsof(settings, table.order), true),
    (run) => {
      startcheck(run, checker(table, k), () => { self.stopped = true; }, knownof(table, k));
      note(`The engine holds ${fn.heading(table)}, keyed in by this page ` +
        (k === 0 ? `from X = ${x}` : `again at X = ${x}`) + '. Each line it logs shows its X and its check ' +
        'against the function' + (table.reset ? ', and the page re-sets the engine before a line that would be off.' : '.'));
      return logfromhere();
    },
  ], true);
}

// The table's steps (fntable.js's plan), each once the engine has taken
// the one before: settings keyed in, or a turn; onreset(resets) after each
// re-set.
/** @param {Table} table @param {(resets: number) => void} onreset */
async function tabulate(table, onreset) {
  const self = { stopped: false };
  job = self;
  /** @type {EngineRun | null} */
  let run = null;
  let lines = 0, resets = -1;
  try {
    for (const step of fn.plan(table)) {
      if (self.stopped)
        break;
      if (step.set !== undefined) {
        run = await setat(table, step.set, step.settings, step.why, self);
        if (++resets)
          onreset(resets);
      } else if (!run || !(await turnonce(run))) {
        run = null;
      }
      if (!run)
        break;
      lines++;
    }
  } finally {
    if (job === self)
      job = null;
  }
  return { lines, resets: Math.max(resets, 0), stopped: lines < table.lines };
}

export function setupfn() {
  const box = $('fn');
  if (!box)
    return;
  const go = $('fn-go');
  const note = $('fn-note');
  if (!fn.available) {
    $('fn-form').hidden = true;
    box.append('This build of the page was made without npm, and so without decimal.js: it has no tables of functions.');
    return;
  }
  box.addEventListener('input', readfields);
  box.addEventListener('change', readfields);
  $('fn-form').addEventListener('submit', async (event) => {
    event.preventDefault();
    if (job) {
      job.stopped = true;
      return;
    }
    const table = readfields();
    if (!table)
      return;
    table.fields = form();
    table.id = `${Date.now()}.${++tables}`;
    box.dataset.state = 'tabulating';
    box.dataset.resets = '0';
    go.textContent = 'Stop';
    note.textContent = '';
    note.textContent = `Tabulating ${table.lines} lines.`;
    const done = await tabulate(table, (resets) => { box.dataset.resets = String(resets); });
    delete box.dataset.state;
    go.textContent = 'Tabulate';
    note.textContent = `${done.stopped ? 'Stopped after' : 'Done:'} ${done.lines} of ${table.lines} lines, ` +
      `${done.resets} re-set${done.resets === 1 ? '' : 's'}.`;
  });
  document.addEventListener('keydown', (event) => {
    if (job && stopping(event)) {
      job.stopped = true;
      event.preventDefault();
      event.stopImmediatePropagation();
    }
  }, true);
  readfields();
}
