// The newcomer's way in: the first example (Euler's primes, the lesson,
// turned five times). The address's answers (#answers=2,0,0,1,10, which
// the calculator answers, its report keyed into the engine) and the other
// links to a state of the engine are links.js's.
//
// setup() joins the example's button to the operator.

import { $ } from '../shared/dom.js';
import { lesson, tabulate } from './lessons.js';

const TURNS = 5;

function example() {
  tabulate({ .../** @type {import('./lessons.js').PolyLesson} */ (lesson('euler')), turns: TURNS });
}

export function setup() {
  $('example').addEventListener('click', example);
}
