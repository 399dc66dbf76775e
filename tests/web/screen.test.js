// The screen as the page draws it, against the cells the engine sent: after
// every step of a session that changes digits, signs, the menu's marks, the
// mode and the cursor, each shown cell has the character and colours last
// sent for it, each line's text is its characters, each line is as many
// elements as it has runs of one colour (the cursor's cell a run of its
// own), and the cursor stands where the engine put it; while the engine runs
// on, the screen shows one of the updates the engine sent last (a turn's
// updates are shown at the pace, after they are sent) and no cursor. In
// both layouts.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');

const env = h.enginetests();

// Keeps, beside the page's screen, every cell the engine's port sent and
// the cursor, as window.sent, and the cells as each of the last updates
// left them (an update ends with the cursor), newest first.
const recordsent = h.onengine((module) => {
  const element = document.getElementById('screen');
  const columns = Number(element.dataset.columns), lines = Number(element.dataset.lines);
  const sent = window.sent = {
    columns, lines, cursor: null, updates: [],
    cells: Array.from({ length: lines }, () => Array.from({ length: columns }, () => [' ', 7])),
  };
  const host = module.host, put = host.putcell, cursor = host.putcursor;
  host.putcell = (x, y, u, attr) => {
    if (x < columns && y < lines)
      sent.cells[y][x] = [String.fromCodePoint(u), attr];
    put(x, y, u, attr);
  };
  host.putcursor = (x, y) => {
    sent.cursor = x < columns && y < lines ? [x, y] : null;
    sent.updates.unshift(sent.cells.map((line) => line.slice()));
    sent.updates.length = Math.min(sent.updates.length, 40);
    cursor(x, y);
  };
});

// What differs between the page's screen and the cells sent, one line each.
// The cursor's cell is a run of its own: at the cursor as sent while the
// engine waits for a key (apart left out); while it runs, the run stays where
// it last was (apart) and is dark, and the cells are those of the update
// sent last that they differ from least.
function compare(page, apart) {
  return page.evaluate((apart) => {
    const waiting = apart === undefined;
    const lines = window.sent.lines;
    const against = (/** @type {[string, number][][]} */ cells) => {
      const cursor = apart || window.sent.cursor;
      const wrong = [];
      let shown = null;
      document.querySelectorAll('#screen > div').forEach((line, y) => {
        const text = cells[y].map((c) => c[0]).join('');
        if (line.textContent !== text)
          wrong.push(`line ${y}: ${JSON.stringify(line.textContent)} for ${JSON.stringify(text)}`);
        let x = 0, runs = 0;
        for (const span of line.children) {
          const m = /\bf(\d+) b(\d+)\b/.exec(span.className);
          for (let n = Array.from(span.textContent).length; n > 0; n--) {
            const attr = m ? Number(m[2]) * 16 + Number(m[1]) : -1;
            const blank = cells[y][x] && cells[y][x][0] === ' ';
            if (cells[y][x] && (blank ? attr >> 4 !== cells[y][x][1] >> 4 : attr !== cells[y][x][1]))
              wrong.push(`(${x},${y}) attr ${attr} for ${cells[y][x][1]}`);
            x++;
          }
          if (span.classList.contains('cursor'))
            shown = [x - 1, y];
          if (span.classList.contains('cursor') && !waiting && !span.classList.contains('dark'))
            wrong.push(`the cursor lit at (${x - 1},${y}) while the engine runs`);
        }
        // The runs the line needs: one per change of background and of the
        // colour of the characters, where a blank, which shows no colour of
        // its characters, joins the run before it, and a character after
        // such blanks of another colour starts one; the cursor's cell apart.
        const at = cursor && cursor[1] === y ? cursor[0] : -1;
        let inked = -1, foreign = false;  // the run's attribute, and whether it holds blanks of another
        cells[y].forEach(([ch, attr], i) => {
          const joins = i > 0 && i !== at && i - 1 !== at && attr >> 4 === inked >> 4
            && (ch === ' ' || (attr === inked && !foreign));
          if (!joins) {
            runs++;
            inked = attr;
            foreign = false;
          } else if (attr !== inked) {
            foreign = true;
          }
        });
        if (line.children.length !== runs)
          wrong.push(`line ${y}: ${line.children.length} elements for ${runs} runs`);
      });
      if (document.querySelectorAll('#screen > div').length !== lines)
        wrong.push('not every line shown');
      if (String(shown) !== String(cursor))
        wrong.push(`cursor shown at ${shown}, sent ${cursor}`);
      return wrong;
    };
    if (waiting)
      return against(window.sent.cells);
    return window.sent.updates.map(against).reduce((least, wrong) => (wrong.length < least.length ? wrong : least));
  }, apart);
}

// Each step: keys, then the screen against the cells sent.
const STEPS = [
  ['digits into T', ['4', '2', '7']],
  ['the cursor over the rows', ['ArrowUp', 'ArrowUp', 'ArrowLeft', '9', 'ArrowDown']],
  ['a row negated', ['F3']],
  ['the log and the bell switched', ['F7', 'F8']],
  ['to RUN mode and two turns', ['F5', 'F5', 'F5']],
  ['back to SET mode, a row cleared', ['F4', 'F2', 'ArrowRight']],
];

for (const [layout, options] of [['PC', {}], ['palmtop', { viewport: h.PHONE, touch: true }]]) {
  test(`the screen shows the cells sent, ${layout} layout`, async () => {
    const page = await h.openpage(env.browser, env.base, { ...options, init: recordsent });
    assert.deepEqual(await compare(page), [], 'start-up');
    await page.focus('#screen');
    for (const [what, keys] of STEPS) {
      await h.keys(page, ...keys);
      assert.deepEqual(await compare(page), [], what);
    }

    // Running on: looked at between its updates, no cursor shows.
    await h.keys(page, 'F5');  // to RUN mode
    const last = await page.evaluate(() => window.sent.cursor);
    await page.keyboard.press('Shift+F5');
    for (let i = 0; i < 3; i++) {
      await page.waitForTimeout(230);
      assert.equal(await page.getAttribute('#screen', 'data-state'), 'running');
      assert.deepEqual(await compare(page, last), [], `running on, ${i}`);
    }
    await h.keys(page, 'Escape');
    assert.deepEqual(await compare(page), [], 'stopped');
    await h.closepage(page);
  });
}
