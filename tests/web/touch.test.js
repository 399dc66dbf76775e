// Without a keyboard: the menu line's commands tapped on the screen itself
// and the key pad's digits, arrows and every command, on a phone-sized page
// in the palmtop layout and clicked with a mouse in the PC layout; the
// screen's size on a phone held sideways, on a wide page and in full
// screen; the calculator's buttons on a phone.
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

// The column of a word on a line of the screen as it is shown: the menu's
// places are the engine's to say, so the tests find them where it draws them.
async function wordcolumn(page, y, word) {
  const x = (await h.screenline(page, y)).indexOf(word);
  assert.ok(x >= 0, `no ${word} on line ${y}`);
  return x;
}

async function tapcell(page, x, y) {
  const [px, py] = await cellpoint(page, x, y);
  await page.touchscreen.tap(px, py);
  await h.idle(page);
}

async function tappad(page, label) {
  await page.tap(`#pad button:text-is("${label}")`);
}

async function tapkey(page, key) {
  await page.tap(`#pad button[data-key="${key}"]`);
  await h.idle(page);
}

// The palmtop layout's rows: 1 on line 10, T on line 11.
const palmrow = (label, value) => `   ${label}: ${value.padStart(31, '0')}`;

// Where an element is in the page's viewport.
function box(page, selector) {
  return page.evaluate((selector) => {
    const r = document.querySelector(selector).getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width };
  }, selector);
}

