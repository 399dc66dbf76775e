// The first screen in the browser named (node screen.test.js BROWSER), in
// both layouts: every cell against the simulated PC's expected screen, every
// line against the terminal port's, and the cell grid as the browser lays
// it out: each line one cell high and as wide as its cells, each run of one
// colour where its first cell is and as wide as its cells, and the glyphs
// of a run no wider and no taller than its cells, whatever font gives them.
// With VANTOR_SHOTS set, a screenshot of each layout is left in that folder
// for a person to look at.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { test, before, after } = require('node:test');
const c = require('../common');
const { launch, site } = require('./drivers');

let browser, served;
before(async () => {
  browser = await launch();
  served = await site();
});
after(() => browser.close());

// Run in the page: what in the screen's layout leaves the grid of cells,
// one line each, and the grid's measures.
function grid() {
  const screen = document.getElementById('screen');
  const cell = parseFloat(getComputedStyle(screen).getPropertyValue('--cell'));
  const lines = [...screen.children];
  const box = screen.getBoundingClientRect();
  const high = lines[0].getBoundingClientRect().height;
  const near = (a, b, slack = 0.5) => Math.abs(a - b) <= slack;
  const shown = (r) => `${r.left.toFixed(2)},${r.top.toFixed(2)} ${r.width.toFixed(2)}x${r.height.toFixed(2)}`;
  const wrong = [];
  lines.forEach((line, y) => {
    const r = line.getBoundingClientRect();
    const columns = [...line.textContent].length;
    if (!near(r.top, box.top + y * high) || !near(r.height, high) || !near(r.left, box.left)
      || !near(r.width, columns * cell))
      wrong.push(`line ${y}: ${shown(r)}`);
    let x = 0;
    for (const run of line.children) {
      const n = [...run.textContent].length;
      const s = run.getBoundingClientRect();
      if (!near(s.left, r.left + x * cell) || !near(s.width, n * cell) || !near(s.top, r.top)
        || !near(s.height, high))
        wrong.push(`line ${y} run at ${x}: ${shown(s)}`);
      const range = document.createRange();
      range.selectNodeContents(run);
      const glyphs = range.getBoundingClientRect();
      if (!near(glyphs.width, n * cell, 0.02 * n + 0.5) || glyphs.height > high + 0.5 || glyphs.top < s.top - 0.5)
        wrong.push(`line ${y} text at ${x} (${JSON.stringify(run.textContent)}): ${shown(glyphs)}`);
      x += n;
    }
  });
  if (!near(box.height, lines.length * high) || !near(box.width, lines[0].getBoundingClientRect().width))
    wrong.push(`screen: ${shown(box)}`);
  return { cell, high, font: getComputedStyle(screen).fontSize, wrong };
}

async function shot(page, name) {
  if (!process.env.VANTOR_SHOTS)
    return;
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await page.screenshot(path.join(process.env.VANTOR_SHOTS, `${browser.name}-${name}.png`));
}

test('the first screen', { concurrency: true }, async (t) => {
  await t.test('PC layout on a desktop page', async () => {
    const page = await browser.open(served.url);
    assert.equal(await page.attr('#screen', 'data-layout'), 'pc');
    assert.deepEqual(c.screendiff(await page.cells(), c.loadscreen('pc.screen')), []);
    assert.deepEqual(await page.lines(), c.loadlines('pc-start.txt'));
    const measured = await page.evaluate(grid);
    assert.deepEqual(measured.wrong, [], JSON.stringify(measured));
    await shot(page, 'pc');
    await page.close();
  });

  await t.test("palmtop layout on a phone's page", async () => {
    const page = await browser.open(served.url, { viewport: c.PHONE });
    assert.deepEqual(await page.evaluate(() => [innerWidth, innerHeight]), [c.PHONE.width, c.PHONE.height]);
    assert.equal(await page.attr('#screen', 'data-layout'), 'hp95');
    const shown = await page.cells();
    assert.equal(shown.cells.length, 16);
    assert.equal(shown.cells[0].length, 40);
    assert.deepEqual(c.screendiff(shown, c.loadscreen('hp95.screen')), []);
    assert.deepEqual(await page.lines(), c.loadlines('palmtop-start.txt'));
    const measured = await page.evaluate(grid);
    assert.deepEqual(measured.wrong, [], JSON.stringify(measured));
    // The whole screen fits the page's width.
    const box = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return [r.left, r.right];
    });
    assert.ok(box[0] >= 0 && box[1] <= c.PHONE.width, String(box));
    await shot(page, 'phone');
    await page.close();
  });

  await t.test('the page opened from file://', async () => {
    const page = await browser.open(c.fileurl);
    assert.deepEqual(await page.lines(), c.loadlines('pc-start.txt'));
    await page.focus('#screen');
    await page.keys('7');
    assert.equal(await page.line(14),
      '║                ║T:│0000000000000000000000000000007 ╠╬════╦═╗                 ║');
    await page.close();
  });
});
