// The physical keyboard: Y = X^2 keyed in and tabulated, the browser's own
// meaning of the engine's keys cancelled, the keys taken wherever the focus
// is but in a text field, continuous running stopped by a key that then
// does nothing else, every key that comes while the engine waits taken and
// those that come while it turns held to 15, and the bell.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');

const env = h.enginetests();

// A row of the PC layout with the value given as its last digits.
const row = (label, value) =>
  `║                ║${label}:│${value.padStart(31, '0')} ║                         ║`;
const trow = (value) =>
  `║                ║T:│${value.padStart(31, '0')} ╠╬════╦═╗                 ║`;
const turnsline = (n) => `║                               Turns: ${n}`.padEnd(79) + '║';

async function turns(page) {
  return Number(/Turns: (-?\d+)/.exec(await h.screenline(page, 20))[1]);
}

// Y = X^2 at X = 10: T = 100, row 1 = 19, row 2 = 2, the cursor starting at
// the units of T.
async function keyinsquares(page) {
  await page.focus('#screen');
  await h.keys(page, 'ArrowLeft', 'ArrowLeft', '1', '0', '0', 'ArrowUp', 'ArrowLeft', '1', '9',
    'ArrowUp', '2');
}

// Records, for each key reaching the window, where it was pressed and
// whether it was cancelled.
function watchprevented(page) {
  return page.evaluate(() => {
    window.prevented = [];
    window.addEventListener('keydown', (e) =>
      window.prevented.push([e.target.id || e.target.tagName, e.key, e.defaultPrevented]));
  });
}

// Keys given in one task of the page, faster than the engine takes them, as
// a held key's repeat or a quick typist gives them. Returns the turns that
// the engine had made as they came: the count shown, and one more for a
// turn under way (its marker stands beside a row).
function burst(page, keys) {
  return page.evaluate((keys) => {
    const lines = [...document.getElementById('screen').children];
    const shown = Number(/Turns: (\d+)/.exec(lines[20].textContent)[1]);
    const busy = lines.slice(8, 15).some((line) => line.textContent[52] === '_');
    for (const key of keys)
      document.activeElement.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
    return shown + (busy ? 1 : 0);
  }, keys);
}

const repeat = (key, n) => Array(n).fill(key);

