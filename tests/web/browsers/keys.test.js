// The keyboard and the turns in the browser named (node keys.test.js
// BROWSER): Y = X^2 keyed in and turned, the browser's own meaning of the
// engine's keys cancelled (no reload, no find bar, no help), the keys taken
// wherever the focus is but in a text field, the question before a quit
// of work, continuous running stopped by a key that does nothing else, F10
// and Esc among them, and the bell: its tone and
// its mark, and no mark where the browser asks for reduced motion.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { test, before, after } = require('node:test');
const { launch, site } = require('./drivers');

// Run in the page before its scripts: the tones the page makes, counted,
// and its audio context kept as window.audio.
function counttones() {
  window.tones = 0;
  const make = AudioContext.prototype.createOscillator;
  AudioContext.prototype.createOscillator = function () {
    window.tones++;
    return make.call(this);
  };
  window.AudioContext = class extends AudioContext {
    constructor(...args) {
      super(...args);
      window.audio = this;
    }
  };
}

// Firefox keeps its audio context suspended on a machine with no sound
// device: neither ALSA's nor a PulseAudio server.
const silent = () => browser.name === 'firefox' && !fs.existsSync('/dev/snd') && !process.env.PULSE_SERVER
  && !fs.existsSync(`/run/user/${process.getuid?.()}/pulse/native`);

// The bell's tones, once each has sounded (a bell rung while the audio
// context starts sounds once it has started); none where no sound can be
// made.
async function tones(t, page, bells) {
  if (silent()) {
    t.diagnostic('no sound device: the audio context stays suspended');
    assert.equal(await page.evaluate(() => window.audio.state), 'suspended');
    assert.equal(await page.evaluate(() => window.tones), 0);
    return;
  }
  await page.until((n) => window.tones >= n, bells, `${bells} tones`);
  assert.equal(await page.evaluate(() => window.tones), bells);
}

let browser, still, served;
before(async () => {
  browser = await launch();
  still = await launch({ reducedMotion: true });
  served = await site({ tones: counttones });
});
after(async () => {
  await browser.close();
  await still.close();
});

const row = (label, value) =>
  `║                ║${label}:│${value.padStart(31, '0')} ║                         ║`;
const trow = (value) =>
  `║                ║T:│${value.padStart(31, '0')} ╠╬════╦═╗                 ║`;

async function turns(page) {
  return Number(/Turns: (-?\d+)/.exec(await page.line(20))[1]);
}

// Y = X^2 at X = 10: T = 100, row 1 = 19, row 2 = 2.
async function keyinsquares(page) {
  await page.focus('#screen');
  await page.keys('ArrowLeft', 'ArrowLeft', '1', '0', '0', 'ArrowUp', 'ArrowLeft', '1', '9', 'ArrowUp', '2');
}

// Records, for each key but a modifier reaching the window, where it was
// pressed, the key with its modifiers, and whether it was cancelled.
function watchprevented(page) {
  return page.evaluate(() => {
    window.prevented = [];
    window.addEventListener('keydown', (e) => {
      if (e.key !== 'Shift' && e.key !== 'Control')
        window.prevented.push([e.target.id || e.target.tagName,
          (e.shiftKey ? 'Shift+' : '') + (e.ctrlKey ? 'Control+' : '') + e.key, e.defaultPrevented]);
    });
  });
}

// Continuous running: RUN mode, Shift+F5, and more than one turn made.
async function running(page) {
  await page.keys('F5');
  await page.press('Shift+F5');
  await page.until(() => /Turns: [2-9]/.test(document.getElementById('screen').textContent), null, 'two turns');
}

