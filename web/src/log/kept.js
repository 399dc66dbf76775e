// What the page keeps of the printed table's lines, beside them in the
// log's storage (storage.js's meaning) and in the work kept across a
// reload (panel/resume.js): the lines' checks packed in runs, and the
// table's runs as they began.
//
// A meaning record tells of the lines stored in one transaction:
// { marks (their checks, packed), sections (the runs that begin among
// them) }.

/**
 * @typedef {[number, number, number | string, string, string?]} PackedMark
 * @typedef {{ x: string, check: string, exact?: string }} Check
 * @typedef {{ marks?: PackedMark[], sections?: import('./lines.js').KeptSection[] }} Meaning
 */

// The lines' checks in runs: [first line, count, X of the first, check,
// exact where wrong], a run's X going up by one a line, so that a long
// checked table keeps in a few numbers; a line whose X is not whole is a
// run of its own.
/** @param {(Check | null)[]} marks */
export function packmarks(marks) {
  /** @type {PackedMark[]} */
  const runs = [];
  marks.forEach((mark, line) => {
    if (!mark)
      return;
    const last = runs[runs.length - 1];
    // A whole X as a number, another (a function table's 0.25) as given.
    const x = String(Number(mark.x)) === mark.x ? Number(mark.x) : mark.x;
    if (last && mark.check === 'ok' && last[3] === 'ok' && last[0] + last[1] === line && typeof x === 'number'
      && typeof last[2] === 'number' && last[2] + last[1] === x)
      last[1]++;
    else
      runs.push(mark.check === 'ok' ? [line, 1, x, 'ok'] : [line, 1, x, mark.check, mark.exact]);
  });
  return runs;
}

/** @param {PackedMark[]} runs @param {(Check | null)[]} [marks] the checks to add them to */
export function unpackmarks(runs, marks = []) {
  for (const [line, count, x, check, right] of runs)
    for (let i = 0; i < count; i++)
      marks[line + i] = { x: typeof x === 'number' ? String(x + i) : x, check, exact: right };
  return marks;
}

// The table's runs as kept: a run's heading only where it is not its
// title, and checked, fixed, keyed and written only where it has them.
/** @param {import('./lines.js').KeptSection[]} runs */
export function packsections(runs) {
  return runs.map(({ start, title, heading, checked, fixed, keyed, written }) => ({
    start, title, ...(heading !== title && { heading }), ...(checked && { checked }), ...(fixed && { fixed }),
    ...(keyed && { keyed }), ...(written && { written }),
  }));
}

// The lines' checks and the table's runs from the meaning records stored
// with them, in their keys' order: { marks, sections }, sections null
// where no record tells of a run.
/** @param {{ key: number, value: unknown }[]} records */
export function meaningof(records) {
  /** @type {(Check | null)[]} */
  const marks = [];
  /** @type {import('./lines.js').KeptSection[]} */
  const sections = [];
  for (const { value } of records) {
    const meaning = /** @type {Meaning} */ (value);
    if (!meaning || typeof meaning !== 'object')
      continue;
    if (Array.isArray(meaning.marks))
      unpackmarks(meaning.marks, marks);
    if (Array.isArray(meaning.sections))
      sections.push(...meaning.sections);
  }
  return { marks, sections: sections.length ? sections : null };
}
