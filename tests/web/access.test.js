// The page for every user: the bell's mark at most three times a second
// and none where reduced motion is asked for, axe-core's check on a desktop
// and a phone page, the live region that follows the engine, the names and
// labels, the input line's border and the skip link.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');

const env = h.enginetests();


// Every row set to -1 (31 nines): each step of a turn then carries.
async function carryeverywhere(page) {
  await page.focus('#screen');
  const keys = [];
  for (let row = 0; row < 8; row++)
    keys.push('1', 'F3', 'ArrowUp');
  await h.keys(page, ...keys);
}

// The relative luminance of a CSS rgb() colour, and the contrast of two.
function luminance(rgb) {
  const [r, g, b] = /rgba?\((\d+), (\d+), (\d+)/.exec(rgb).slice(1).map((c) => {
    const s = Number(c) / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

function contrast(a, b) {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

test('accessible', { concurrency: true }, async (t) => {
  const motions = [
    ['the bell, with carries on every step, lights its mark at most three times a second',
      'no-preference', 'on'],
    ['with reduced motion asked for, neither the bell nor the cursor moves', 'reduce', 'off'],
  ];
  for (const [what, motion, blink] of motions)
    await t.test(what, async () => {
      const page = await h.openpage(env.browser, env.base, { reducedMotion: motion });
      // While the engine waits the cursor shows lit, and blinks only where
      // motion is welcome: then it goes dark, with no underline; lit, its
      // underline (its cell's background image) in the colour of the
      // cell's characters.
      const underline = async (/** @type {string} */ selector) => (await page.waitForFunction((selector) => {
        const cursor = document.querySelector(selector);
        if (!cursor)
          return null;
        const { backgroundImage: image, color } = getComputedStyle(cursor);
        return { underline: image !== 'none', ink: image.includes(color) || /currentcolor/i.test(image) };
      }, selector)).jsonValue();
      assert.equal(await page.getAttribute('#screen', 'data-blink'), blink, 'the blink, on or off');
      if (blink === 'on') {
        assert.deepEqual(await underline('#screen .cursor.dark'), { underline: false, ink: false }, 'a dark blink shows nothing');
      } else {
        assert.equal(await page.$('#screen .cursor.dark'), null, 'never dark');
        assert.deepEqual(await underline('#screen .cursor'), { underline: true, ink: true }, 'lit');
      }
      await carryeverywhere(page);
      await page.evaluate(() => {
        const room = document.getElementById('screen-room');
        const screen = document.getElementById('screen');
        window.lit = [];
        let on = false;
        new MutationObserver(() => {
          if (room.classList.contains('bell') && !on)
            window.lit.push({ at: performance.now(), filter: getComputedStyle(screen).filter });
          on = room.classList.contains('bell');
        }).observe(room, { attributes: true, attributeFilter: ['class'] });
      });
      await h.keys(page, 'F5');  // RUN mode
      await page.keyboard.press('Shift+F5');
      // At least 14 bells and, where the mark may light, four marks, so
      // that the marks' pace is seen over more than a second.
      await page.waitForFunction((marks) =>
        Number(document.getElementById('screen-room').dataset.bells) >= 14 && window.lit.length >= marks,
      motion === 'reduce' ? 0 : 4);
      await h.keys(page, '7');  // stops the run
      const bells = Number(await page.getAttribute('#screen-room', 'data-bells'));
      const lit = await page.evaluate(() => window.lit);
      assert.ok(bells >= 14, `${bells} bells`);
      if (motion === 'reduce') {
        assert.deepEqual(lit, []);
      } else {
        assert.ok(lit.length >= 4, `${lit.length} marks`);
        for (let i = 0; i + 3 < lit.length; i++)
          assert.ok(lit[i + 3].at - lit[i].at > 1000, `four marks within a second: ${JSON.stringify(lit)}`);
        assert.deepEqual(lit.filter((mark) => mark.filter !== 'none'), [], 'the screen itself is not changed');
      }
      await h.closepage(page);
    });

  for (const [name, viewport] of [['desktop', h.DESKTOP], ['phone', h.PHONE]])
    await t.test(`axe-core finds nothing serious on a ${name} page`, async () => {
      const page = await h.openpage(env.browser, env.base, { viewport, touch: viewport === h.PHONE });
      await page.waitForFunction(() => document.getElementById('calc-output').textContent !== '');
      const violations = await h.axe(page);
      assert.deepEqual(violations, []);
      await h.closepage(page);
    });

  await t.test('the live region says what the screen shows changing', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.focus('#screen');
    const news = () => page.textContent('#engine-news');
    assert.equal(await news(), '');  // the start-up screen is not read out
    const steps = [
      [['ArrowLeft', 'ArrowLeft', '1'], '1 typed, row T now 100, row T, place 30.'],
      [['0'], 'row T, place 31.'],  // a 0 over a 0: the cursor's move alone shows
      [['ArrowUp', 'ArrowLeft', '1', '9', 'ArrowUp', '2'], '2 typed, row 2 now 2, row 2, place 31.'],
      [['F5'], 'RUN mode.'],
      [['F5'], 'T 121, turns 1.'],
      [['F7'], 'log on.'],
      [['F8'], 'bell off.'],
      [['F4'], 'SET mode, row T, place 31.'],
      [['F1'], 'turns 0, all rows cleared, row T, place 31.'],
    ];
    for (const [keys, said] of steps) {
      for (const key of keys)
        await h.keys(page, key);
      assert.equal(await news(), said, keys.join(' '));
    }
    await page.keyboard.press('F10');
    await page.waitForSelector('#screen[data-state="ended"]');
    assert.equal(await news(), 'The engine has quit.');
    await h.closepage(page);
  });

  await t.test('names, labels, the input line and the skip link', async () => {
    const page = await h.openpage(env.browser, env.base);
    assert.equal(await page.getByRole('application', { name: "The engine's screen" }).getAttribute('id'), 'screen');
    assert.equal(await page.getByRole('group', { name: 'Key pad' }).getAttribute('id'), 'pad');
    assert.equal(await page.getByLabel('Answer').getAttribute('id'), 'calc-input');
    assert.equal(await page.isVisible('label[for="calc-input"]'), true);
    const [border, field, behind] = await page.evaluate(() => [
      getComputedStyle(document.getElementById('calc-input')).borderTopColor,
      getComputedStyle(document.getElementById('calc-input')).backgroundColor,
      getComputedStyle(document.body).backgroundColor,
    ]);
    assert.ok(contrast(border, behind) >= 3, `border ${border} on ${behind}`);
    assert.ok(contrast(border, field) >= 3, `border ${border} on ${field}`);

    // The skip link comes first on the page, before the screen that has the
    // focus at start (and the example's button above it): Shift+Tab reaches
    // it, shown in view, and Enter on it puts the focus in the calculator's
    // line.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    const passed = [];
    for (let i = 0; i < 3 && passed[passed.length - 1] !== 'skip'; i++) {
      await page.keyboard.press('Shift+Tab');
      passed.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(passed, ['example', 'skip']);
    const box = await page.locator('#skip').boundingBox();
    assert.ok(box.y >= 0 && box.height > 0, JSON.stringify(box));
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'calc-input');
    assert.equal(await page.evaluate(() => location.hash), '');
    await h.closepage(page);
  });
});
