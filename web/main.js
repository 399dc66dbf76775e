// The page's entry: the one script that sets the page up, bundled by the
// build with every module it imports into one classic script (main.js in
// the built page). index.html loads it after the page's elements and before
// the two programs' scripts (vantorset.js, createCalc, and vantor.js,
// createEngine), the large ones. The page is set up in this order:
//
//   1. the remembered folds of the help and the method's panel, at once,
//      so a folded one never shows open first (fold.js);
//   and once the whole page is parsed, its programs' scripts included:
//   2. the printed table (logpanel.js), which the engine's log fills;
//   3. the pace kept from the last visit (pace.js), before the engine's
//      first pause; the work kept before a reload, read and offered
//      before the engine first waits (resume.js); the method's panel,
//      which reads the engine's screen as it changes (method.js);
//   4. the engine: its screen, keys, key pad and log, and its first run
//      (page.js, with host.js, screen.js, keys.js and storage.js);
//   5. the operator (carry.js), joined to the calculator's runs and the
//      table's lines before the calculator first runs;
//   6. Turn N times (turns.js) and the tables of functions (fnpanel.js),
//      which press the engine's keys;
//   7. the calculator panel and its first run (calc.js);
//   8. the example's button, the lessons and the address's answers
//      (guide.js, lessons.js), which the operator types into the
//      calculator;
//   9. the service worker, once the page has loaded (offline.js).

import * as calc from './calc.js';
import * as operator from './carry.js';
import { setupfn } from './fnpanel.js';
import * as guide from './guide.js';
import * as table from './logpanel.js';
import { foldable } from './fold.js';
import { setuplessons } from './lessons.js';
import { methodpanel } from './method.js';
import { setuplook } from './look.js';
import { keepoffline } from './offline.js';
import { setuppace } from './pace.js';
import * as page from './page.js';
import { setupresume } from './resume.js';
import { setupturns } from './turns.js';
import { setupvalues } from './valuespanel.js';

setuplook();
foldable(document.getElementById('help'), 'vantor-help-folded');
foldable(document.getElementById('method'), 'vantor-method-folded');
document.addEventListener('DOMContentLoaded', function () {
  table.setup();
  setuppace();
  setupresume();
  methodpanel(document.getElementById('method'), document.getElementById('screen'), operator.knownrun);
  page.setup();
  operator.setup();
  setupturns(page.liverun);
  setupfn();
  calc.setup();
  guide.setup();
  setuplessons();
  setupvalues();
  keepoffline();
});
