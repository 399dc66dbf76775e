// The page's entry: the one script that sets the page up, bundled by the
// build with every module it imports into one classic script (main.js in
// the built page). index.html loads it after the page's elements and before
// the two programs' scripts (vantorset.js, createCalc, and vantor.js,
// createEngine), the large ones. The page is set up in this order:
//
//   1. the help's remembered fold, at once, so a folded help never shows
//      open first (guide.js);
//   and once the whole page is parsed, its programs' scripts included:
//   2. the printed table (logpanel.js), which the engine's log fills;
//   3. the pace kept from the last visit (pace.js), before the engine's
//      first pause;
//   4. the engine: its screen, keys, key pad and log, and its first run
//      (page.js, with host.js, screen.js, keys.js and storage.js);
//   5. the operator (carry.js), joined to the calculator's runs and the
//      table's lines before the calculator first runs;
//   6. Turn N times (turns.js) and the tables of functions (fnpanel.js),
//      which press the engine's keys;
//   7. the calculator panel and its first run (calc.js);
//   8. the example's button and the address's answers (guide.js), which
//      the operator types into the calculator;
//   9. the service worker, once the page has loaded (offline.js).

import * as calc from './calc.js';
import * as operator from './carry.js';
import { setupfn } from './fnpanel.js';
import * as guide from './guide.js';
import * as table from './logpanel.js';
import { keepoffline } from './offline.js';
import { setuppace } from './pace.js';
import * as page from './page.js';
import { setupturns } from './turns.js';

guide.fold();
document.addEventListener('DOMContentLoaded', function () {
  table.setup();
  setuppace();
  page.setup();
  operator.setup();
  setupturns(page.liverun);
  setupfn();
  calc.setup();
  guide.setup();
  keepoffline();
});
