// The printed table's pages, laid out as tables have long been printed: a
// pure function from the tables' lines to the pages' structure, which
// the print view (web/src/log/print.js) turns into elements, one A4 page each.
//
// A table of a function whose X steps by a unit of its last figure (1,
// 0.1, 0.01, ...) from 0 up takes the published form: the argument down the
// page by its leading figures (N) and its last figure across the top, 0 to
// 9; each value's last figures in the cells, its leading figures in a
// column of their own, printed at the head of each group of five lines and
// wherever they change; a cell whose leading figures are already the next
// line's is marked with an asterisk; D, the first difference in the middle
// of the line, for interpolation; a grid too wide for the page at a
// readable size is not taken. Any other table of a function takes
// columns of X, the value and its first difference to the next line, as
// many columns across the page as fit; a table of anything else, columns of
// its own cells. Lines go in groups of five, a page never breaks a group,
// and every page has its table's running head and a page number. A table's
// last line, where it would stand alone on a page of its own (the 2000 of
// a table from 1000 to 2000), closes the page before instead. Each column
// keeps its width on all of its table's pages, so that a short last page
// lines up with the others. A line that failed its check is marked with a
// dagger, its cell or row "off".

export const ROWS = 50;       // lines of a page, ten groups of five
export const GROUP = 5;       // lines of a group
export const WIDTH = 84;      // characters across an A4 page within its margins, at the print's own size
const GAP = 4;                // characters between two columns of lines
// The widest grid, in characters, that a page takes in a smaller type
// (down to 10 WIDTH / MOSTWIDTH points); a wider one, its values' leading
// figures changing too often to leave only their last figures in the
// cells, is printed in columns instead.
const MOSTWIDTH = 100;
export const OFFMARK = '\u2020';  // a dagger
export const NEXTMARK = '*';

// tables: a list of
//   { kind: 'function', head, step, footnote, lines: [{ x, value, off }] }
//     x and value as the table shows them (x with its trailing zeros), off
//     true for a line that failed its check; or
//   { kind: 'plain', head, footnote, columns: [names], lines: [{ cells, off }] }.
// Gives { pages: [{ head, number, count, footnote, form, ... }] }: form
// 'grid' with { columns, widths, width, groups: [[{ n, head, cells: [{
// tail, next, off } or null] x 10, d }]] }, or 'columns' with { columns,
// widths, width, blocks: [[groups of rows: { cells, off }]] }; widths in
// characters, one a column. footnote stands on a table's last page alone.
/**
 * @typedef {{ x: string, value: string, off?: boolean }} Line
 * @typedef {{ kind: 'function', head: string, step: string, footnote: string, lines: Line[] }} FunctionTable
 * @typedef {{ cells: string[], off: boolean }} Row
 * @typedef {{ kind: 'plain', head: string, footnote: string, columns: string[], lines: Row[] }} PlainTable
 * @typedef {{ tail: string, next: boolean, off: boolean }} Cell
 * @typedef {{ n: string, head: string, cells: (Cell | null)[], d: string, startsgroup: boolean }} GridRow
 * @typedef {Row & { startsgroup: boolean }} BlockRow
 * @typedef {{ form: 'grid', columns: string[], widths: number[], width: number, groups: GridRow[][] }
 *   | { form: 'columns', columns: string[], widths: number[], width: number, blocks: BlockRow[][][] }} Form
 * @typedef {Form & { head: string, footnote: string, number: number, count: number }} Page
 * @typedef {{ n: string, lines: (Line | null)[] }} ByN   the lines of one N, by X's last figure
 */
/** @param {(FunctionTable | PlainTable)[]} tables @returns {{ pages: Page[] }} */
export function layout(tables) {
  /** @type {Page[]} */
  const pages = [];
  for (const table of tables) {
    if (!table.lines.length)
      continue;
    const grids = table.kind === 'function' && gridable(table) ? grid(table) : null;
    /** @type {Form[]} */
    const made = grids && grids[0].width <= MOSTWIDTH ? grids
      : table.kind === 'function' ? columns(['X', 'value', 'D'], functionrows(table)) : columns(table.columns, table.lines);
    made.forEach((page, i) => pages.push({ head: table.head, footnote: i === made.length - 1 ? table.footnote || '' : '',
      number: 0, count: 0, ...page }));
  }
  pages.forEach((page, i) => {
    page.number = i + 1;
    page.count = pages.length;
  });
  return { pages };
}

