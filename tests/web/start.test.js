// The engine's start-up screen in the page, in both layouts, cell by cell
// against the simulated PC's expected screens and line by line against the
// terminal port's, with the PC's colours as the browser draws them; and the
// page opened straight from the file system.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');

const env = h.enginetests();

// The colour a cell is drawn in, foreground and background, as CSS gives
// its line's run of cells that holds it (its background, where the run
// paints none, the line's).
function drawn(page, x, y) {
  return page.evaluate(([x, y]) => {
    const line = document.querySelectorAll('#screen > div')[y];
    let run = line.firstElementChild;
    for (let left = x; left >= run.textContent.length; run = run.nextElementSibling)
      left -= run.textContent.length;
    const [style, ground] = [run, line].map((el) => getComputedStyle(el));
    const clear = style.backgroundColor === 'rgba(0, 0, 0, 0)';
    return [style.color, clear ? ground.backgroundColor : style.backgroundColor];
  }, [x, y]);
}

const BLUE = 'rgb(0, 0, 170)';

test('start-up screens', { concurrency: true }, async (t) => {
  await t.test('PC layout on a desktop page', async () => {
    const page = await h.openpage(env.browser, env.base);
    assert.equal(await page.getAttribute('#screen', 'data-layout'), 'pc');
    assert.deepEqual(h.screendiff(await h.readscreen(page), h.loadscreen('pc.screen')), []);
    assert.deepEqual(await h.screenlines(page), h.loadlines('pc-start.txt'));
    const colours = [
      ['frame', 0, 0, 'rgb(255, 85, 85)'],
      ['field', 15, 3, 'rgb(255, 255, 85)'],  // its title's first letter: a blank shows no colour of its own
      ['engine frame', 17, 6, 'rgb(255, 255, 255)'],
      ['label', 18, 7, 'rgb(255, 255, 85)'],
      ['digit', 22, 7, 'rgb(255, 255, 255)'],
      ['menu', 2, 23, 'rgb(255, 255, 85)'],
    ];
    for (const [what, x, y, colour] of colours)
      assert.deepEqual(await drawn(page, x, y), [colour, BLUE], what);
    await h.closepage(page);
  });

  await t.test('palmtop layout on a phone-sized page', async () => {
    const page = await h.openpage(env.browser, env.base, { viewport: h.PHONE, touch: true });
    assert.equal(await page.getAttribute('#screen', 'data-layout'), 'hp95');
    const shown = await h.readscreen(page);
    assert.equal(shown.cells.length, 16);
    assert.equal(shown.cells[0].length, 40);
    assert.deepEqual(h.screendiff(shown, h.loadscreen('hp95.screen')), []);
    assert.deepEqual(await h.screenlines(page), h.loadlines('palmtop-start.txt'));
    assert.deepEqual(await drawn(page, 3, 4), ['rgb(170, 170, 170)', 'rgb(0, 0, 0)']);
    // The whole screen fits the page's width.
    const box = await page.locator('#screen').boundingBox();
    assert.ok(box.x >= 0 && box.x + box.width <= h.PHONE.width, JSON.stringify(box));
    await h.closepage(page);
  });

  await t.test('the page opened from file://', async () => {
    const page = await h.openpage(env.browser, h.fileurl);
    assert.deepEqual(await h.screenlines(page), h.loadlines('pc-start.txt'));
    await page.focus('#screen');
    await h.keys(page, '7');
    assert.equal(await h.screenline(page, 14),
      '║                ║T:│0000000000000000000000000000007 ╠╬════╦═╗                 ║');
    await h.closepage(page);
  });
});
