// The page's entry: the one script that sets the page up, bundled by the
// build with every module it imports into one classic script (main.js in
// the built page). index.html loads it after the page's elements and before
// the two programs' scripts (vantorset.js, createCalc, and vantor.js,
// createEngine), the large ones. The modules stand in folders by what they
// serve: panel/ the engine's panel, operator/ the page typing and checking
// as an operator, tables/ the tables of functions, log/ the printed table,
// method/ the method's panel and the lessons, calc/ the calculator, shared/
// what they all use, and pure/ what touches no page (node tests it alone).
// The page is set up in this order:
//
//   1. the theme and the view chosen (look.js), and the remembered folds
//      of the help, the method's panel and the machine's, at once, so that
//      the page never shows otherwise first (fold.js);
//   and once the whole page is parsed, its programs' scripts included:
//   2. the printed table (log/table.js), which the engine's log fills;
//   3. the pace kept from the last visit (pace.js), before the engine's
//      first pause; the work kept before a reload, read and offered
//      before the engine first waits (resume.js); the method's panel,
//      which reads the engine's screen as it changes (method.js);
//   4. the engine: its screen, keys, key pad and log, and its first run
//      (panel.js, with engine/web's host.js, screen.js, keys.js and
//      storage.js), and the machine's figure wheels, which hear it while
//      their panel is open (wheels.js);
//   5. the operator: the check of the table's lines (check.js) and the
//      calculator's report (report.js), joined before the calculator
//      first runs;
//   6. Turn N times (turns.js) and the tables of functions (fnpanel.js),
//      which press the engine's keys;
//   7. the calculator panel and its first run (calc.js);
//   8. the example's button, the lessons and the address's answers
//      (guide.js, lessons.js), which the operator types into the
//      calculator, Start from values (values.js), which it types into
//      the engine, and the links to a state of the engine, the address's
//      among them (links.js);
//   9. the service worker, once the page has loaded (offline.js).

import * as calc from './calc/calc.js';
import * as table from './log/table.js';
import * as guide from './method/guide.js';
import { setuplessons } from './method/lessons.js';
import { setuplinks } from './method/links.js';
import { setupvalues } from './method/values.js';
import { methodpanel } from './method/method.js';
import { setupwheels } from './method/wheels.js';
import { keptrun, knownrun, setupcheck } from './operator/check.js';
import { setupreport } from './operator/report.js';
import { setupturns } from './operator/turns.js';
import { setuppace } from './panel/pace.js';
import * as panel from './panel/panel.js';
import { setupresume } from './panel/resume.js';
import { $ } from './shared/dom.js';
import { foldable } from './shared/fold.js';
import { setuplook } from './shared/look.js';
import { keepoffline } from './shared/offline.js';
import { fnlines, setupfn } from './tables/fnpanel.js';

setuplook();
foldable('help', 'vantor-help-folded');
foldable('method', 'vantor-method-folded');
foldable('wheels', 'vantor-wheels-folded');
document.addEventListener('DOMContentLoaded', () => {
  table.setup();
  setuppace();
  setupresume();
  methodpanel(/** @type {HTMLDetailsElement} */ ($('method')), $('screen'), () => knownrun() || fnlines(keptrun()));
  panel.setup();
  setupwheels();
  setupcheck();
  setupreport();
  setupturns(panel.liverun);
  setupfn();
  calc.setup();
  guide.setup();
  setuplessons();
  setupvalues();
  setuplinks();
  keepoffline();
});
