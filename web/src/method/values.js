// Start from values (#values): the first values of a table typed in
// #values-input, the staggered table of their differences drawn in
// #values-table as a textbook draws it, and, on #values-go, the backward
// differences at the last value keyed into the engine by the operator's
// typing (carry.js), the log switched on, and each line the engine logs
// checked against the polynomial through the values. The first value
// stands at X = 0, so the engine goes on from the last one's X. Values that
// fit no polynomial of order 7 or less, or input that is no table, get the
// message of values.js beside the field, and nothing is keyed in.

import { section } from '../log/table.js';
import { note, startcheck } from '../operator/check.js';
import { focusscreen, logfromhere, setkeys, typing } from '../operator/operator.js';
import { row, signed } from '../pure/tens.js';
import { ORDINAL, fromvalues } from '../pure/values.js';
import { $ } from '../shared/dom.js';

/** @typedef {import('../pure/values.js').Table} Table */

/** @param {string} tag @param {string} text @param {string} [cls] */
function cell(tag, text, cls) {
  const el = document.createElement(tag);
  el.textContent = text;
  if (cls)
    el.className = cls;
  return el;
}

// The staggered table: a line per value and one between each two, the
// k-th differences in column k, each between the two numbers it is the
// difference of; shown up to column top.
/** @param {bigint[][]} columns @param {number} top @param {number | null} order */
function draw(columns, top, order) {
  const table = $('values-table');
  const head = document.createElement('tr');
  head.append(cell('th', 'X'), cell('th', 'value'));
  for (let k = 1; k <= top; k++)
    head.append(cell('th', ORDINAL[k]));
  const thead = document.createElement('thead');
  thead.append(head);
  const body = document.createElement('tbody');
  const count = columns[0].length;
  for (let r = 0; r < 2 * count - 1; r++) {
    const tr = document.createElement('tr');
    const x = cell('th', r % 2 ? '' : String(r / 2));
    if (r % 2 === 0)
      x.setAttribute('scope', 'row');
    tr.append(x);
    for (let k = 0; k <= top; k++) {
      const i = (r - k) / 2;
      const at = Number.isInteger(i) && i >= 0 && i < columns[k].length;
      const cls = at && order !== null && k <= order
        ? (i === columns[k].length - 1 ? 'keyed' : i === 0 ? 'forward' : '') : '';
      const td = cell('td', at ? String(columns[k][i]) : '', cls);
      if (at)
        td.dataset.column = String(k);
      tr.append(td);
    }
    body.append(tr);
  }
  table.replaceChildren(thead, body);
}

/** @param {string} text @param {string} [why] */
function said(text, why = '') {
  $('values-note').textContent = text;
  $('values-why').textContent = why;
}

// The table for the field's text, drawn and said; the table read, or null.
/** @returns {Table | null} */
function show() {
  const text = /** @type {HTMLInputElement} */ ($('values-input')).value;
  const got = fromvalues(text);
  if (got.error !== undefined) {
    if (got.column !== undefined && got.columns) {
      draw(got.columns, got.column, null);
    } else {
      $('values-table').replaceChildren();
    }
    said(got.error);
    return null;
  }
  draw(got.columns, Math.max(got.order, 1), got.order);
  const held = got.backward.map((v, k) => (k ? 'd' + k : 'T') + ' = ' + v).join(', ');
  const forward = got.forward.map((v, k) => (k ? 'd' + k : 'T') + ' = ' + v).join(', ');
  said(`The ${got.order ? ORDINAL[got.order] + ' differences are constant' : 'values are constant'}: ` +
    `a polynomial of order ${got.order}. The engine holds the backward differences at the last value, ` +
    `X = ${got.values.length - 1}: ${held} (marked). The forward ones at X = 0 would be ${forward}; ` +
    'keyed in, they would not make this table.', got.why);
  return got;
}

// The values' polynomial at x (the first value at X = 0), from the forward
// differences at 0: the sum of C(x, k) times the k-th.
/** @param {bigint[]} forward @param {number} x */
function valueat(forward, x) {
  let sum = 0n, binomial = 1n;
  forward.forEach((d, k) => {
    if (k)
      binomial = binomial * (BigInt(x) - BigInt(k - 1)) / BigInt(k);
    sum += binomial * d;
  });
  return sum;
}

// The check of the lines after the carry: the polynomial's value at X.
/** @param {Table} got */
function checker(got) {
  const x0 = got.values.length - 1;
  return {
    /** @param {string} digits @param {number} n */
    mark(digits, n) {
      const right = row(valueat(got.forward, x0 + n));
      const ok = BigInt(digits) === right;
      return {
        x: String(x0 + n), value: signed(BigInt(digits)).toString(), check: ok ? 'ok' : 'wrong',
        note: ok ? '' : ': should be ' + signed(right), exact: Number(signed(right)),
      };
    },
  };
}

function go() {
  const got = show();
  if (!got)
    return;
  const title = `The values ${got.values.join(', ')} from X = 0`;
  typing([
    () => setkeys(got.backward, true),
    (run) => {
      section({ title, heading: title, checked: true });
      startcheck(run, checker(got), null);
      note(`The engine holds the polynomial through ${title}, from its last value on. ` +
        'Each line it logs from now on shows its X and whether its T is the polynomial\'s value there.');
      return logfromhere();
    },
  ]).then(focusscreen);
}

export function setupvalues() {
  const input = $('values-input');
  if (!input)
    return;
  input.addEventListener('input', show);
  input.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      go();
    }
  });
  $('values-go').addEventListener('click', go);
  show();
}
