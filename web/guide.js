// The newcomer's way in: the help beside the engine, open on a first visit
// and folded for good once folded; the first example; and a link's answers.
//
// An address ending in #answers=2,0,0,1,10 has the calculator answer the
// words between the commas, one line each, as typed, and carries its report
// into the engine when they complete the dialogue (the operator, carry.js).
// Answers that do not complete it are simply the calculator's to answer.
//
// fold() applies a remembered fold, as early as the help is there; setup()
// joins the example's button and the address's answers to the operator.

import { answer } from './carry.js';
import { keycodes } from '../engine/web/keys.js';

var FOLDED = 'vantor-help-folded';
var EXAMPLE = ['2', '41', '1', '1', '0']; // Y = X^2 + X + 41 from X = 0
var TURNS = 5;

// The browser's storage may refuse (a private window, file:// in some
// browsers): the help then opens on every visit.
function remembered() {
  try {
    return localStorage.getItem(FOLDED) === '1';
  } catch {
    return false;
  }
}

function remember(folded) {
  try {
    if (folded)
      localStorage.setItem(FOLDED, '1');
    else
      localStorage.removeItem(FOLDED);
  } catch {
    // nothing to keep it in
  }
}

// The remembered fold applied, and each fold or unfold remembered.
export function fold() {
  var box = /** @type {HTMLDetailsElement} */ (document.getElementById('help'));
  if (remembered())
    box.open = false;
  box.addEventListener('toggle', function () { remember(!box.open); });
}

// The answers of the address's fragment, or null if it has none.
function linked() {
  var m = /^#answers=(.*)$/.exec(location.hash);
  if (!m)
    return null;
  var text = m[1];
  try {
    text = decodeURIComponent(text);
  } catch {
    // typed as it stands
  }
  return text.split(',');
}

function openlink() {
  var lines = linked();
  if (lines)
    answer(lines);
}

// After the carry (which switches the log on, as #carry-log says): a few
// turns.
function example() {
  answer(EXAMPLE, function () {
    var keys = [];
    for (var i = 0; i < TURNS; i++)
      keys.push(keycodes('F5'));
    return keys;
  });
}

export function setup() {
  document.getElementById('example').addEventListener('click', example);
  window.addEventListener('hashchange', openlink);
  openlink();
}
