// F10: the quit screen as on the other builds, then the button that starts
// a fresh engine; and a typed character with a command's code acting as
// that command, as on the PC.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');

const env = h.enginetests();

// The quit screen: every cell a space in light grey on black, the cursor
// home.
async function blank(page) {
  const shown = await h.readscreen(page);
  const cells = shown.cells.flat();
  assert.equal(cells.length, 2000);
  assert.deepEqual(cells.filter((c) => c.ch !== ' ' || c.attr !== 0x07), []);
  assert.deepEqual(shown.cursor, [0, 0]);
}

// A key as the keyboard of a layout that has the character gives it.
async function press(page, key) {
  if (key.length > 1) {
    await page.keyboard.press(key);
    return;
  }
  const cdp = await page.context().newCDPSession(page);
  for (const type of ['keyDown', 'keyUp'])
    await cdp.send('Input.dispatchKeyEvent', { type, key, text: type === 'keyDown' ? key : undefined });
}

test('quit and start again', { concurrency: true }, async (t) => {
  for (const [how, key] of [['F10', 'F10'], ['the character of code 196', '─']]) {
    await t.test(`${how} quits; the button starts a fresh engine`, async () => {
      const page = await h.openpage(env.browser, env.base);
      await page.focus('#screen');
      await h.keys(page, '3', 'F4');
      assert.equal(await page.isVisible('#engine-again'), false);
      await press(page, key);
      await page.waitForSelector('#screen[data-state="ended"]');
      await blank(page);
      await page.click('#engine-again');
      await h.idle(page);
      assert.equal(await page.isVisible('#engine-again'), false);
      assert.deepEqual(h.screendiff(await h.readscreen(page), h.loadscreen('pc.screen')), []);
      await h.keys(page, '8');  // the new engine has the keyboard, in SET mode
      assert.match(await h.screenline(page, 14), /T:│0{30}8 /);
      await h.closepage(page);
    });
  }
});
