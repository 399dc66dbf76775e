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
// The engine makes the lines between two re-sets in continuous runs
// (Shift+F5), each stopped by a key pressed as it logs the run's last
// line, so that it turns at the speed of the page's pace; the page runs
// ahead of it RUN ms at a time.
//
// #fn-go pressed again stops the table, and so does a key for the engine
// (as a key stops a continuous run); a hand edit of the rows stops it too.
// Keys that scroll the page or find in it keep their meaning meanwhile.
// A stopped table goes on with #fn-on, keyed in afresh at the line after
// the last of it the engine logged (turned on by hand since, the engine
// is further on), as the button says. #fn's data-state is "tabulating"
// while it runs, and data-resets counts its re-sets, for tests and
// automation.
//
// The form's fields are remembered as they are typed, and come back so
// after a reload.

import { engine } from '../../../engine/web/host.js';
import { key } from '../../../engine/web/keys.js';
import { section } from '../log/table.js';
import { note, startcheck } from '../operator/check.js';
import { logfromhere, rowtexts, setkeys, settingsof, typing } from '../operator/operator.js';
import { guardkeys } from '../operator/turns.js';
import { seen } from '../panel/panel.js';
import * as fn from '../pure/fntable.js';
import { $, field } from '../shared/dom.js';
import { recall, remember } from '../shared/remember.js';

const FIELDS = ['fn-name', 'fn-from', 'fn-step', 'fn-decimals', 'fn-order', 'fn-lines'];

const RUN = 40;  // ms of the page's work ahead of the engine before it turns
const KEPT = 'vantor-fn-form';
const SHIFTF5 = key('Shift+F5');
const ESC = key('Escape');

/** @type {{ stopped: boolean, stop: () => void } | null} */
let job = null;  // the running table
/** @type {{ table: Table, next: number } | null} */
let stopped = null;  // a table stopped before its end, and its next line
/** @type {Table | null} */
let lasttable = null;  // the table of the last line the engine logged, as checked
let lastat = 0;  // and that line
let tables = 0;  // the tables made since the page opened, for each table's id

function form() {
  return {
    name: field('fn-name').value, from: field('fn-from').value, step: field('fn-step').value,
    decimals: field('fn-decimals').value, order: field('fn-order').value, lines: field('fn-lines').value,
    reset: field('fn-reset').checked,
  };
}

// The form's fields set to those of a table (form's), as remembered or as
// a resumed run was asked for; a field missing or of another kind is left
// as it is.
/** @param {Record<string, unknown>} fields */
export function putform(fields) {
  for (const id of FIELDS) {
    const value = fields[id.slice(3)];
    if (typeof value === 'string')
      field(id).value = value;
  }
  if (typeof fields.reset === 'boolean')
    field('fn-reset').checked = fields.reset;
  reread();
}

// The fields read again (readfields), and remembered as they are.
function reread() {
  readfields();
  remember(KEPT, JSON.stringify(form()));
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
      lasttable = table;
      lastat = at;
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

// The line a stopped table goes on from: the one after the last of it the
// engine logged since it stopped, else its line next.
function onward() {
  if (!stopped)
    return 0;
  return lasttable === stopped.table ? lastat + 1 : stopped.next;
}

// #fn-on as the engine now is: it offers to go on from onward()'s line,
// and is hidden where the table is done or none is stopped.
function showgoon() {
  const on = $('fn-on');
  const next = onward();
  const hide = !stopped || job !== null || next >= stopped.table.lines;
  if (on.hidden !== hide)  // set alike, it is still an attribute's change
    on.hidden = hide;
  if (stopped)
    on.textContent = `Go on from X = ${fn.xtext(stopped.table, next)}`;
}

// The table stopped before its end, at its line next: #fn-on offers to go
// on from there.
/** @param {Table} table @param {number} next */
function offergoon(table, next) {
  stopped = { table, next };
  showgoon();
}

// What the method's table knows of a function table's run (known, as
// knownof makes it): x0, a name of the run, xof(turns), the X of the line
// at that count as the printed table writes it, and places, the decimals
// of its fixed point; or null. Made once a run.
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
        xof: (/** @type {number} */ turns) => fn.xtext(table, known.k + turns),
        places: table.decimals + table.guard,
      } : null,
    };
  }
  return lined.run;
}

// A function table's run as kept (knownof), turns turns on from its line k:
// { echo, x (now), markat(digits, turns) (a line's check), rowsat(turns)
// (the settings keyed in there), start(run) (the check from line
// k + turns on), goon(logged) (the offer to go on to the table's last
// line) }, or null where the fields no longer make that table.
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
    // The check of a line of the kept run, the counter at turns.
    /** @param {string} digits @param {number} at */
    markat(digits, at) {
      return checker(table, known.k).mark(digits, at);
    },
    // The rows (the 7th difference first) that the table keys in at the
    // line the counter is at there, as a re-set does.
    /** @param {number} at */
    rowsat(at) {
      return fn.rowsof(fn.settingsat(table, known.k + at), table.order);
    },
    // rows, where given, are the engine's rows as keyed in.
    /** @param {EngineRun} run @param {string[]} [rows] */
    start(run, rows) {
      const now = knownof(table, k);
      section({ title: `${fn.heading(table)}: resumed at X = ${fn.xtext(table, k)}`, checked: true, fixed: fixedof(table, 'resumed'),
        ...(rows && { keyed: { rows, known: now } }) });
      startcheck(run, checker(table, k), null, now);
      note(`The engine holds ${fn.heading(table)} from X = ${fn.xtext(table, k)} on, resumed after a reload. ` +
        'Each line it logs is checked against the function; the table is not re-set.');
    },
    // Its line k is logged where the log was on.
    /** @param {boolean} logged */
    goon(logged) {
      offergoon(table, logged ? k + 1 : k);
    },
  };
}

