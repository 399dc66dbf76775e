// The page as an operator beside the two programs. It carries the
// calculator's report into the engine by typing the keys an operator would
// press, and checks each line that the engine logs afterwards against the
// polynomial's exact value (exact.js). Like any operator it reads only what
// the programs show, the calculator's transcript and the engine's screen,
// and it types only through the engine's keys (host.js).
//
// While the page types, the user's own keys are kept and act after it, in
// the order pressed: a carry always finishes first.
//
// answer(lines, after) has the calculator answer the lines and, if they
// complete its dialogue, carries its report into the engine and then types
// the keys that after(run) gives, if given. setup() joins the operator to
// the calculator's runs, the printed table's lines and the report's buttons.
// typing, rowkeys, settingsof and startcheck are the carry's parts, which
// the tables of functions (fnpanel.js) use too.

import * as calc from './calc.js';
import * as exact from './exact.js';
import { section, watchlines } from './logpanel.js';
import { currentpace } from './pace.js';
import { currentrun, liverun } from './page.js';
import { keycodes } from '../engine/web/keys.js';
import { readscreen } from './reading.js';

var BATCH = 8;      // codes given at once, well within any type-ahead limit
var STEPS = 40;     // a long carry is typed in about this many steps
var STEP = 25;      // ms, at most, between steps: a short one can be watched
var BUDGET = 700;   // ms that the steps of a long carry share
var EDITS = ['F1', 'F2', 'F3'].map(function (name) {  // the keys that clear or negate a row
  return String(keycodes(name));
});

var report = null;  // the complete report: printed and exact settings, the polynomial
var auto = null;    // what follows the carry of the next report, when it is carried unasked
var busy = false;   // the page is typing
var check = null;   // the check of the logged lines, while the engine is as carried
var typed = 0;      // the typings done, as #calc-report's data-typed for tests

function $(id) {
  return document.getElementById(id);
}

// What the engine's screen shows, the only part of the engine this reads.
function screen() {
  return readscreen($('screen'));
}

function wait(ms) {
  return new Promise(function (done) { setTimeout(done, ms); });
}

// Types keys (each a list of codes) in paced steps of a few codes, each
// step once the engine has taken the one before: quick enough that even
// eight rows of 31 digits take about a second, slow enough that the
// cursor is seen walking the rows; quick, each step as soon as the engine
// has taken the last. Resolves as the run's settled() does.
function feed(run, keys, quick) {
  var perstep = Math.ceil(keys.length / STEPS);
  var steps = [];
  keys.forEach(function (codes) {
    var last = steps[steps.length - 1];
    if (last && last.keys < perstep && last.codes.length + codes.length <= BATCH) {
      last.keys++;
      last.codes = last.codes.concat(codes);
    } else {
      steps.push({ keys: 1, codes: codes });
    }
  });
  var pause = quick ? 0 : Math.min(STEP, BUDGET / steps.length);
  function step(at) {
    if (at >= steps.length)
      return run.settled();
    run.type(steps[at].codes);
    return (pause ? wait(pause) : Promise.resolve()).then(function () { return run.settled(); }).then(function (ok) {
      return ok && step(at + 1);
    });
  }
  return step(0);
}

// Types for the user, the user's keys kept until the page is done. The
// first key, Esc, does nothing in the engine but stop a continuous run.
// Each of parts, in turn once the keys before are taken, gives the keys
// to type next; quick where the pace is quick or none, for the keys of a
// table's re-sets. Resolves to the run, or null if the engine ended.
export function typing(parts, quick) {
  if (busy)
    return Promise.resolve(null);
  var run = liverun();
  busy = true;
  buttons();
  run.hold(true);
  var fast = !!quick && currentpace() !== 'built' && currentpace() !== 'slow';
  var done = feed(run, [keycodes('Escape')], fast);
  parts.forEach(function (part) {
    done = done.then(function (ok) { return ok && feed(run, part(run), fast); });
  });
  return done.catch(function (error) {
    console.error(error);
    return false;
  }).then(function (ok) {
    busy = false;
    buttons();
    $('calc-report').dataset.typed = String(++typed);
    run.hold(false);
    return ok ? run : null;
  });
}

