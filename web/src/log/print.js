// The printed table in print and as CSV. "Print the table" (#log-print)
// lays the whole log out as published tables are printed (published.js:
// each table from a page of its own, a table of a function in one piece
// whatever its re-sets, a running head and a page number on every page, a
// footnote on how the table was made and checked), into #log-print-view,
// shown in print alone (see panels.css); so does the browser's own print.
// "Download CSV" (#log-csv) gives every line with what it belongs to.

import { gridcell, layout, NEXTMARK, OFFMARK, WIDTH } from '../pure/published.js';
import { $, element } from '../shared/dom.js';
import { cellsof, digits, marks, runend, runs, sametable, tableof, valueof } from './lines.js';

// The log's tables, each { runs: [run numbers] }: the runs of a table of a
// function that follow one another are one table, any other run a table
// of its own.
function tables() {
  /** @type {{ runs: number[] }[]} */
  const list = [];
  runs.forEach((run, r) => {
    if (list.length && sametable(run, runs[r - 1]))
      list[list.length - 1].runs.push(r);
    else
      list.push({ runs: [r] });
  });
  return list;
}

// The lines of the runs rs, each (i, r) given to f.
/** @param {number[]} rs @param {(i: number, r: number) => void} f */
function eachline(rs, f) {
  for (const r of rs)
    for (let i = runs[r].start; i < runend(r); i++)
      f(i, r);
}

/** @param {number} n @param {string} one @param {string} more */
function plural(n, one, more) {
  return `${n} ${n === 1 ? one : more}`;
}

// How a table of a function was made and checked, for its footnote: offs
// lines printed failed, again lines logged once more for an X the table
// had (it went on from a line before the engine's last).
/** @param {number[]} rs @param {import('../pure/fntable.js').Made} fixed @param {number} offs @param {number} again */
function madeof(rs, fixed, offs, again) {
  const first = marks[runs[rs[0]].start];
  const began = (/** @type {string} */ how) => rs.filter((r) => tableof(runs[r])?.run === how);
  const resets = began('reset').length;
  const hand = began('hand').map((r) => marks[runs[r].start]).filter((m) => m !== null);
  const at = first ? ` at X = ${first.x}` : '';
  return `Made on the difference engine by addition alone: settings of order ${fixed.order} for ${fixed.written}, ` +
    `in fixed point with ${fixed.decimals} decimals and ${fixed.guard} guard digits below them, keyed in${at}` +
    (resets ? ` and keyed in afresh ${plural(resets, 'time', 'times')}, wherever the page, turning the same additions ahead of the engine, saw that the next line would be off` : '') +
    '. ' + (hand.length ? `The rows were changed by hand at X = ${hand.map((m) => m.x).join(', ')}. ` : '') +
    (again ? `${plural(again, 'line was', 'lines were')} made again after a stop, and ${again === 1 ? 'stands' : 'stand'} in place of the first. ` : '') +
    `Every line was checked against ${fixed.written} computed apart to ${fixed.precision} significant figures ` +
    `and rounded to ${fixed.decimals} decimals, halves away from zero: ` +
    (offs ? `${plural(offs, 'line', 'lines')} failed and ${offs === 1 ? 'is' : 'are'} marked ${OFFMARK}.` : 'every line agreed.');
}

// The tables as published.js takes them.
function printed() {
  /** @type {(import('../pure/published.js').FunctionTable | import('../pure/published.js').PlainTable)[]} */
  const list = [];
  for (const { runs: rs } of tables()) {
    const run = runs[rs[0]];
    const fixed = tableof(run);
    if (fixed) {
      // Each X once: a line made again, the table gone on from a line the
      // engine had passed, takes the first one's place.
      /** @type {import('../pure/published.js').Line[]} */
      const lines = [];
      /** @type {Map<string, number>} */
      const at = new Map();
      let again = 0;
      eachline(rs, (i) => {
        const m = marks[i];
        if (!m)
          return;
        const line = { x: m.x, value: m.value, off: m.check !== 'ok' };
        const before = at.get(m.x);
        if (before === undefined) {
          at.set(m.x, lines.length);
          lines.push(line);
        } else {
          lines[before] = line;
          again++;
        }
      });
      const offs = lines.filter((line) => line.off).length;
      list.push({ kind: 'function', head: fixed.head, step: fixed.step, lines, footnote: madeof(rs, fixed, offs, again) });
    } else {
      /** @type {import('../pure/published.js').Row[]} */
      const lines = [];
      let offs = 0;
      eachline(rs, (i) => {
        const m = marks[i];
        const off = !!m && m.check !== 'ok';
        offs += off ? 1 : 0;
        lines.push({ cells: run.checked && m ? [m.x, m.value] : [String(i + 1), valueof(i)], off });
      });
      const footnote = !run.checked ? '' : `Each line was checked against its exact value: ${offs ? `${plural(offs, 'line', 'lines')} failed and ${offs === 1 ? 'is' : 'are'} marked ${OFFMARK}.` : 'every line agreed.'}`;
      list.push({ kind: 'plain', head: run.heading, columns: run.checked ? ['X', 'value'] : ['Line', 'T'], lines, footnote });
    }
  }
  return list;
}