// Whether a table of a function takes the grid: its step a unit of X's
// last figure, every X from 0 up with as many decimals as the step.
/** @param {FunctionTable} table */
function gridable(table) {
  const step = /^(?:1|0\.(0*)1)$/.exec(table.step);
  if (!step)
    return false;
  const places = step[1] === undefined ? 0 : step[1].length + 1;
  return table.lines.every((line) => !line.x.startsWith('-') && decimalsof(line.x) === places);
}

/** @param {string} text */
function decimalsof(text) {
  const point = text.indexOf('.');
  return point < 0 ? 0 : text.length - point - 1;
}

// X's leading figures and last figure: "1.234" is "1.23" and 4, "1000" is
// "100" and 0, "7" is "0" and 7.
/** @param {string} x */
function split(x) {
  const n = x.slice(0, -1).replace(/\.$/, '');
  return { n: n === '' ? '0' : n, last: Number(x[x.length - 1]) };
}

// A value's leading figures and its last places figures.
/** @param {string} value @param {number} places */
function parts(value, places) {
  return { head: value.slice(0, -places), tail: value.slice(-places) };
}

// A value as a whole number of units of its last decimal, for differences.
/** @param {string} value */
function units(value) {
  return BigInt(value.replace('.', ''));
}

// The grid's lines: one per N, its ten cells (null where the table has no
// line), in the order of X.
/** @param {FunctionTable} table */
function gridrows(table) {
  /** @type {ByN[]} */
  const rows = [];
  for (const line of table.lines) {
    const { n, last } = split(line.x);
    let row = rows[rows.length - 1];
    if (!row || row.n !== n) {
      row = { n, lines: Array(10).fill(null) };
      rows.push(row);
    }
    row.lines[last] = line;
  }
  return rows;
}

// A grid line's lines that the table has, and the first of them (every
// grid line has one).
/** @param {ByN} row */
function present(row) {
  return row.lines.filter((l) => l !== null);
}
/** @param {ByN} row */
function firstof(row) {
  return present(row)[0];
}

// The fewest last figures in the cells that leave each cell's leading
// figures either its line's or, marked, the next line's: at least 4, as
// published tables have, or every decimal where the values have fewer.
/** @param {ByN[]} rows */
function tailsize(rows) {
  const decimals = decimalsof(firstof(rows[0]).value);
  const fits = (/** @type {number} */ t) => rows.every((row, r) => {
    const heads = present(row).map((l) => parts(l.value, t).head);
    const next = r + 1 < rows.length ? parts(firstof(rows[r + 1]).value, t).head : null;
    return heads.every((h) => h === heads[0] || h === next);
  });
  for (let t = Math.min(4, decimals); t < decimals; t++)
    if (fits(t))
      return t;
  return decimals;
}

/** @param {FunctionTable} table @returns {Form[]} */
function grid(table) {
  const rows = gridrows(table);
  const t = tailsize(rows);
  /** @type {string | null} */
  let shown = null;   // the leading figures printed last
  /** @type {GridRow[]} */
  const lines = rows.map((row, r) => {
    const head = parts(firstof(row).value, t).head;
    const next = r + 1 < rows.length ? parts(firstof(rows[r + 1]).value, t).head : null;
    const startsgroup = r === 0 || groupof(row.n) !== groupof(rows[r - 1].n);
    const printed = startsgroup || head !== shown ? head : '';
    shown = head;
    const cells = row.lines.map((line) => {
      if (!line)
        return null;
      const p = parts(line.value, t);
      // Leading figures that are neither the line's nor the next line's
      // (the last line's change) are printed whole in the cell.
      const whole = p.head !== head && p.head !== next;
      return { tail: whole ? line.value : p.tail, next: p.head !== head && !whole, off: !!line.off };
    });
    return { n: row.n, head: printed, cells, d: middledifference(row.lines), startsgroup };
  });
  const columns = ['N', '', ...'0123456789', 'D'];
  const widest = (/** @type {number[]} */ ks) => Math.max(...ks.flatMap((k) => [columns[k].length, ...lines.map((l) => gridcell(l, k).length)]));
  const cells = widest([2, 3, 4, 5, 6, 7, 8, 9, 10, 11]);  // the ten cells alike
  const widths = columns.map((_, k) => (k >= 2 && k <= 11 ? cells : widest([k])));
  const width = widths.reduce((a, b) => a + b, 0) + columns.length;  // and a blank beside each column
  return pagesof(lines, (row) => row.startsgroup, ROWS).map((groups) => ({ form: 'grid', columns, widths, width, groups }));
}