// Keys the settings of line k in, the log switched on (or off and on, so
// that its first line is logged), and the check from then on; why, where
// it is a re-set, says what the line would have shown (fntable.js's
// plan); first, where the table goes on after a stop, says so instead.
// Resolves to the run, or null if the engine ended.
/**
 * @param {Table} table @param {number} k @param {{ t: bigint, d: bigint[] }} settings
 * @param {import('../pure/fntable.js').Why | null} why @param {{ stopped: boolean }} self @param {boolean} first
 */
function setat(table, k, settings, why, self, first) {
  const x = fn.xat(table, k).toString();
  const reset = k > 0 && first ? `went on at X = ${fn.xtext(table, k)}` : why ? fn.whyreset(table, k, why) : '';
  const values = settingsof(settings, table.order);
  const known = knownof(table, k);
  // A re-set's rows are made again from the table's settings there; the
  // table's first settings, and those it goes on with, are kept as keyed.
  section({
    title: reset || fn.heading(table),
    heading: reset ? `${fn.heading(table)}: ${reset}` : fn.heading(table),
    checked: true,
    fixed: fixedof(table, why ? 'reset' : 'set'),
    ...(!why && { keyed: { rows: rowtexts(values), known } }),
  });
  return typing([
    () => setkeys(values, true),
    (run) => {
      startcheck(run, checker(table, k), () => { self.stopped = true; }, known);
      note(`The engine holds ${fn.heading(table)}, keyed in by this page ` +
        (k === 0 ? `from X = ${x}` : `again at X = ${x}`) + '. Each line it logs shows its X and its check ' +
        'against the function' + (table.reset ? ', and the page re-sets the engine before a line that would be off.' : '.'));
      return logfromhere();
    },
  ], true);
}

// The engine turned n times in a continuous run, stopped as it logs its
// n-th line. Resolves to the turns made (fewer where a key stopped it
// first), or null once the engine has quit.
/** @param {EngineRun} run @param {number} n */
async function turnrun(run, n) {
  const before = seen().turns ?? 0;
  run.stopafter(n);
  const ok = run.press(SHIFTF5) && await run.settled();
  run.stopafter(0);
  return ok ? (seen().turns ?? before) - before : null;
}

// The table's steps (fntable.js's plan) from line from, each once the
// engine has taken the one before: settings keyed in, or the turns to the
// next re-set, RUN ms of them at a time; onreset(resets) after each
// re-set. Resolves to { lines (the next line), resets, stopped }.
/** @param {Table} table @param {number} from @param {(resets: number) => void} onreset */
async function tabulate(table, from, onreset) {
  /** @type {EngineRun | null} */
  let run = null;
  // Stopped by the page: a continuous run stops at a key, as by hand.
  const self = {
    stopped: false,
    stop() {
      self.stopped = true;
      if (run)
        run.press(ESC);
    },
  };
  job = self;
  let lines = from, resets = -1, owed = 0, since = performance.now();
  const turn = async () => {
    if (owed && run && !self.stopped) {
      const done = await turnrun(run, owed);
      if (done === null) {
        run = null;
      } else {
        lines += done;
        self.stopped ||= done < owed;
      }
    }
    owed = 0;
    since = performance.now();
  };
  try {
    for (const step of fn.plan(table, from)) {
      if (step.set !== undefined) {
        await turn();
        if (self.stopped || (resets >= 0 && !run))
          break;
        run = await setat(table, step.set, step.settings, step.why, self, resets < 0);
        if (!run)
          break;
        if (++resets)
          onreset(resets);
        lines++;
      } else if (++owed && performance.now() - since > RUN) {
        await turn();
      }
      if (self.stopped || !run)
        break;
    }
    await turn();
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
  box.addEventListener('input', reread);
  box.addEventListener('change', reread);
  const on = $('fn-on');
  // The table from its line from on; stopped before its end, it may go on.
  /** @param {Table} table @param {number} from */
  const run = async (table, from) => {
    box.dataset.state = 'tabulating';
    box.dataset.resets = '0';
    go.textContent = 'Stop';
    on.hidden = true;
    stopped = null;
    note.textContent = '';
    note.textContent = `Tabulating ${table.lines - from} lines.`;
    const done = await tabulate(table, from, (resets) => { box.dataset.resets = String(resets); });
    delete box.dataset.state;
    go.textContent = 'Tabulate';
    note.textContent = `${done.stopped ? 'Stopped after' : 'Done:'} ${done.lines} of ${table.lines} lines, ` +
      `${done.resets} re-set${done.resets === 1 ? '' : 's'}.`;
    if (done.stopped && done.lines > 0)
      offergoon(table, done.lines);
  };
  $('fn-form').addEventListener('submit', (event) => {
    event.preventDefault();
    if (job) {
      job.stop();
      return;
    }
    const table = readfields();
    if (!table)
      return;
    table.fields = form();
    table.id = `${Date.now()}.${++tables}`;
    run(table, 0);
  });
  on.addEventListener('click', () => {
    if (!job && stopped)
      run(stopped.table, onward());
  });
  guardkeys(() => !!job, () => { job?.stop(); });
  engine.on('waiting', showgoon);
  const kept = recall(KEPT);
  try {
    if (kept)
      putform(JSON.parse(kept));
  } catch {
    // not the form as this page keeps it
  }
  readfields();
}
