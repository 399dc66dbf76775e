// The page's layout for a newcomer on any screen: no sideways scrolling on
// a phone from 320 px wide up, the screen and the key pad side by side on
// a phone held sideways, and no empty chart before the log's first line.
//
//   node tests/web/layout.test.js     (VANTOR_WEB: the build's web folder)

'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');

const env = h.enginetests();

function box(page, selector) {
  return page.locator(selector).evaluate((el) => {
    const b = el.getBoundingClientRect();
    return { left: b.left, right: b.right, top: b.top, bottom: b.bottom, width: b.width, height: b.height };
  });
}

test('layout', { concurrency: true }, async (t) => {
  for (const width of [320, 360, 390])
    await t.test(`${width} px wide: the document is as wide as the viewport`, async () => {
      const page = await h.openpage(env.browser, env.base, { viewport: { width, height: 740 }, touch: true });
      const widths = await page.evaluate(() => ({
        document: document.documentElement.scrollWidth,
        body: document.body.scrollWidth,
        viewport: window.innerWidth,
        // Whatever sticks out on the right, for the message.
        out: [...document.querySelectorAll('body *')].filter((el) =>
          el.getBoundingClientRect().right > window.innerWidth + 0.5
          && !el.closest('.log-rows, .unseen')).map((el) => el.tagName + '#' + el.id + '.' + el.className),
      }));
      assert.deepEqual(widths.out, []);
      assert.equal(widths.document, width);
      assert.equal(widths.body, width);
      await h.closepage(page);
    });

  await t.test('a phone held sideways: the screen and the pad side by side, both in view', async () => {
    const viewport = { width: 844, height: 390 };
    const page = await h.openpage(env.browser, env.base, { viewport, touch: true });
    const screen = await box(page, '#screen');
    const pad = await box(page, '#pad');
    assert.ok(pad.left >= screen.right, `the pad (${pad.left}) beside the screen (${screen.right})`);
    assert.ok(pad.top < screen.bottom && screen.top < pad.bottom, 'the pad and the screen share their lines');
    assert.ok(screen.width > viewport.width / 2, `the screen takes most of the width (${screen.width})`);
    assert.ok(pad.right <= viewport.width, 'the pad is within the width');
    assert.ok(screen.height <= viewport.height, 'the whole screen fits the height');
    const small = await page.$$eval('#pad button', (buttons) => buttons.filter((b) => b.checkVisibility()).map((b) => b.getBoundingClientRect())
      .filter((b) => b.width < 44 || b.height < 44).length);
    assert.equal(small, 0, 'every button of the pad is a target of 44 by 44 pixels');
    await h.closepage(page);
  });

  await t.test('the chart takes no room before the first line, and its own once one is there', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.waitForSelector('#log-chart canvas', { state: 'attached' });
    assert.equal((await box(page, '#log-chart')).height, 0);
    await h.keys(page, 'F7');
    await page.waitForSelector('#log-table tbody tr');
    await page.waitForFunction(() => document.getElementById('log-chart').getBoundingClientRect().height >= 200);
    const chart = await box(page, '#log-chart');
    const table = await box(page, '#log-table');
    assert.ok(chart.width >= table.width, 'the chart is drawn to its full width');
    await h.closepage(page);
  });
});
