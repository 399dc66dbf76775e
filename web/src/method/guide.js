// The newcomer's way in: the first example (Euler's primes, the lesson,
// turned five times) and a link's answers.
//
// An address ending in #answers=2,0,0,1,10 has the calculator answer the
// words between the commas, one line each, as typed, and carries its report
// into the engine when they complete the dialogue (the operator, report.js).
// Answers that do not complete it are simply the calculator's to answer.
//
// setup() joins the example's button and the address's answers to the
// operator.

import { answer } from '../operator/report.js';
import { $ } from '../shared/dom.js';
import { lesson, tabulate } from './lessons.js';

const TURNS = 5;

// The answers of the address's fragment, or null if it has none.
function linked() {
  const m = /^#answers=(.*)$/.exec(location.hash);
  if (!m)
    return null;
  let text = m[1];
  try {
    text = decodeURIComponent(text);
  } catch {
    // typed as it stands
  }
  return text.split(',');
}

function openlink() {
  const lines = linked();
  if (lines)
    answer(lines);
}

function example() {
  tabulate({ .../** @type {import('./lessons.js').PolyLesson} */ (lesson('euler')), turns: TURNS });
}

export function setup() {
  $('example').addEventListener('click', example);
  window.addEventListener('hashchange', openlink);
  openlink();
}
