// F10: the quit screen as on the other builds, then the button that starts
// a fresh engine; and a typed character with a command's code acting as
// that command, as on the PC. Where the engine holds work the page asks
// first, and the key waits for the answer; where it holds none, or the key
// only stops a continuous run, it asks nothing.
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
      // T = 3 is work: asked first, the engine still there till the answer.
      await page.waitForSelector('#quit-ask[open]');
      assert.equal(await page.getAttribute('#screen', 'data-state'), 'waiting');
      await page.click('#quit-go');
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

// The work on the screen, its menu line aside: the rows, the counter.
async function work(page) {
  return (await h.screenlines(page)).filter((line) => /^\s*([1-7T]:|Turns:)/.test(line.replace(/^\W+/, '')));
}

// Whether the question is open, and where the focus is.
function asked(page) {
  return page.evaluate(() => ({
    open: document.getElementById('quit-ask').open,
    focus: !!document.activeElement.closest('#quit-ask'),
  }));
}

test('the question before a quit', { concurrency: true }, async (t) => {
  await t.test('none for a fresh engine, nor for F10 stopping a continuous run', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.focus('#screen');
    // Keyed in and turning: F10 stops the run, as any key does, and no more.
    await h.keys(page, '1', 'F5');
    await page.keyboard.press('Shift+F5');
    await page.waitForFunction(() => /Turns: +[1-9]/.test(document.getElementById('screen').textContent));
    await h.keys(page, 'F10');
    assert.deepEqual(await asked(page), { open: false, focus: false });
    // Cleared, rows and counter (F1 in SET mode): no work, so F10 quits at
    // once, as on every build; were it asked, the engine would still wait.
    await h.keys(page, 'F4', 'F1');
    await page.keyboard.press('F10');
    await page.waitForSelector('#screen[data-state="ended"]');
    assert.deepEqual(await asked(page), { open: false, focus: false });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'engine-again', 'nothing offered back');
    await h.closepage(page);
  });

  await t.test('with work: Escape and Cancel keep the engine, Quit quits, Resume gives it back', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.focus('#screen');
    // Y = X^2 from X = 10, one turn: T = 121.
    await h.keys(page, 'ArrowLeft', 'ArrowLeft', '1', '0', '0', 'ArrowUp', 'ArrowLeft', '1', '9', 'ArrowUp', '2',
      'F5', 'F5');
    const before = await work(page);
    assert.ok(before.some((line) => /T:\D*0*121\b/.test(line)), before.join('\n'));

    // F10: asked, the focus in the question, which names the work; the
    // engine's keys wait meanwhile (an F5 makes no turn).
    await page.keyboard.press('F10');
    await page.waitForSelector('#quit-ask[open]');
    assert.deepEqual(await asked(page), { open: true, focus: true });
    assert.match(await page.textContent('#quit-what'), /T = 121 and 1 turn on its counter\..*Resume/);
    assert.deepEqual(await h.axe(page), []);
    await page.keyboard.press('F5');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.getElementById('quit-ask').open);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the focus back');
    await h.keys(page, 'F8');  // a key with an effect: the keys before it were all read
    await page.waitForFunction(() => /F8:BELL /.test(document.getElementById('screen').textContent));
    assert.deepEqual(await work(page), before, 'neither F5 nor Escape reached the engine');

    // The key pad's Quit and the menu line's asks too; Cancel keeps it.
    for (const tap of [() => page.click('#pad button[data-key="F10"]'), async () => {
      const lines = await h.screenlines(page);
      const y = lines.findIndex((line) => /QUIT/.test(line));
      const box = await page.locator('#screen').boundingBox();
      const cell = [box.width / lines[0].length, box.height / lines.length];
      await page.mouse.click(box.x + (lines[y].indexOf('QUIT') + 1.5) * cell[0], box.y + (y + 0.5) * cell[1]);
    }]) {
      await tap();
      await page.waitForSelector('#quit-ask[open]');
      await page.click('#quit-cancel');
      await page.waitForFunction(() => !document.getElementById('quit-ask').open);
      await h.keys(page, 'F5');
    }
    assert.match((await work(page)).join('\n'), /T:\D*0*169\b[^]*Turns: +3/, 'two turns more, no quit');

    // Quit: the engine ends, and the work comes back with Resume, after a
    // fresh engine was started.
    const kept = await work(page);
    await page.keyboard.press('F10');
    await page.click('#quit-ask[open] #quit-go');
    await page.waitForSelector('#screen[data-state="ended"]');
    await blank(page);
    // The focus on Resume, the offer the question spoke of, in view.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'resume');
    assert.equal(await page.evaluate(() => {
      const r = document.getElementById('resume-offer').getBoundingClientRect();
      return r.top >= 0 && r.bottom <= innerHeight;
    }), true, 'the offer in view');
    await page.click('#engine-again');
    await h.idle(page);
    await page.click('#resume-offer:not([hidden]) #resume');
    await page.waitForSelector('#calc-report[data-typed="1"]', { state: 'attached' });
    await h.idle(page);
    const back = await work(page);
    assert.deepEqual(back.slice(0, 8), kept.slice(0, 8), 'the rows as they were');
    await h.closepage(page);
  });

  await t.test('during a lesson: asked, and the page finishes typing the lesson before the quit', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.click('[data-lesson="cubes"]');
    await page.waitForFunction(() => /Turns: +[1-5]\b/.test(document.getElementById('screen').textContent));
    await page.focus('#screen');
    await page.keyboard.press('F10');
    await page.waitForSelector('#quit-ask[open]');
    assert.match(await page.textContent('#quit-what'), /still typing into it, which it finishes before it quits/);
    await page.click('#quit-go');
    await page.waitForSelector('#screen[data-state="ended"]');
    assert.match(await page.textContent('#resume-what'), /at X = 6, in RUN mode, after 6 turns/);
    await h.closepage(page);
  });
});