test('the keyboard', { concurrency: true }, async (t) => {
  await t.test('Y = X^2 from X = 10 turns to 121, 144, 169', async () => {
    const page = await browser.open(served.url);
    await keyinsquares(page);
    assert.deepEqual((await page.lines()).slice(12, 15), [row('2', '2'), row('1', '19'), trow('100')]);
    await page.keys('F5');  // SET mode to RUN mode, no turn
    assert.match(await page.line(23), /F4:SET +F5:RUN\* /);
    for (const [n, value] of [[1, '121'], [2, '144'], [3, '169']]) {
      await page.keys('F5');
      assert.equal(await page.line(14), trow(value));
      assert.equal(await turns(page), n);
    }
    assert.equal(await page.line(13), row('1', String(19 + 2 * 3)));
    await page.close();
  });

  await t.test("the browser's own meaning of the engine's keys is cancelled, the page not reloaded", async () => {
    const page = await browser.open(served.url);
    await watchprevented(page);
    await page.evaluate(() => { window.still = 'here'; });
    const taken = ['F1', 'F2', 'F3', 'F4', 'F6', 'F7', 'F8', 'F9', 'F5', 'Shift+F5', 'ArrowDown', '5', 'Enter',
      'Escape', 'F10'];
    const left = ['Tab', 'F12', 'Control+c'];
    // Tab moves the focus, which goes back each time; F10 quits, last, once
    // the engine has taken the keys before it: it has turned, so it asks.
    for (const key of [...left, ...taken]) {
      await page.focus('#screen');
      if (key === 'F10')
        await page.idle();
      await page.press(key);
    }
    await page.until(() => document.getElementById('quit-ask').open, null, 'the question');
    await page.click('#quit-go');
    await page.until(() => document.getElementById('screen').dataset.state === 'ended', null, 'the engine to quit');
    const prevented = await page.evaluate(() => window.prevented);
    assert.deepEqual(prevented.map(([where, key, cancelled]) => [where, key, cancelled]),
      [...left, ...taken].map((key) => ['screen', key, taken.includes(key)]));
    assert.equal(await page.evaluate(() => window.still), 'here');
    assert.equal(await page.evaluate(() => performance.getEntriesByType('navigation').length), 1);
    await page.close();
  });

  await t.test('F10 with work asks first: Escape keeps the engine, Quit quits and offers the work back', async () => {
    const page = await browser.open(served.url);
    await keyinsquares(page);
    const asked = () => page.until(() => document.getElementById('quit-ask').open
      && !!document.activeElement.closest('#quit-ask'), null, 'the question, the focus in it');
    await page.focus('#screen');
    await page.press('F10');
    await asked();
    await page.press('Escape');
    await page.until(() => !document.getElementById('quit-ask').open, null, 'the question gone');
    await page.keys('F5');  // the engine still there, the keyboard its own again
    assert.match(await page.line(23), /F5:RUN\* /);
    await page.press('F10');
    await asked();
    await page.click('#quit-go');
    await page.until(() => document.getElementById('screen').dataset.state === 'ended', null, 'the engine to quit');
    await page.until(() => !document.getElementById('resume-offer').hidden, null, 'the work offered back');
    await page.close();
  });

  await t.test('keys reach the engine wherever the focus is, but in a text field', async () => {
    const page = await browser.open(served.url);
    await watchprevented(page);
    await keyinsquares(page);
    await page.keys('F5', 'F5');  // RUN mode, a turn
    assert.equal(await page.line(14), trow('121'));
    await page.click('header p');  // the page's background
    assert.equal(await page.evaluate(() => document.activeElement.tagName), 'BODY');
    await page.keys('F5');
    assert.equal(await page.line(14), trow('144'));

    // The calculator's line keeps its keys, F5 included, which reloads nothing.
    await page.click('#calc-input');
    await page.keys('1', '2', 'F5', 'ArrowLeft', '3');
    assert.equal(await page.evaluate(() => document.getElementById('calc-input').value), '132');
    assert.equal(await page.line(14), trow('144'));

    // On a button Enter keeps its meaning: it empties the log (asked first);
    // a digit or an arrow there goes to the engine, here in SET mode.
    await page.focus('#log-empty');
    await page.answer(false, () => page.press('Enter'));
    await page.keys('F4', 'ArrowLeft', '7');
    assert.equal(await page.line(14), trow('174'));
    assert.equal(await turns(page), 2);

    const prevented = await page.evaluate(() => window.prevented);
    const at = (where) => prevented.filter(([w]) => w === where).map(([, k, p]) => `${k} ${p}`);
    assert.deepEqual(at('calc-input'), ['1 false', '2 false', 'F5 true', 'ArrowLeft false', '3 false']);
    assert.deepEqual(at('log-empty'), ['Enter false', 'F4 true', 'ArrowLeft true', '7 true']);
    assert.deepEqual(at('BODY'), ['F5 true']);
    assert.equal(await page.evaluate(() => performance.getEntriesByType('navigation').length), 1);
    await page.close();
  });

  // The key that stops a continuous run does nothing else: F10 does not
  // quit, Esc and a digit change no row. One F5 after it makes one turn,
  // so the run made none after the key.
  for (const key of ['F10', 'Escape', '7'])
    await t.test(`Shift+F5 turns until a key, ${key}, which does nothing else`, async () => {
      const page = await browser.open(served.url);
      await keyinsquares(page);
      await running(page);
      await page.keys(key);
      const stopped = await turns(page);
      assert.equal(await page.attr('#screen', 'data-state'), 'waiting');
      assert.equal(await page.line(14), trow(String((10 + stopped) ** 2)));
      await page.keys('F5');
      assert.equal(await turns(page), stopped + 1);
      assert.equal(await page.line(14), trow(String((10 + stopped + 1) ** 2)));
      await page.close();
    });

  await t.test("the bell: F1 in RUN mode sounds a tone and lights the screen's border", async (t) => {
    const page = await browser.open(served.at('tones'));
    await page.focus('#screen');
    await page.keys('F4', 'F1');
    assert.equal(await page.attr('#screen-room', 'data-bells'), '1');
    assert.equal(await page.attr('#screen-room', 'data-flashes'), '1');
    await page.until(() => !document.getElementById('screen-room').classList.contains('bell'), null, 'the mark to go');
    await page.keys('F1');
    assert.equal(await page.attr('#screen-room', 'data-bells'), '2');
    await tones(t, page, 2);
    assert.equal(await page.line(14), trow('0'));
    await page.close();
  });

  await t.test('the bell where reduced motion is asked for: a tone, no mark', async (t) => {
    const page = await still.open(served.at('tones'));
    assert.equal(await page.evaluate(() => matchMedia('(prefers-reduced-motion: reduce)').matches), true);
    await page.evaluate(() => {
      window.marked = false;
      const room = document.getElementById('screen-room');
      new MutationObserver(() => { window.marked ||= room.classList.contains('bell'); })
        .observe(room, { attributes: true, attributeFilter: ['class'] });
    });
    await page.focus('#screen');
    await page.keys('F4', 'F1', 'F1');
    assert.equal(await page.attr('#screen-room', 'data-bells'), '2');
    assert.equal(await page.attr('#screen-room', 'data-flashes'), null);
    assert.equal(await page.evaluate(() => window.marked), false);
    await tones(t, page, 2);
    await page.close();
  });
});