test('touch and pointer', { concurrency: true }, async (t) => {
  await t.test('a phone: every command on the key pad, each a target of 44 by 44 pixels', async () => {
    const page = await h.openpage(env.browser, env.base, { viewport: h.PHONE, touch: true });
    const small = await page.$$eval('#pad button', (buttons) => buttons.filter((b) => b.checkVisibility())
      .map((b) => [b.textContent, b.getBoundingClientRect()])
      .filter(([, r]) => r.width < 44 || r.height < 44).map(([text]) => text));
    assert.deepEqual(small, []);
    // Each command's button: the function key in small print, and what it
    // does on the screen.
    const menu = (page) => h.screenline(page, 15);
    const commands = [
      ['F3', async () => assert.equal(await h.screenline(page, 11), palmrow('T', '9'.repeat(30) + '5'))],
      ['F2', async () => {
        assert.equal(await h.screenline(page, 11), palmrow('T', '0'));
        assert.equal(await h.screenline(page, 10), palmrow('1', '4'));
      }],
      ['F1', async () => assert.equal(await h.screenline(page, 10), palmrow('1', '0'))],
      ['F4', async () => assert.match(await menu(page), /RUN\*/)],
      ['F4', async () => assert.match(await menu(page), /SET\*/)],
      ['F5', async () => assert.match(await menu(page), /RUN\*/)],
      ['F7', async () => assert.match(await menu(page), /LOG\*/)],
      ['F8', async () => assert.match(await menu(page), /BELL +/)],
    ];
    for (const label of ['↑', '4', '↓', '5'])  // row 1 = 4, T = 5
      await tappad(page, label);
    await h.idle(page);
    for (const [key, then] of commands) {
      assert.equal(await page.textContent(`#pad button[data-key="${key}"] small`), key);
      await tapkey(page, key);
      await then();
    }
    await page.tap('#pad button[data-key="F10"]');
    await page.waitForSelector('#screen[data-state="ended"]');
    assert.equal(await page.textContent('#pad button[data-key="F10"] small'), 'F10');
    await h.closepage(page);
  });

  await t.test('a phone held sideways: the PC layout with its menu line in view', async () => {
    const sideways = { width: h.PHONE.height, height: h.PHONE.width };
    const page = await h.openpage(env.browser, env.base, { viewport: sideways, touch: true });
    assert.equal(await page.getAttribute('#screen', 'data-layout'), 'pc');
    const menu = await box(page, '#screen > div:nth-child(24)');
    assert.ok(menu.top >= 0 && menu.bottom <= sideways.height, JSON.stringify(menu));
    const screen = await box(page, '#screen');
    assert.ok(screen.left >= 0 && screen.right <= sideways.width, JSON.stringify(screen));
    // The menu line's RUN, tapped where it is shown.
    const [x, y] = await cellpoint(page, await wordcolumn(page, 23, 'RUN'), 23);
    await page.touchscreen.tap(x, y);
    await h.idle(page);
    assert.match(await h.screenline(page, 23), /F5:RUN\*/);
    await h.closepage(page);
  });

  await t.test('a wide page: the screen grows past 800 pixels; full screen shows it alone', async () => {
    const wide = { width: 1920, height: 1080 };
    const page = await h.openpage(env.browser, env.base, { viewport: wide });
    const screen = await box(page, '#screen');
    assert.ok(screen.width > 800 && screen.right <= wide.width && screen.bottom <= wide.height,
      JSON.stringify(screen));
    await page.click('#engine-fullscreen');
    await page.waitForFunction(() => document.fullscreenElement?.id === 'screen-room');
    await page.waitForFunction((w) => document.getElementById('screen').getBoundingClientRect().width > w,
      screen.width);
    const full = await box(page, '#screen');
    assert.ok(full.bottom <= wide.height && full.right <= wide.width, JSON.stringify(full));
    const covered = await page.evaluate(() => {
      const pad = document.getElementById('pad').getBoundingClientRect();
      const seen = document.elementFromPoint(pad.left + pad.width / 2, pad.top + pad.height / 2);
      return !!seen && !!seen.closest('#screen-room');
    });
    assert.equal(covered, true, 'nothing but the engine in full screen');
    await h.keys(page, '7');  // the engine keeps the keyboard
    assert.match(await h.screenline(page, 14), /T:│0{30}7 /);
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => !document.fullscreenElement);
    await page.waitForFunction((w) => document.getElementById('screen').getBoundingClientRect().width === w,
      screen.width);
    await h.closepage(page);
  });

  await t.test("a phone: the calculator's Send, and End input sending the line's text first", async () => {
    const page = await h.openpage(env.browser, env.base, { viewport: h.PHONE, touch: true });
    const output = () => page.textContent('#calc-output');
    await page.waitForFunction(() => document.getElementById('calc-output').textContent.endsWith('? '));
    await page.fill('#calc-input', '2');
    await page.tap('#calc-send');
    await page.waitForFunction(() => document.getElementById('calc-output').textContent.endsWith('constant: '));
    assert.equal(await page.evaluate(() => document.activeElement.id), 'calc-input');
    await page.fill('#calc-input', '0 0 1 10');
    await page.tap('#calc-end');
    await page.waitForSelector('#calc-output[data-state="ended"]');
    assert.equal(await page.getAttribute('#calc-output', 'data-status'), '0');
    assert.match(await output(), /d2: 2\nd1: 19\n T: 100\n$/);
    await h.closepage(page);
  });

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
    const run = await wordcolumn(page, 15, 'RUN');
    await tapcell(page, run + 1, 15);
    assert.match(await h.screenline(page, 15), /RUN\*/);
    await tapcell(page, run + 3, 15);  // the marker's cell belongs to RUN too
    assert.equal(await h.screenline(page, 11), '   T: 0000000000000000000000000000121');
    // Tapping where no command stands does nothing.
    await tapcell(page, 10, 5);
    await tapcell(page, run + 4, 15);
    assert.match(await h.screenline(page, 13), /Turns: 1$/);
    // Shift+F5 on the pad runs until the next key, a pad digit here.
    await page.tap('#pad button[data-key="Shift+F5"]');
    await page.waitForFunction(() => /Turns: [3-9]/.test(document.getElementById('screen').innerText));
    await tappad(page, '7');
    await h.idle(page);
    const stopped = Number(/Turns: (\d+)/.exec(await h.screenline(page, 13))[1]);
    // One Turn after it turns once: the run is over.
    await tapkey(page, 'F5');
    assert.match(await h.screenline(page, 13), new RegExp(`Turns: ${stopped + 1}$`));
    await h.closepage(page);
  });

  await t.test('a desktop: the menu clicked with the mouse', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.mouse.click(...await cellpoint(page, await wordcolumn(page, 23, 'RUN'), 23));
    await h.idle(page);
    assert.match(await h.screenline(page, 23), /F5:RUN\*/);
    await page.mouse.click(...await cellpoint(page, await wordcolumn(page, 23, 'LOG'), 23));
    await h.idle(page);
    assert.match(await h.screenline(page, 23), /F7:LOG\*/);
    await page.waitForSelector('#log-download[data-lines="1"]');
    await h.closepage(page);
  });
});