// The text of column k of a grid line: N, the leading figures, the ten
// cells (a marked one with its asterisk), D.
/** @param {GridRow} row @param {number} k */
export function gridcell(row, k) {
  if (k === 0)
    return row.n;
  if (k === 1)
    return row.head;
  if (k === 12)
    return row.d;
  const cell = row.cells[k - 2];
  return cell ? (cell.next ? NEXTMARK : '') + cell.tail : '';
}

// The group of N: N's last digit 0 to 4, or 5 to 9.
/** @param {string} n */
function groupof(n) {
  return `${n.slice(0, -1)}:${Number(n[n.length - 1]) < 5}`;
}

// The first difference between the line's values at 4 and 5, or at the
// pair of neighbours nearest them, in units of the last decimal.
/** @param {(Line | null)[]} lines */
function middledifference(lines) {
  for (const j of [4, 3, 5, 2, 6, 1, 7, 0, 8]) {
    const a = lines[j], b = lines[j + 1];
    if (a && b)
      return String(units(b.value) - units(a.value));
  }
  return '';
}

// A table of a function in columns: X, value, and D, the difference to
// the next line in units of the last decimal.
/** @param {FunctionTable} table @returns {Row[]} */
function functionrows(table) {
  return table.lines.map((line, i) => {
    const next = table.lines[i + 1];
    return { cells: [line.x, line.value, next ? String(units(next.value) - units(line.value)) : ''], off: !!line.off };
  });
}

// Rows in columns of ROWS lines, as many columns across a page as fit in
// WIDTH characters, groups of GROUP lines counted from the table's first.
/** @param {string[]} names @param {Row[]} rows @returns {Form[]} */
function columns(names, rows) {
  const widths = names.map((name, k) => Math.max(name.length, ...rows.map((row) => String(row.cells[k]).length)));
  const blockwidth = widths.reduce((a, b) => a + b, 0) + 2 * (names.length - 1);  // and two blanks between columns
  const across = Math.max(1, Math.floor((WIDTH + GAP) / (blockwidth + GAP)));
  const blocks = pagesof(rows.map((row, i) => ({ ...row, startsgroup: i % GROUP === 0 })), (row) => row.startsgroup, ROWS);
  /** @type {Form[]} */
  const pages = [];
  for (let b = 0; b < blocks.length; b += across)
    pages.push({ form: 'columns', columns: names, widths, width: across * blockwidth + (across - 1) * GAP, blocks: blocks.slice(b, b + across) });
  return pages;
}

// Rows in groups (a new one where starts(row)), and the groups in pages of
// at most most rows, a group never split; a last group of a single row
// closes the page before rather than stand alone.
/** @template T @param {T[]} rows @param {(row: T) => boolean} starts @param {number} most */
function pagesof(rows, starts, most) {
  /** @type {T[][]} */
  const groups = [];
  for (const row of rows) {
    if (!groups.length || starts(row))
      groups.push([]);
    groups[groups.length - 1].push(row);
  }
  /** @type {T[][][]} */
  const pages = [];
  let size = most;
  groups.forEach((group, g) => {
    const alone = g === groups.length - 1 && group.length === 1 && pages.length > 0;
    if (size + group.length > most && !alone) {
      pages.push([]);
      size = 0;
    }
    pages[pages.length - 1].push(group);
    size += group.length;
  });
  return pages;
}