// The keys that put rows into an engine in SET mode: F1 clears every row
// and puts the cursor on T's units; each row from T upwards (values: T,
// then d1, d2, ...) is keyed from its highest digit after moving left, a
// negative one as its magnitude and then F3 (its ten's complement); rows
// left 0 need no key; Up to the next row.
export function rowkeys(values) {
  var rows = values.slice();
  while (rows.length > 1 && exact.row(rows[rows.length - 1]) === 0n)
    rows.pop();
  var keys = [keycodes('F1')];
  rows.forEach(function (value, i) {
    if (i > 0)
      keys.push(keycodes('ArrowUp'));
    var v = exact.signed(value);
    var text = (v < 0n ? -v : v).toString();
    if (v === 0n)
      return;
    for (var k = 1; k < text.length; k++)
      keys.push(keycodes('ArrowLeft'));
    for (var c = 0; c < text.length; c++)
      keys.push([text.charCodeAt(c)]);
    if (v < 0n)
      keys.push(keycodes('F3'));
  });
  return keys;
}

// The settings of a report, T first, then d1 .. d<order>.
export function settingsof(settings, order) {
  return [settings.t].concat(settings.d.slice(1, order + 1));
}

// Gives the engine the screen's focus once the page has typed, so the
// keyboard's next key goes on from there.
function focusscreen(run) {
  if (run)
    $('screen').focus({ preventScroll: true });
  return run;
}

// F7 where the log is off and #carry-log asks for it on, so the checked
// table fills from the carried T on.
function logkeys() {
  var box = /** @type {HTMLInputElement | null} */ ($('carry-log'));
  return box && box.checked && !screen().log ? [keycodes('F7')] : [];
}

// Carries the report's printed settings, or the page's exact ones, F5
// leaving SET mode with the engine ready to turn; the check starts once
// they are in, as a run of the table of its own, then the log is switched
// on as asked. Then types the keys after(run) gives.
function carry(which, after) {
  var r = report;
  if (!r)
    return Promise.resolve(null);
  stopcheck(null);
  return typing([
    function () {
      var values = settingsof(which === 'exact' ? r.exact : r.printed, r.poly.order);
      return (screen().set ? [] : [keycodes('F4')]).concat(rowkeys(values), [keycodes('F5')]);
    },
    function (run) {
      checkpoly(run, { poly: r.poly, echo: r.echo, rounded: r.rounded, which: which, x0: r.poly.x });
      return logkeys();
    },
    function (run) {
      return after ? after(run) : [];
    },
  ]).then(focusscreen);
}

// --- The check of the printed table.

export function note(text) {
  $('log-check').textContent = text;
}

// known: what the page knows of the engine's run, { poly, echo, rounded,
// which, x0 }, x0 the X at which the turn counter stands at 0. Its lines
// from now on are a run of the table of their own, checked against the
// polynomial.
export function checkpoly(run, known) {
  var from = known.echo + ' from X = ' + known.x0;
  var keyed = known.which === 'exact' ? "this page's exact settings" : "the calculator's report";
  section({ title: from + ', ' + keyed, heading: from, checked: true });
  startcheck(run, polycheck(known), null, known);
  note('The engine holds ' + from + ', keyed in from ' + keyed +
    '. Each line it logs from now on shows its X and whether its T is the polynomial\'s exact value there.');
}

