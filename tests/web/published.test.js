// The printed table's pages (web/src/pure/published.js), without a browser: read as
// a reader reads a published table (the leading figures from the column
// of their own, or from the next line where a cell is marked, the last
// figure of X from the top), every page gives back every line's X and
// value, the failed lines marked and no other; lines in groups of five, a
// group never split by a page; the running head and the page numbers on
// every page; a table that cannot take the grid in columns that fit the
// page.
//
//   node tests/web/published.test.js

'use strict';

const { test, before } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

let fn, print;
before(async () => {
  const web = path.resolve(__dirname, '..', '..', 'web');
  fn = await import(pathToFileURL(path.join(web, 'src', 'pure', 'fntable.js')).href);
  print = await import(pathToFileURL(path.join(web, 'src', 'pure', 'published.js')).href);
});

// A table of a function as the print takes it, every line's value the
// function's, the lines offs (by number) marked failed.
function functiontable(fields, offs = []) {
  const read = fn.readform({ decimals: '7', order: '3', reset: true, ...fields });
  assert.ok(read.table, JSON.stringify(read.errors));
  const s = read.table;
  const lines = Array.from({ length: s.lines }, (_, k) => ({
    x: fn.xtext(s, k), value: fn.format(s, fn.expected(s, k)), off: offs.includes(k),
  }));
  return { kind: 'function', head: fn.heading(s), step: s.step.toFixed(), footnote: 'How it was made.', lines };
}

// The lines a reader takes from the grid's pages: { x, value, off }.
function readgrid(pages) {
  const rows = pages.flatMap((page) => page.groups.flat());
  const lines = [];
  let head = null;
  rows.forEach((row, r) => {
    head = row.head || head;
    assert.ok(head !== null, 'the first line prints its leading figures');
    const nexthead = rows[r + 1] && (rows[r + 1].head || head);
    row.cells.forEach((cell, j) => {
      if (!cell)
        return;
      const whole = cell.tail.includes('.') || cell.tail.startsWith('-');
      const value = whole ? cell.tail : (cell.next ? nexthead : head) + cell.tail;
      if (cell.next)
        assert.ok(rows[r + 1].head, `the line after a marked cell prints its leading figures (N = ${rows[r + 1].n})`);
      lines.push({ x: `${row.n}${j}`, value, off: cell.off });
    });
  });
  return lines;
}

// X as the grid writes it back: N's figures and the last one, with the
// table's decimals, against the line's X.
function samex(read, x) {
  if (!x.includes('.'))
    return BigInt(read) === BigInt(x);
  const places = x.length - x.indexOf('.') - 1;
  const digits = read.replace('.', '');
  const whole = digits.slice(0, -places) || '0';
  return `${whole}.${digits.slice(-places)}` === x;
}

test('a table of log10 by 1 takes the published form and gives back every line, on two pages', () => {
  const table = functiontable({ name: 'log10', from: '1000', step: '1', lines: '1001' }, [13, 500, 1000]);
  const { pages } = print.layout([table]);
  assert.equal(pages.length, 2, 'the line of 2000 closes the second page, not a third of its own');
  assert.ok(pages.every((page) => page.form === 'grid' && page.width <= print.WIDTH), 'the grid fits the page');
  const read = readgrid(pages);
  assert.equal(read.length, table.lines.length);
  read.forEach((line, i) => {
    const want = table.lines[i];
    assert.ok(samex(line.x, want.x), `line ${i}: X ${line.x} for ${want.x}`);
    assert.equal(line.value, want.value, `X = ${want.x}`);
    assert.equal(line.off, want.off, `X = ${want.x}: marked failed or not`);
  });
  // The first line as a reader sees it: N 100, its leading figures, the
  // last five figures in the cells, D the difference between 4 and 5.
  const first = pages[0].groups[0][0];
  assert.deepEqual([first.n, first.head, first.cells[0].tail, first.cells[1].tail, first.d], ['100', '3.00', '00000', '04341', '4324']);
  // Groups of five by N (100 to 104, 105 to 109, ...), the leading figures
  // printed at the head of each, and no page breaks one.
  for (const page of pages)
    for (const group of page.groups) {
      assert.ok(group.length <= print.GROUP);
      assert.ok(group[0].head, `the group from N = ${group[0].n} prints its leading figures`);
      assert.ok(group.every((row) => Math.floor(Number(row.n) / 5) === Math.floor(Number(group[0].n) / 5)), `group from ${group[0].n}`);
    }
  const sizes = pages.map((page) => page.groups.flat().length);
  assert.deepEqual(sizes, [print.ROWS, print.ROWS + 1], 'fifty lines a page, and the table\'s last');
  assert.deepEqual(pages[1].groups.at(-1).map((row) => row.n), ['200']);
  // Each column as wide on every page, the widest of its cells.
  assert.deepEqual(pages[1].widths, pages[0].widths);
  for (const page of pages)
    for (const row of page.groups.flat())
      page.widths.forEach((w, k) => assert.ok(print.gridcell(row, k).length <= w, `N = ${row.n}, column ${k}`));
  assert.equal(new Set(pages[0].widths.slice(2, 12)).size, 1, 'the ten cells alike');
  // The running head and the page numbers on every page, the footnote on
  // the last.
  assert.deepEqual(pages.map((page) => [page.head, page.number, page.count, page.footnote]),
    pages.map((_, i) => [table.head, i + 1, pages.length, i === pages.length - 1 ? table.footnote : '']));
});