test('the keyboard', { concurrency: true }, async (t) => {
  await t.test('Y = X^2 from X = 10 turns to 121, 144, 169', async () => {
    const page = await h.openpage(env.browser, env.base);
    await keyinsquares(page);
    const lines = await h.screenlines(page);
    assert.deepEqual(lines.slice(12, 15), [row('2', '2'), row('1', '19'), trow('100')]);
    await h.keys(page, 'F5');  // SET mode to RUN mode, no turn
    assert.match(await h.screenline(page, 23), /F4:SET +F5:RUN\* /);
    for (const [n, t] of [[1, '121'], [2, '144'], [3, '169']]) {
      await h.keys(page, 'F5');
      assert.equal(await h.screenline(page, 14), trow(t));
      assert.equal(await h.screenline(page, 20), turnsline(n));
    }
    assert.equal(await h.screenline(page, 13), row('1', String(19 + 2 * 3)));
    await h.closepage(page);
  });

  await t.test("the browser's own meaning of the engine's keys is cancelled", async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.focus('#screen');
    await page.evaluate(() => {
      window.prevented = {};
      window.addEventListener('keydown', (e) => {
        window.prevented[(e.shiftKey ? 'Shift+' : '') + (e.ctrlKey ? 'Control+' : '') + e.key] =
          e.defaultPrevented;
      });
    });
    const taken = ['F1', 'F3', 'F5', 'F7', 'F10', 'Shift+F5', 'ArrowDown', '5', 'Enter', 'Escape'];
    const left = ['Tab', 'F12', 'Control+c'];
    // F10 quits, or asks first; it goes last. Tab moves the focus, which goes
    // back each time.
    for (const key of [...left, ...taken.filter((k) => k !== 'F10'), 'F10']) {
      await page.focus('#screen');
      await page.keyboard.press(key);
    }
    const prevented = await page.evaluate(() => window.prevented);
    for (const key of taken)
      assert.equal(prevented[key], true, key);
    for (const key of left)
      assert.equal(prevented[key], false, key);
    await h.closepage(page);
  });

  await t.test('keys reach the engine wherever the focus is, but in a text field', async () => {
    const page = await h.openpage(env.browser, env.base);
    await watchprevented(page);
    await keyinsquares(page);
    await h.keys(page, 'F5');  // RUN mode
    await Promise.all([page.waitForEvent('download'), page.click('#log-download')]);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'log-download');
    await h.keys(page, 'F5');
    assert.equal(await h.screenline(page, 14), trow('121'));
    await page.click('header p');  // the page's background
    assert.equal(await page.evaluate(() => document.activeElement.tagName), 'BODY');
    await h.keys(page, 'F5');
    assert.equal(await h.screenline(page, 14), trow('144'));

    // The calculator's line keeps its keys, F5 included, which reloads nothing.
    await page.click('#calc-input');
    await h.keys(page, '1', '2', 'F5', 'ArrowLeft', '3');
    assert.equal(await page.inputValue('#calc-input'), '132');
    assert.equal(await h.screenline(page, 14), trow('144'));
    assert.equal(await turns(page), 2);

    // On a button Enter keeps its meaning: it empties the log (asked first);
    // a digit or an arrow there goes to the engine, here in SET mode.
    await page.focus('#log-empty');
    const asked = page.waitForEvent('dialog').then((dialog) => dialog.dismiss());
    await page.keyboard.press('Enter');
    await asked;
    await h.keys(page, 'F4', 'ArrowLeft', '7');
    assert.equal(await h.screenline(page, 14), trow('174'));

    const prevented = await page.evaluate(() => window.prevented);
    const was = (where, key) => prevented.filter(([w, k]) => w === where && (!key || k === key))
      .map(([, k, p]) => `${k} ${p}`);
    assert.deepEqual(prevented.filter(([, k]) => k === 'F5').map(([, , p]) => p), [true, true, true, true]);
    assert.deepEqual(was('calc-input'), ['1 false', '2 false', 'F5 true', 'ArrowLeft false', '3 false']);
    assert.deepEqual(was('log-empty'), ['Enter false', 'F4 true', 'ArrowLeft true', '7 true']);
    assert.equal(await page.evaluate(() => performance.getEntriesByType('navigation').length), 1);
    await h.closepage(page);
  });

  // Keys pressed before the engine's WebAssembly is up (here held back a
  // moment) wait for it and act once it has started, in order.
  await t.test('keys pressed while the engine is still loading act once it has started', async () => {
    const init = {
      content: `(() => {
        const instantiate = WebAssembly.instantiate;
        WebAssembly.instantiate = (...args) =>
          new Promise((done) => { setTimeout(done, 1500); }).then(() => instantiate.apply(WebAssembly, args));
      })()`,
    };
    const page = await h.browsepage(env.browser, env.base, { init });
    assert.notEqual(await page.getAttribute('#screen', 'data-state'), 'waiting', 'the engine was up already');
    for (const key of ['7', 'ArrowLeft', '4'])
      await page.keyboard.press(key);
    await h.idle(page);
    assert.equal(await h.screenline(page, 14), trow('47'));
    await h.closepage(page);
  });

  // Keys that come while the engine waits for one are all taken, however
  // many come together: 25 Lefts and 20 digits in SET mode, given in one
  // task, leave the screen and the cursor as the same keys one at a time.
  await t.test('type-ahead: a burst of 45 keys while the engine waits is all taken', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.focus('#screen');
    const keys = [...repeat('ArrowLeft', 25), ...'73920481655037291846'];
    for (const key of keys)
      await h.keys(page, key);
    const spaced = await h.readscreen(page);
    await h.keys(page, 'F1');
    assert.notDeepEqual(await h.readscreen(page), spaced, 'F1 cleared nothing');
    await burst(page, keys);
    await h.idle(page);
    assert.deepEqual(await h.readscreen(page), spaced);
    await h.closepage(page);
  });

  // Keys that come while the engine turns wait as in a PC's keyboard
  // buffer, at most 15 of them; a key beyond that is dropped. The first of
  // them stops a continuous run, and does nothing else.
  await t.test('type-ahead: of 40 F5 during a continuous run 15 wait, the F10 after them is dropped', async () => {
    const page = await h.openpage(env.browser, env.base);
    await keyinsquares(page);
    await h.keys(page, 'F5');
    await page.keyboard.press('Shift+F5');
    await page.waitForFunction(() => /Turns: [1-9]/.test(document.getElementById('screen').innerText));
    const from = await burst(page, [...repeat('F5', 40), 'F10']);
    await h.idle(page);
    const n = await turns(page);
    assert.equal(n - from, 14);
    assert.equal(await h.screenline(page, 14), trow(String((10 + n) ** 2)));
    // F4, read after any key still kept: a kept F10 would have quit first.
    await h.keys(page, 'F4');
    assert.match(await h.screenline(page, 23), /F4:SET\*/, 'the F10 was dropped');
    assert.equal(await turns(page), n);
    await page.keyboard.press('F10');
    await page.click('#quit-ask[open] #quit-go');  // asked, the rows being work
    await page.waitForSelector('#screen[data-state="ended"]');
    await h.closepage(page);
  });

  // A single turn's steps are shown at the pace after the engine has made
  // them: keys that come while they show are still keys that came while
  // it turned, at most 15, each F5 of them a turn of its own once the
  // turn before is shown.
  await t.test('type-ahead: of 40 F5 during one turn 15 wait, the F4 after them is dropped', async () => {
    const page = await h.openpage(env.browser, env.base);
    await keyinsquares(page);
    await h.keys(page, 'F5');
    await page.selectOption('#pace', 'quick');
    await page.focus('#screen');
    await page.keyboard.press('F5');
    await page.waitForFunction(() => [...document.getElementById('screen').children].slice(8, 15)
      .some((line) => line.textContent[52] === '_'));
    const from = await burst(page, [...repeat('F5', 40), 'F4']);
    await h.idle(page);
    const n = await turns(page);
    assert.equal(from, 1, 'the burst came during the first turn');
    assert.equal(n - from, 15);
    assert.equal(await h.screenline(page, 14), trow(String((10 + n) ** 2)));
    assert.match(await h.screenline(page, 23), /F5:RUN\*/, 'the F4 was dropped');
    await h.closepage(page);
  });

  await t.test('Shift+F5 turns until a key, which does nothing else', async () => {
    const page = await h.openpage(env.browser, env.base);
    await keyinsquares(page);
    await h.keys(page, 'F5');  // RUN mode
    await page.keyboard.press('Shift+F5');
    await page.waitForFunction(() => /Turns: [2-9]/.test(document.getElementById('screen').innerText));
    await h.keys(page, 'F10');  // stops the run; were it taken as F10, the engine would quit
    const stopped = await turns(page);
    assert.ok(stopped >= 2);
    assert.equal(await h.screenline(page, 14), trow(String((10 + stopped) ** 2)));
    // One F5 after it turns once: the run is over.
    await h.keys(page, 'F5');
    assert.equal(await turns(page), stopped + 1);
    assert.equal(await h.screenline(page, 14), trow(String((11 + stopped) ** 2)));
    await h.closepage(page);
  });

  await t.test("the bell: F1 in RUN mode lights the screen's border and sounds a tone", async () => {
    const page = await h.openpage(env.browser, env.base, {
      init: () => {
        window.tones = 0;
        const make = AudioContext.prototype.createOscillator;
        AudioContext.prototype.createOscillator = function () {
          window.tones++;
          return make.call(this);
        };
      },
    });
    await page.focus('#screen');
    await h.keys(page, 'F4', 'F1');
    assert.equal(await page.getAttribute('#screen-room', 'data-bells'), '1');
    assert.equal(await page.getAttribute('#screen-room', 'data-flashes'), '1');
    await page.waitForSelector('#screen-room:not(.bell)');
    await h.keys(page, 'F1');
    assert.equal(await page.getAttribute('#screen-room', 'data-bells'), '2');
    assert.equal(await page.evaluate(() => window.tones), 2);
    assert.equal(await h.screenline(page, 14), trow('0'));
    await h.closepage(page);
  });
});