// The check of a known polynomial: each line is its exact value at X,
// modulo 10^31, or wrong; the first wrong line says why the table departs.
function polycheck(known) {
  var departed = false;
  return {
    mark: function (digits, n) {
      var x = known.x0 + n;
      var held = exact.row(exact.value(known.poly.coef, x));
      var ok = BigInt(digits) === held;
      var right = exact.signed(held);
      if (!ok && !departed) {
        departed = true;
        note('From X = ' + x + ' on, the table departs from the polynomial' +
          (known.which === 'exact' || !known.rounded.length ? '.'
            : ': the calculator\'s ' + known.rounded.join(', ') + ' ' +
              (known.rounded.length > 1 ? 'were' : 'was') + ' rounded, as it computes in doubles,' +
              ' which are exact only up to 2^53. "Key in the exact settings" gives the exact table.'));
      }
      return {
        x: String(x), value: exact.signed(BigInt(digits)).toString(), check: ok ? 'ok' : 'wrong',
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
export function startcheck(run, checker, onstop, known) {
  stopcheck(null);
  check = { run: run, checker: checker, onstop: onstop, known: known || null, pending: [] };
  run.onkey = onkey;
  run.onshown = onshown;
}

// The lines from here on are not checked, a run of the table of their
// own, and why.
function stopcheck(why) {
  if (!check)
    return;
  var onstop = check.onstop;
  check.run.onkey = null;
  check.run.onshown = null;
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
function onkey(codes) {
  var digit = codes.length === 1 && codes[0] >= 48 && codes[0] <= 57;
  if (!busy && (digit || EDITS.indexOf(String(codes)) >= 0) && screen().set)
    stopcheck('The rows were changed by hand after the carry: the lines from here on are not checked.');
}

// Once the screen is up to date after a line is stored, its counter says
// which line of the run it is.
function onshown() {
  var n = check.pending.length ? screen().turns : null;
  if (n === null)
    return;
  var lines = check.pending;
  check.pending = [];
  lines.forEach(function (line) {
    line.mark(check.checker.mark(line.digits, n));
  });
}

function onlogged(digits, mark) {
  if (!check)
    return;
  if (check.run !== currentrun())
    stopcheck('The engine was started again: the lines from here on are not checked.');
  else
    check.pending.push({ digits: digits, mark: mark });
}

// --- The report beside the calculator.

function buttons() {
  ['calc-carry', 'calc-carry-exact', 'calc-copy'].forEach(function (id) {
    /** @type {HTMLButtonElement} */ ($(id)).disabled = busy || !report;
  });
}

function showreport() {
  var box = $('calc-report');
  box.hidden = !report;
  buttons();
  if (!report)
    return;
  $('calc-copied').textContent = '';
  var exactbox = $('calc-exact');
  exactbox.hidden = !report.rounded.length;
  if (!report.rounded.length)
    return;
  var names = report.rounded.map(function (name) {
    var n = name === 'T' ? 0 : Number(name.slice(1));
    var printed = n ? report.printed.d[n] : report.printed.t;
    var right = n ? report.exact.d[n] : report.exact.t;
    return (n ? name : ' T') + ': ' + right + '   (printed ' + printed + ')';
  });
  $('calc-exact-values').textContent = names.join('\n');
}

function onstart() {
  report = null;
  showreport();
}

// answered: every line the program read was given by answer().
function onfinish(status, answered) {
  var parts = calc.parts();
  var printed = exact.report(parts.stdout);
  var poly = exact.answers(parts.typed);
  var echo = /^Y=.*$/m.exec(parts.stdout);
  report = null;
  if (status === 0 && printed && poly && printed.order === poly.order && echo) {
    var right = exact.settings(poly);
    var rounded = [];
    for (var n = poly.order; n >= 1; n--)
      if (right.d[n] !== printed.d[n])
        rounded.push('d' + n);
    if (right.t !== printed.t)
      rounded.push('T');
    report = { printed: printed, exact: right, poly: poly, echo: echo[0], rounded: rounded };
  }
  showreport();
  var after = auto;
  auto = null;
  if (report && after && answered)
    carry('printed', after.then);
}

// The link whose answers give the report's polynomial again, put on the
// clipboard; where the browser refuses, shown to be copied by hand.
function copylink() {
  if (!report)
    return;
  var link = location.href.split('#')[0] + '#answers=' + report.poly.words.join(',');
  var said = $('calc-copied');
  $('calc-copy').dataset.link = link;
  navigator.clipboard.writeText(link).then(function () {
    said.textContent = 'Link copied: ' + link;
  }, function () {
    said.textContent = 'Copy this link: ' + link;
  });
}

// What the page knows of the engine's run while it checks its lines
// against a polynomial, or null: { poly, echo, rounded, which, x0 }.
export function knownrun() {
  return check && check.known && !check.known.fn ? check.known : null;
}

// What the page knows of the run it checks, a polynomial's or a function
// table's, or null.
export function keptrun() {
  return check ? check.known : null;
}

// Keys rows back into the engine (each engine row's 31 digits, the 7th
// difference first), in SET mode or then leaving it, and then has
// recheck(run), where given, check its lines from then on, the counter
// starting at 0 again.
export function rekey(rows, set, recheck) {
  stopcheck(null);
  var values = rows.slice().reverse().map(function (digits) { return BigInt(digits); });
  return typing([
    function () {
      return (screen().set ? [] : [keycodes('F4')]).concat(rowkeys(values), set ? [] : [keycodes('F5')]);
    },
    function (run) {
      if (recheck)
        recheck(run);
      return [];
    },
  ]).then(focusscreen);
}

export function answer(lines, then) {
  calc.answer(lines);
  auto = { then: then };
}

export function setup() {
  calc.watchruns({ onstart: onstart, onfinish: onfinish });
  watchlines(onlogged);
  $('calc-carry').addEventListener('click', function () { carry('printed'); });
  $('calc-carry-exact').addEventListener('click', function () { carry('exact'); });
  $('calc-copy').addEventListener('click', copylink);
}
