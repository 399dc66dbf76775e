// What a newcomer trips over: the help's summary by Enter and Space, the
// link of the answers copied rather than followed, the log's messages once
// another tab lets it go, full screen on a phone with its pad and a way out,
// what a screen reader hears in SET mode, and the focus after a carry.
//
//   node tests/web/newcomer.test.js     (VANTOR_WEB: the build's web folder)

'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');

const env = h.enginetests();

const message = async (page) => (await h.screenlines(page)).find((line) => /Could not/.test(line)) || '';

test('newcomers', { concurrency: true }, async (t) => {
  await t.test('the help and the method fold and open by Enter and Space; the engine takes no key of it', async () => {
    const page = await h.openpage(env.browser, env.base);
    const screen = await h.screenlines(page);
    for (const id of ['help', 'method']) {
      await page.focus(`#${id} summary`);
      await page.keyboard.press('Enter');
      await page.waitForFunction((which) => !document.getElementById(which).open, id);
      await page.keyboard.press(' ');
      await page.waitForFunction((which) => document.getElementById(which).open, id);
    }
    await h.idle(page);
    assert.deepEqual(await h.screenlines(page), screen, 'the engine untouched');
    await h.closepage(page);
  });

  await t.test('"Copy link" puts the answers\' link on the clipboard and re-runs nothing', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.fill('#calc-input', '2 41 1 1 71');
    await page.press('#calc-input', 'Enter');
    await page.waitForSelector('#calc-carry:not([disabled])');
    await page.click('#calc-carry');
    await page.waitForSelector('#calc-report[data-typed="1"]', { state: 'attached' });
    await h.idle(page);
    const transcript = await page.textContent('#calc-output');
    const screen = await h.screenlines(page);
    await page.click('#calc-copy');
    await page.waitForFunction(() => /^Link copied: /.test(document.getElementById('calc-copied').textContent));
    const link = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(link, `${env.base}#answers=2,41,1,1,71`);
    assert.equal(await page.textContent('#calc-copied'), `Link copied: ${link}`);
    assert.equal(await page.evaluate(() => location.hash), '', 'the page\'s address as it was');
    assert.equal(await page.textContent('#calc-output'), transcript, 'the calculator not run again');
    assert.deepEqual(await h.screenlines(page), screen, 'T still 71\'s');
    assert.equal(await page.getAttribute('#calc-report', 'data-typed'), '1');
    // Followed, the link runs the calculator and keys its report in.
    const again = await h.openpage(env.browser, link);
    await again.waitForSelector('#calc-report[data-typed="1"]', { state: 'attached' });
    await h.idle(again);
    assert.match((await h.screenlines(again)).join('\n'), /T:.0{26}05153/);  // Y(71) = 5153
    await h.closepage(again);
    await h.closepage(page);
  });

  await t.test('once the other tab lets the log go, the note says so; once this tab holds it, no message stands', async () => {
    const a = await h.openpage(env.browser, env.base);
    const b = await h.openpage(env.browser, env.base, { beside: a });
    const before = await h.screenlines(b);
    await a.focus('#screen');
    await h.keys(a, 'F7');
    await b.focus('#screen');
    await h.keys(b, 'F7');
    assert.match(await message(b), /Could not open file ENGINE\.LOG!/);
    assert.match(await b.textContent('#log-state'), /being written in another tab/);
    await h.keys(a, 'F7');  // a closes its log
    await b.waitForFunction(() => /free now/.test(document.getElementById('log-state').textContent));
    assert.equal(await b.textContent('#log-state'),
      'ENGINE.LOG is free now: the other tab has closed it, and F7 logs here.');
    await h.keys(b, 'F7');
    assert.match(await h.screenline(b, 23), /F7:LOG\* /);
    assert.equal(await b.textContent('#log-state'), '');
    assert.equal(await message(b), '', 'the refusal gone from the screen');
    assert.deepEqual((await h.screenlines(b)).filter((_, y) => y !== 23), before.filter((_, y) => y !== 23),
      'the screen as before the refusal, but for the menu line');
    await h.closepage(b);
    await h.closepage(a);
  });

  await t.test('full screen on a phone: the pad beneath the screen, and a button that leaves it', async () => {
    const page = await h.openpage(env.browser, env.base, { viewport: h.PHONE, touch: true });
    assert.equal(await page.isVisible('#engine-exit'), false, 'no exit button out of full screen');
    await page.tap('#engine-fullscreen');
    await page.waitForFunction(() => document.fullscreenElement?.id === 'engine');
    const [screen, pad, exit] = await Promise.all(['#screen', '#pad', '#engine-exit'].map((s) => page.locator(s).boundingBox()));
    const view = await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
    assert.ok(pad.y >= screen.y + screen.height, 'the pad beneath the screen');
    assert.ok(pad.y + pad.height <= view.height && exit.y + exit.height <= view.height, 'the pad and the button in view');
    assert.equal(await page.isVisible('#help'), false, 'the rest of the engine\'s section not shown');
    await page.tap('#pad button[data-key="F5"]');
    await h.idle(page);
    assert.match((await h.screenlines(page)).join('\n'), /RUN\*/, 'the pad works in full screen');
    await page.tap('#engine-exit');
    await page.waitForFunction(() => !document.fullscreenElement);
    assert.equal(await page.isVisible('#engine-exit'), false);
    await h.closepage(page);
  });

  await t.test('the live region in SET mode: the cursor\'s place, the digit typed, the row cleared or negated', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.focus('#screen');
    const steps = [
      [['ArrowLeft', 'ArrowLeft'], 'row T, place 29.'],
      [['ArrowUp', 'ArrowUp'], 'row 2, place 29.'],
      [['5'], '5 typed, row 2 now 500, row 2, place 30.'],
      [['F3'], 'row 2 negated, now -500, row 2, place 30.'],
      [['F2'], 'row 2 cleared, row 2, place 30.'],
    ];
    for (const [keys, said] of steps) {
      for (const key of keys)
        await h.keys(page, key);
      assert.equal(await page.textContent('#engine-news'), said, keys.join(' '));
    }
    await h.keys(page, '7');
    // The screen's description: rows and values, no box drawing.
    const described = await page.evaluate(() => {
      const screen = document.getElementById('screen');
      return screen.getAttribute('aria-describedby').split(' ').map((id) => document.getElementById(id).textContent).join(' ');
    });
    assert.match(described, /^SET mode\. row 7 0, row 6 0, row 5 0, row 4 0, row 3 0, row 2 70, row 1 0, row T 0\. turns 0\. log off\. bell on\. cursor at row 2, place 31\./);
    assert.doesNotMatch(described, /[═║╔│]/);
    await h.closepage(page);
  });

  await t.test('after "Key into the engine" the focus is on the screen', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.fill('#calc-input', '2 0 0 1 3');
    await page.press('#calc-input', 'Enter');
    await page.waitForSelector('#calc-carry:not([disabled])');
    await page.click('#calc-carry');
    await page.waitForSelector('#calc-report[data-typed="1"]', { state: 'attached' });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    await page.keyboard.press('F5');
    await h.idle(page);
    assert.match((await h.screenlines(page)).join('\n'), /T:.0{29}16/, 'the next key turns the engine: 4 squared');
    await h.closepage(page);
  });
});
