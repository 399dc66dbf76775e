// The printed table in print and as CSV. "Print the table" (#log-print)
// lays the whole table out as a published table (#log-print-view, shown in
// print alone, see panels.css), and so does the browser's own print;
// "Download CSV" (#log-csv) gives its lines.

import { $ } from '../shared/dom.js';
import { cellsof, digits, marks, runend, runs, valueof } from './lines.js';

const GROUP = 5;          // printed lines per group

// The printed table: per run a heading and its lines, X and value (the
// line and T where X is not known), in groups of GROUP lines that a page
// never breaks.
export function printview() {
  const view = $('log-print-view');
  if (!view)
    return;
  /** @type {HTMLElement[]} */
  const parts = [];
  runs.forEach((run, r) => {
    const end = runend(r);
    if (end === run.start)
      return;
    const h = document.createElement('h3');
    h.textContent = run.heading;
    const table = document.createElement('table');
    const head = table.createTHead().insertRow();
    const known = run.checked;
    for (const name of known ? ['X', 'value'] : ['Line', 'T']) {
      const th = document.createElement('th');
      th.textContent = name;
      head.appendChild(th);
    }
    let body = table.createTBody();
    for (let i = run.start; i < end; i++) {
      if (i > run.start && (i - run.start) % GROUP === 0)
        body = table.createTBody();
      const tr = body.insertRow();
      const m = marks[i];
      const cells = known && m ? [m.x, m.value] : [String(i + 1), valueof(i)];
      cells.forEach((text) => { tr.insertCell().textContent = text; });
    }
    parts.push(h, table);
  });
  view.replaceChildren(...parts);
}

// One CSV field, quoted where it holds a comma, a quote or a line end.
/** @param {string} text */
function field(text) {
  return /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

// The table as CSV: a header row, then per line X, ENGINE.LOG's digits,
// the signed value, the shown value and the check; CR LF after each row.
export function csv() {
  const rows = [['X', 'ENGINE.LOG', 'T', 'value', 'check']];
  for (let i = 0; i < digits.length; i++) {
    const m = marks[i];
    const t = valueof(i);
    rows.push([m ? m.x : '', digits[i], t, m ? m.value : t, cellsof(i)[1]]);
  }
  return rows.map((row) => row.map(field).join(',') + '\r\n').join('');
}

/** @type {string | null} */
let csvurl = null;
export function linkcsv() {
  const link = /** @type {HTMLAnchorElement} */ ($('log-csv'));
  if (csvurl)
    URL.revokeObjectURL(csvurl);
  csvurl = URL.createObjectURL(new Blob([csv()], { type: 'text/csv' }));
  link.href = csvurl;
}
