// Without a keyboard: the menu line's commands tapped on the screen itself
// and the key pad's digits, arrows and Shift+F5, on a phone-sized page in
// the palmtop layout and clicked with a mouse in the PC layout.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');

const env = h.enginetests();

// The centre of the screen's cell (x, y) in the page.
async function cellpoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  const [columns, lines] = await page.evaluate(() => {
    const screen = document.getElementById('screen');
    return [Number(screen.dataset.columns), Number(screen.dataset.lines)];
  });
  return [box.x + (x + 0.5) * box.width / columns, box.y + (y + 0.5) * box.height / lines];
}

async function tapcell(page, x, y) {
  const [px, py] = await cellpoint(page, x, y);
  await page.touchscreen.tap(px, py);
  await h.idle(page);
}

async function tappad(page, label) {
  await page.tap(`#pad button:text-is("${label}")`);
}

test('touch and pointer', { concurrency: true }, async (t) => {
  await t.test('a phone: the pad keys in Y = X^2, the menu turns it', async () => {
    const page = await h.openpage(env.browser, env.base, { viewport: h.PHONE, touch: true });
    for (const label of ['←', '←', '1', '0', '0', '↑', '←', '1', '9', '↑', '2'])
      await tappad(page, label);
    await h.idle(page);
    const lines = await h.screenlines(page);
    assert.deepEqual(lines.slice(9, 12), [
      '   2: 0000000000000000000000000000002',
      '   1: 0000000000000000000000000000019',
      '   T: 0000000000000000000000000000100',
    ]);
    // RUN on the menu line (F5): into RUN mode, then one turn.
    await tapcell(page, 18, 15);
    assert.match(await h.screenline(page, 15), /RUN\*/);
    await tapcell(page, 20, 15);  // the marker's cell belongs to RUN too
    assert.equal(await h.screenline(page, 11), '   T: 0000000000000000000000000000121');
    // Tapping where no command stands does nothing.
    await tapcell(page, 10, 5);
    await tapcell(page, 22, 15);
    assert.match(await h.screenline(page, 13), /Turns: 1$/);
    // Shift+F5 on the pad runs until the next key, a pad digit here.
    await page.tap('#pad button[data-keys="0 88"]');  // Shift+F5
    await page.waitForFunction(() => /Turns: [3-9]/.test(document.getElementById('screen').innerText),
      null, { timeout: 10000 });
    await tappad(page, '7');
    await h.idle(page);
    const stopped = (await h.screenline(page, 13)).trim();
    await page.waitForTimeout(800);
    assert.equal((await h.screenline(page, 13)).trim(), stopped);
    assert.equal(await page.getAttribute('#screen', 'data-state'), 'waiting');
    await h.closepage(page);
  });

  await t.test('a desktop: the menu clicked with the mouse', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.mouse.click(...await cellpoint(page, 45, 23));  // F5:RUN
    await h.idle(page);
    assert.match(await h.screenline(page, 23), /F5:RUN\*/);
    await page.mouse.click(...await cellpoint(page, 52, 23));  // F7:LOG
    await h.idle(page);
    assert.match(await h.screenline(page, 23), /F7:LOG\*/);
    await page.waitForSelector('#log-download[data-lines="1"]');
    await h.closepage(page);
  });
});