test('the grid holds where the leading figures turn back, cross zero or change twice a line; too wide, columns', () => {
  const cases = [
    [{ name: 'sin', from: '80', step: '0.1', lines: '200', decimals: '8' }, 'grid'],    // up to 1 at 90 and down
    [{ name: 'log10', from: '0.5', step: '0.01', lines: '120' }, 'grid'],                // negative up to 1, then positive
    [{ name: 'sqrt', from: '0.43', step: '0.01', lines: '37', decimals: '2' }, 'grid'],  // a partial first and last line
    [{ name: 'sin', from: '0', step: '0.1', lines: '901' }, 'grid'],                     // six figures in a cell
    // Leading figures that change twice a line fill the cells with whole
    // values, a grid too wide to read at the page's width: columns.
    [{ name: 'exp', from: '2', step: '0.1', lines: '95', decimals: '3' }, 'columns'],   // differences of hundreds
    [{ name: 'tan', from: '80', step: '0.1', lines: '95', decimals: '5' }, 'columns'],  // growing toward the pole
    [{ name: 'exp', from: '0', step: '0.01', lines: '301' }, 'columns'],
  ];
  for (const [fields, form] of cases) {
    const table = functiontable(fields, [7]);
    const { pages } = print.layout([table]);
    assert.ok(pages.every((page) => page.form === form), `${JSON.stringify(fields)}: ${pages[0].form}`);
    // At a readable size: a wide page's type at 8 points or more.
    assert.ok(pages.every((page) => 10 * print.WIDTH / Math.max(page.width, print.WIDTH) >= 8), `${fields.name}: ${pages[0].width} characters`);
    const read = form === 'grid' ? readgrid(pages)
      : pages.flatMap((page) => page.blocks.flat(2)).map((row) => ({ x: row.cells[0], value: row.cells[1], off: row.off }));
    assert.deepEqual(read.map((line) => line.value), table.lines.map((line) => line.value), JSON.stringify(fields));
    assert.deepEqual(read.map((line) => line.off), table.lines.map((line) => line.off));
    read.forEach((line, i) => assert.ok(samex(line.x, table.lines[i].x), `${line.x} for ${table.lines[i].x}`));
  }
});

test('a table that cannot take the grid prints in columns of X, value and difference', () => {
  const cases = [
    { name: 'sin', from: '0', step: '0.25', lines: '400' },               // a step that is not a unit
    { name: 'cos', from: '-2', step: '0.1', lines: '40' },                // X below 0
    { name: 'ln', from: '1.05', step: '0.1', lines: '30' },               // X0 finer than the step
    { name: 'sin', from: '36000000000000000000.5', step: '0.25', lines: '60' },
  ];
  for (const fields of cases) {
    const table = functiontable(fields, [3]);
    const { pages } = print.layout([table]);
    assert.ok(pages.every((page) => page.form === 'columns' && page.width <= print.WIDTH), JSON.stringify(fields));
    const rows = pages.flatMap((page) => page.blocks.flat(2));
    assert.deepEqual(rows.map((row) => row.cells.slice(0, 2)), table.lines.map((line) => [line.x, line.value]));
    rows.forEach((row, i) => {
      const next = table.lines[i + 1];
      const d = next ? String(BigInt(next.value.replace('.', '')) - BigInt(table.lines[i].value.replace('.', ''))) : '';
      assert.equal(row.cells[2], d, `the difference after X = ${row.cells[0]}`);
      assert.equal(row.off, i === 3);
    });
    for (const page of pages)
      for (const block of page.blocks) {
        assert.ok(block.flat().length <= print.ROWS);
        assert.ok(block.every((group) => group.length <= print.GROUP));
      }
    const groups = pages.flatMap((page) => page.blocks.flat());
    assert.ok(groups.slice(0, -1).every((group) => group.length === print.GROUP), 'groups of five from the first line');
  }
  // Columns of 50 lines, as many across as fit: the 400 sines, at least
  // two across, every page but the last full.
  const { pages } = print.layout([functiontable(cases[0])]);
  const across = pages[0].blocks.length;
  assert.ok(across >= 2, `${across} across`);
  const sizes = pages.map((page) => page.blocks.map((block) => block.flat().length));
  assert.deepEqual(sizes.flat(), [...Array(8).fill(50)]);
  assert.ok(sizes.slice(0, -1).every((page) => page.length === across));
});

test('tables one after another: each from a page of its own, the pages numbered through', () => {
  const poly = {
    kind: 'plain', head: 'Y=X^2+0 from X = 10', footnote: '', columns: ['X', 'value'],
    lines: Array.from({ length: 120 }, (_, i) => ({ cells: [String(10 + i), String((10 + i) ** 2)], off: i === 60 })),
  };
  const log = functiontable({ name: 'log10', from: '1', step: '0.001', lines: '700' });
  const { pages } = print.layout([poly, { ...poly, lines: [] }, log]);
  const heads = pages.map((page) => page.head);
  const polypages = heads.filter((h) => h === poly.head).length;
  assert.ok(polypages >= 1 && heads.slice(0, polypages).every((h) => h === poly.head));
  assert.ok(heads.slice(polypages).every((h) => h === log.head) && heads.length > polypages, 'an empty table prints nothing');
  assert.deepEqual(pages.map((page) => [page.number, page.count]), pages.map((_, i) => [i + 1, pages.length]));
  const rows = pages.slice(0, polypages).flatMap((page) => page.blocks.flat(2));
  assert.deepEqual(rows.map((row) => row.cells), poly.lines.map((line) => line.cells));
  assert.deepEqual(rows.map((row, i) => [i, row.off]).filter(([, off]) => off), [[60, true]]);
  assert.equal(pages[polypages - 1].footnote, '');
  assert.equal(pages[pages.length - 1].footnote, log.footnote);
});