// What the marks of a page's form mean, after its table's footnote.
/** @type {Record<import('../pure/published.js').Page['form'], string>} */
const LEGEND = {
  grid: `N and the figure across the top make X. The value's leading figures stand at the head of its line or group; ${NEXTMARK} marks a value whose leading figures are those of the next line. D is the first difference in the middle of the line, in units of the last decimal.`,
  columns: 'D is the difference to the next line, in units of the last decimal.',
};

// A cell of a line: its text, a dagger where the line failed its check.
/** @param {HTMLTableRowElement} tr @param {string} text @param {boolean} off @param {string} [className] */
function cellof(tr, text, off, className) {
  const td = tr.insertCell();
  if (className)
    td.className = className;
  td.textContent = text;
  if (off) {
    td.classList.add('off');
    td.append(element('span', 'mark', OFFMARK));
  }
  return td;
}

// The column heads, each column as wide as its widest cell on any of the
// table's pages.
/** @param {HTMLTableElement} table @param {string[]} names @param {number[]} widths */
function headrow(table, names, widths) {
  const tr = table.createTHead().insertRow();
  names.forEach((name, k) => {
    tr.appendChild(element('th', '', name)).style.width = `${widths[k]}ch`;
  });
}

/** @param {{ columns: string[], widths: number[], groups: import('../pure/published.js').GridRow[][] }} page */
function gridtable(page) {
  const table = element('table', 'grid');
  headrow(table, page.columns, page.widths);
  const kinds = ['n', 'lead', ...Array(10).fill(''), 'd'];
  for (const group of page.groups) {
    const body = table.appendChild(document.createElement('tbody'));
    for (const row of group) {
      const tr = body.insertRow();
      kinds.forEach((kind, k) => cellof(tr, gridcell(row, k), !!row.cells[k - 2]?.off, kind));
    }
  }
  return table;
}

/** @param {{ columns: string[], widths: number[], blocks: import('../pure/published.js').BlockRow[][][] }} page */
function columntables(page) {
  const box = element('div', 'blocks');
  for (const block of page.blocks) {
    const table = box.appendChild(element('table', 'block'));
    headrow(table, page.columns, page.widths);
    for (const group of block) {
      const body = table.appendChild(document.createElement('tbody'));
      for (const row of group) {
        const tr = body.insertRow();
        row.cells.forEach((text, k) => cellof(tr, text, row.off && k === 1));
      }
    }
  }
  return box;
}

// One printed page: the running head and the page's number, the lines,
// and on a table's last page its footnote. A page wider than the print's
// own WIDTH characters takes a smaller type.
/** @param {import('../pure/published.js').Page} page */
function pageof(page) {
  const box = element('section', 'print-page');
  if (page.width > WIDTH)
    box.style.fontSize = `${(10 * WIDTH / page.width).toFixed(2)}pt`;
  const head = box.appendChild(element('div', 'running'));
  head.append(element('span', 'what', page.head), element('span', 'number', `page ${page.number} of ${page.count}`));
  box.append(page.form === 'grid' ? gridtable(page) : columntables(page));
  if (page.footnote)
    box.append(element('p', 'footnote', page.footnote + (page.form === 'grid' || page.columns.includes('D') ? ` ${LEGEND[page.form]}` : '')));
  return box;
}

export function printview() {
  const view = $('log-print-view');
  if (!view)
    return;
  view.replaceChildren(...layout(printed()).pages.map(pageof));
}

// One CSV field, quoted where it holds a comma, a quote or a line end.
/** @param {string} text */
function field(text) {
  return /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

export const CSVCOLUMNS = ['X', 'ENGINE.LOG', 'T', 'value', 'check', 'table', 'heading', 'function', 'decimals', 'scale', 'run', 'reset'];

// The table as CSV: a header row, then per line X, ENGINE.LOG's digits,
// the signed value, the shown value and the check; then what the line
// belongs to: its table's number in the log and heading, the function and
// its decimals where it is a table of one (a polynomial as the calculator
// writes it, its values whole), the scale of T (the value is T times it),
// the line's run within its table (1 for the first settings) and whether
// fresh settings were keyed in at the line; CR LF after each row.
export function csv() {
  const rows = [CSVCOLUMNS];
  tables().forEach(({ runs: rs }, t) => {
    const table = tableof(runs[rs[0]]);
    rs.forEach((r, n) => {
      const run = runs[r];
      for (let i = run.start; i < runend(r); i++) {
        const m = marks[i];
        const v = valueof(i);
        rows.push([m ? m.x : '', digits[i], v, m ? m.value : v, cellsof(i)[1],
          String(t + 1), table ? table.head : run.heading, table ? table.written : run.written ?? '',
          table ? String(table.decimals) : run.written ? '0' : '',
          run.fixed ? `1e-${run.fixed.decimals + run.fixed.guard}` : '1', String(n + 1),
          i === run.start && tableof(run)?.run === 'reset' ? 'yes' : 'no']);
      }
    });
  });
  return rows.map((row) => row.map(field).join(',') + '\r\n').join('');
}

// The file is UTF-8 with a byte-order mark, so that a spreadsheet reads a
// heading's degree sign as the page wrote it.
/** @type {string | null} */
let csvurl = null;
export function linkcsv() {
  const link = /** @type {HTMLAnchorElement} */ ($('log-csv'));
  if (csvurl)
    URL.revokeObjectURL(csvurl);
  csvurl = URL.createObjectURL(new Blob(['\uFEFF', csv()], { type: 'text/csv;charset=utf-8' }));
  link.href = csvurl;
}
