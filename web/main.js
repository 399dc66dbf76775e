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
//   3. the engine: its screen, keys, key pad and log, and its first run
//      (page.js, with host.js, screen.js, keys.js and storage.js);
//   4. the operator (carry.js), joined to the calculator's runs and the
//      table's lines before the calculator first runs;
//   5. the calculator panel and its first run (calc.js);
//   6. the example's button and the address's answers (guide.js), which
//      the operator types into the calculator;
//   7. the service worker, once the page has loaded (offline.js).

import * as calc from './calc.js';
import * as operator from './carry.js';
import * as guide from './guide.js';
import * as table from './logpanel.js';
import { keepoffline } from './offline.js';
import * as page from './page.js';

guide.fold();
document.addEventListener('DOMContentLoaded', function () {
  table.setup();
  page.setup();
  operator.setup();
  calc.setup();
  guide.setup();
  keepoffline();
});
