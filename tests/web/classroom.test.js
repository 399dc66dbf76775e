// The page on a projector: the class view with the engine, the difference
// table and the lesson's text in the window after every lesson starts, at
// 1920x1080 and 1280x800, stacked on a phone, and its type sizes; the light
// theme under either preference of the system; the step pace, one
// addition a press; the row being added marked at the paces whose steps
// are seen, on the marker's row, and the bell's mark lit half a second; Start from values; the live region's messages counted
// over a carry and over 200 quick turns; and a copied link opened afresh.
//
//   node tests/web/classroom.test.js     (VANTOR_WEB: the build's web folder)

'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const h = require('./harness');

const env = h.enginetests();

const LESSONS = ['squares', 'cubes', 'euler', 'negative', 'bell', 'seventh', 'logs', 'sines'];

// The elements that do not lie whole in the window (to a pixel, as a
// scroll to an element may leave it a fraction of one past the edge).
function inview(page, selectors) {
  return page.evaluate((list) => list.filter((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return !(r.width > 0 && r.height > 0 && r.top >= -1 && r.left >= -1 && r.bottom <= innerHeight + 1 && r.right <= innerWidth + 1);
  }), selectors);
}

const px = (page, selector) => page.$eval(selector, (el) => parseFloat(getComputedStyle(el).fontSize));

test('the class view: engine, difference table and lesson in the window', { concurrency: 2 }, async (t) => {
  for (const viewport of [{ width: 1920, height: 1080 }, { width: 1280, height: 800 }])
    await t.test(`${viewport.width}x${viewport.height}, every lesson`, async () => {
      const page = await h.openpage(env.browser, env.base, { viewport });
      await page.selectOption('#pace', 'none');
      await page.selectOption('#view', 'class');
      await page.reload();
      await h.idle(page);
      assert.equal(await page.$eval('#view', (el) => el.value), 'class', 'the view remembered');
      let typed = 0;
      for (const id of LESSONS) {
        // A table at no pause may start and end between two polls: its
        // start is seen by the attribute's change.
        await page.evaluate(() => {
          window.tabling = false;
          new MutationObserver(() => { window.tabling = true; })
            .observe(document.getElementById('fn'), { attributes: true, attributeFilter: ['data-state'] });
        });
        await page.click(`[data-lesson="${id}"]`);
        if (id === 'logs' || id === 'sines') {
          await page.waitForFunction(() => window.tabling && !document.getElementById('fn').dataset.state);
        } else {
          await page.waitForSelector(`#calc-report[data-typed="${++typed}"]`, { state: 'attached' });
        }
        await h.idle(page);
        assert.deepEqual(await inview(page, ['#screen', '#method .method-rows', '#lesson-note']), [], `after ${id}`);
        // The table's newest line in view in its box, once it is drawn
        // (at the next frame).
        assert.ok(await page.waitForFunction(() => {
          const box = document.querySelector('#method .method-rows').getBoundingClientRect();
          const last = document.querySelector('#method-table tbody tr.latest')?.getBoundingClientRect();
          return last && last.top >= box.top - 1 && last.bottom <= box.bottom + 1;
        }, null, { timeout: 10000 }).then(() => true, () => false), `the newest line in view after ${id}`);
        // The logarithms' 17 decimals make a wide table: its sums wrap within
        // their columns, so that T's 1st difference shows whole beside it
        // without scrolling the box.
        if (id === 'logs' && viewport.width === 1920)
          assert.deepEqual(await page.evaluate(() => {
            const box = document.querySelector('#method .method-rows').getBoundingClientRect();
            return [...document.querySelectorAll('#method-table tbody tr.latest td')]
              .filter((td) => td.getBoundingClientRect().right <= box.right + 1).map((td) => td.dataset.row);
          }).then((rows) => rows.slice(0, 2)), ['0', '1'], 'T and d1 in the box');
      }
      if (viewport.width === 1920) {
        // At least the engine's digits' size in the page's view (23 px).
        for (const selector of ['#method-table td .value', '#method-table td .sum', '#log-table td'])
          assert.ok(await px(page, selector) >= 23, `${selector}: ${await px(page, selector)} px`);
      }
      assert.deepEqual(await h.axe(page), []);
      await h.closepage(page);
    });

  await t.test('on a phone: stacked, the engine first', async () => {
    const page = await h.openpage(env.browser, env.base, { viewport: h.PHONE, touch: true });
    await page.selectOption('#view', 'class');
    await page.click('[data-lesson="squares"]');
    await page.waitForSelector('#calc-report[data-typed="1"]', { state: 'attached' });
    const tops = await page.evaluate(() => ['#screen', '#method', '#lesson-note']
      .map((s) => document.querySelector(s).getBoundingClientRect().top));
    assert.ok(tops[0] < tops[1] && tops[1] < tops[2], JSON.stringify(tops));
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth), true, 'no sideways scrolling');
    await h.closepage(page);
  });
});

// Where a lesson leaves the screen, the difference table's box (as high as
// it grows) and its newest line, and how much of them the window holds.
function lessonview(page) {
  return page.evaluate(() => {
    const box = (el) => el.getBoundingClientRect();
    const rowsbox = document.querySelector('#method .method-rows');
    const screen = box(document.getElementById('screen-room'));
    const rows = box(rowsbox);
    // The newest line, or where the box that follows it ends, where the
    // table, out of the window, draws none.
    const latest = document.querySelector('#method-table tbody tr.latest');
    const newest = latest ? box(latest) : { top: rows.bottom, bottom: rows.bottom, height: 0 };
    const grown = Math.max(rows.bottom, rows.top + (parseFloat(getComputedStyle(rowsbox).maxHeight) || 0));
    const whole = (r) => r.height > 0 && r.top >= -1 && r.bottom <= innerHeight + 1;
    return {
      screen: whole(screen), rows: whole(rows), newest: whole(newest),
      bothfit: Math.max(screen.bottom, grown) - Math.min(screen.top, rows.top) <= innerHeight,
      newestfits: Math.max(screen.bottom, newest.bottom) - Math.min(screen.top, newest.top) <= innerHeight,
    };
  });
}

// In either view a lesson brings the engine and the table into view: both
// where the window holds them, else the screen and the table's newest
// line, else the screen. The windows where both must fit say so: the class
// view's on a desktop and on a phone held upright, the page's on a screen
// stood upright. The method's panel, folded, opens. On a phone the wide
// table of logarithms scrolls in its own box, never the page sideways.
test('a lesson brings the engine and the difference table into view, in either view', { concurrency: 2 }, async (t) => {
  const sideways = { width: 667, height: 375 };
  const cases = [
    [{ width: 1920, height: 1080 }, 'class', true, 'cubes'], [{ width: 1280, height: 800 }, 'class', true, 'cubes'],
    [h.PHONE, 'class', true, 'cubes'], [sideways, 'class', false, 'logs'],
    [{ width: 1080, height: 1920 }, 'page', true, 'cubes'], [{ width: 1920, height: 1080 }, 'page', false, 'cubes'],
    [{ width: 1280, height: 800 }, 'page', false, 'cubes'], [h.PHONE, 'page', false, 'logs'],
    [sideways, 'page', false, 'cubes'],
  ];
  for (const [viewport, view, fits, lesson] of cases)
    await t.test(`${viewport.width}x${viewport.height}, the ${view} view, ${lesson}`, async () => {
      const touch = viewport.width < 1000;
      const page = await h.openpage(env.browser, env.base, { viewport, touch });
      await page.selectOption('#pace', 'none');
      await page.selectOption('#view', view);
      await page.click('#method summary');  // folded
      await page.click(`[data-lesson="${lesson}"]`);
      if (lesson === 'logs')
        await h.tabulated(page, 12);
      else
        await page.waitForSelector('#calc-report[data-typed="1"]', { state: 'attached' });
      await h.idle(page);
      assert.equal(await page.$eval('#method', (el) => el.open), true, 'the method opened');
      if (touch)  // the page no wider than the phone (a wider one widens innerWidth too, zoomed out)
        assert.deepEqual(await page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]),
          [viewport.width, viewport.width], 'no sideways scrolling');
      const seen = await lessonview(page);
      if (fits)
        assert.equal(seen.bothfit, true, 'the window holds both');
      assert.equal(seen.screen, true, `the screen whole in view: ${JSON.stringify(seen)}`);
      if (seen.bothfit)
        assert.equal(seen.rows, true, `the table whole in view: ${JSON.stringify(seen)}`);
      else if (seen.newestfits)
        assert.equal(seen.newest, true, `the newest line in view: ${JSON.stringify(seen)}`);
      await h.closepage(page);
    });
});

test('the light theme follows the system, and the switch overrides it', { concurrency: true }, async (t) => {
  const background = (page) => page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  const screenground = (page) => page.$eval('#screen > div', (el) => getComputedStyle(el).backgroundColor);
  for (const scheme of ['light', 'dark'])
    await t.test(`the system prefers ${scheme}`, async () => {
      const page = await h.openpage(env.browser, env.base, { colorScheme: scheme });
      const dark = 'rgb(27, 29, 34)', light = 'rgb(251, 251, 248)';
      assert.equal(await page.$eval('#theme', (el) => el.value), 'system');
      assert.equal(await background(page), scheme === 'light' ? light : dark);
      const ground = await screenground(page);
      for (const [choice, want] of [['light', light], ['dark', dark]]) {
        await page.selectOption('#theme', choice);
        assert.equal(await background(page), want, choice);
        assert.equal(await screenground(page), ground, 'the engine\'s screen keeps its colours');
        assert.deepEqual(await h.axe(page), [], `axe in the ${choice} theme`);
      }
      await page.reload();
      await h.idle(page);
      assert.equal(await background(page), dark, 'the choice remembered');
      await h.closepage(page);
    });
});

// In the page: the mark of the row being added as it shows now: the lines
// its canvas lights, whether it lies over the whole screen, and the line
// of the screen's own marker (-1 where there is none).
function markshown() {
  const screen = document.getElementById('screen');
  const mark = /** @type {HTMLCanvasElement} */ (document.getElementById('screen-mark'));
  const data = mark.getContext('2d').getImageData(0, 0, 1, mark.height).data;
  const lit = [];
  for (let y = 0; y < mark.height; y++)
    if (data[4 * y + 3] > 0)
      lit.push(y);
  const [a, b] = [mark, screen].map((el) => el.getBoundingClientRect());
  const covers = ['left', 'top', 'width', 'height'].every((side) => Math.abs(a[side] - b[side]) < 1)
    && mark.height === screen.children.length;
  const marker = [...screen.children].findIndex((line) => /\d{31}_/.test(line.textContent));
  return { lit, covers, marker, line: mark.dataset.line === undefined ? -1 : Number(mark.dataset.line) };
}

test('the row being added marked at the paces whose steps are seen, on the marker\'s row and moving with it', { concurrency: 2 }, async (t) => {
  for (const [pace, motion, follows] of [['built', 'no-preference', true], ['slow', 'reduce', true],
    ['built', 'reduce', false], ['quick', 'no-preference', false]])
    await t.test(`${pace}, ${motion === 'reduce' ? 'reduced motion' : 'motion allowed'}`, async () => {
      const page = await h.openpage(env.browser, env.base, { reducedMotion: motion });
      await h.keys(page, '1', 'ArrowUp', '1', 'F5');
      await page.selectOption('#pace', pace);
      await page.focus('#screen');
      // Each change of the screen or of the mark, recorded as it stands
      // once the page's task that made it is done.
      await page.evaluate(`window.markshown = ${markshown}`);
      await page.evaluate(() => {
        window.marks = [];
        const record = () => window.marks.push(window.markshown());
        for (const el of [document.getElementById('screen'), document.getElementById('screen-mark')])
          new MutationObserver(record).observe(el, { subtree: true, characterData: true, childList: true, attributes: true });
      });
      await page.keyboard.press('F5');
      await h.idle(page);
      const marks = await page.evaluate(() => window.marks);
      const during = marks.filter((m) => m.marker >= 0);
      const rows = [...new Set(during.map((m) => m.marker))];
      assert.equal(rows.length, 7, `the marker seen beside each row that adds: ${JSON.stringify(rows)}`);
      assert.deepEqual(rows, [...rows].sort((a, b) => a - b), 'from row 6 down to T');
      for (const m of during)
        assert.deepEqual(follows ? [m.line, m.lit, m.covers] : [m.line, m.lit], follows ? [m.marker, [m.marker], true] : [-1, []],
          `the mark with the marker on line ${m.marker}`);
      assert.deepEqual((await page.evaluate(markshown)).lit, [], 'no mark once the engine waits');
      assert.match((await h.screenlines(page)).join('\n'), /Turns: 1 /);
      await h.closepage(page);
    });
});

test('the step pace: N presses of Step, N additions; rows that add 0 passed over where asked', async () => {
  const page = await h.openpage(env.browser, env.base);
  // Row k holds k + 1: every addition changes its row.
  const keys = [];
  for (let k = 0; k < 8; k++)
    keys.push(...(k ? ['ArrowUp'] : []), String(k + 1));
  await h.keys(page, ...keys, 'F5');
  await page.selectOption('#pace', 'step');
  assert.equal(await page.isVisible('#step'), true);
  await page.focus('#screen');
  await page.keyboard.press('F5');
  const labels = '7654321T';
  const old = [8n, 7n, 6n, 5n, 4n, 3n, 2n, 1n];
  const now = old.slice();
  for (let k = 1; k < 8; k++)
    now[k] += now[k - 1];
  for (let n = 1; n <= 7; n++) {
    // Waiting at the pause beside row n's addition: n - 1 rows drawn new.
    await page.waitForSelector('#step[data-waiting]', { state: 'attached' });
    const got = await h.rows(page);
    const drawn = [...labels.slice(1)].filter((label, i) => BigInt(got[label]) === now[i + 1] && now[i + 1] !== old[i + 1]);
    assert.equal(drawn.length, n - 1, `after ${n - 1} presses`);
    const shown = await page.evaluate(markshown);
    assert.deepEqual([shown.covers, shown.lit], [true, [shown.marker]], 'the row being added marked, and it alone');
    assert.match(await h.screenline(page, shown.marker), new RegExp(`${labels[n]}:.?\\d{31}_`), 'the row being added');
    if (n % 2)
      await page.click('#step');
    else
      await page.keyboard.press('Space');
    if (n < 7)
      await page.waitForFunction((label) => new RegExp(`${label}:.?\\d{31}_`).test(document.getElementById('screen').textContent), labels[n + 1]);
  }
  await h.idle(page);
  assert.match((await h.screenlines(page)).join('\n'), /Turns: 1 /);
  assert.deepEqual((await page.evaluate(markshown)).lit, [], 'no mark once the engine waits');
  assert.equal(BigInt((await h.rows(page)).T), now[7]);
  // T and d1 alone: every addition but T's adds 0, and is passed over.
  await page.check('#step-zero');
  await h.keys(page, 'F4', 'F1', '5', 'ArrowUp', '3', 'F5');
  await page.focus('#screen');
  await page.keyboard.press('F5');
  await page.waitForSelector('#step[data-waiting]', { state: 'attached' });
  assert.match((await h.screenlines(page)).join('\n'), /T:.?\d{31}_/, 'the first stop at T');
  await page.keyboard.press('Space');
  await h.idle(page);
  assert.equal(BigInt((await h.rows(page)).T), 8n);
  await h.closepage(page);
});

test('the bell\'s mark stays lit at least half a second', async () => {
  const page = await h.openpage(env.browser, env.base);
  await page.evaluate(() => {
    window.marks = [];
    const box = document.getElementById('screen-room');
    new MutationObserver(() => window.marks.push([box.classList.contains('bell'), performance.now()]))
      .observe(box, { attributes: true, attributeFilter: ['class'] });
  });
  // T = -1, d1 = 1: T's addition carries out.
  await h.keys(page, '1', 'F3', 'ArrowUp', '1', 'F5', 'F5');
  await page.waitForFunction(() => window.marks.length >= 2);
  const [[on, lit], [off, dark]] = await page.evaluate(() => window.marks);
  assert.deepEqual([on, off], [true, false]);
  assert.ok(dark - lit >= 500, `lit ${dark - lit} ms`);
  await h.closepage(page);
});

test('Start from values', { concurrency: true }, async (t) => {
  const cases = [
    ['squares', '0, 1, 4, 9, 16', 2, (x) => x * x],
    ['a cubic', '2 1 4 23 70 157', 3, (x) => 2 * x ** 3 - 4 * x ** 2 + x + 2],
    ['the 7th power', '0 1 128 2187 16384 78125 279936 823543 2097152', 7, (x) => x ** 7],
  ];
  for (const [what, text, order, f] of cases)
    await t.test(what, async () => {
      const page = await h.openpage(env.browser, env.base);
      await page.selectOption('#pace', 'none');
      await page.fill('#values-input', text);
      const count = text.split(/[ ,]+/).length;
      assert.match(await page.textContent('#values-note'), new RegExp(`a polynomial of order ${order}\\.`));
      // The staggered table: the k-th differences in column k, the keyed
      // ones (the last of each column up to the order) marked.
      const keyed = await page.$$eval('#values-table td.keyed', (tds) => tds.map((td) => [td.dataset.column, td.textContent]));
      assert.equal(keyed.length, order + 1);
      assert.deepEqual(keyed.find(([k]) => k === '0'), ['0', String(f(count - 1))]);
      await page.click('#values-go');
      await page.waitForSelector('#calc-report[data-typed="1"]', { state: 'attached' });
      await h.stored(page, 1);
      await h.idle(page);
      await h.keys(page, 'F5', 'F5', 'F5');
      await h.stored(page, 4);
      await page.waitForFunction(() => document.querySelectorAll('#log-table tbody tr[data-check]').length === 4);
      const lines = await page.$$eval('#log-table tbody tr[data-line]', (trs) => trs.map((tr) => [tr.dataset.x, tr.cells[2].textContent, tr.dataset.check]));
      assert.deepEqual(lines, [0, 1, 2, 3].map((i) => [String(count - 1 + i), String(f(count - 1 + i)), 'ok']));
      assert.deepEqual(await h.axe(page), []);
      await h.closepage(page);
    });

  await t.test('values of no polynomial: the column named, nothing keyed', async () => {
    const page = await h.openpage(env.browser, env.base);
    const before = await h.rows(page);
    await page.fill('#values-input', '1 2 4 8 16 32 64 128 256 512');
    await page.click('#values-go');
    assert.match(await page.textContent('#values-note'), /^The 7th differences, 1, 2, 4, are not constant: .*nothing is keyed in\./);
    assert.equal(await page.$$eval('#values-table td.keyed', (tds) => tds.length), 0);
    // F8 shows once every key before it has been taken: none was typed.
    await page.focus('#screen');
    await h.keys(page, 'F8');
    assert.deepEqual(await h.rows(page), before);
    assert.equal(await page.getAttribute('#calc-report', 'data-typed'), null);
    await h.closepage(page);
  });
});

// In the page: every text the live region is given, counted.
function counting() {
  window.told = [];
  document.addEventListener('DOMContentLoaded', () => {
    new MutationObserver(() => window.told.push(document.getElementById('engine-news').textContent))
      .observe(document.getElementById('engine-news'), { childList: true, characterData: true, subtree: true });
  });
}

test('the live region: one summary after a carry, at most once a second in 200 quick turns', async () => {
  const page = await h.openpage(env.browser, env.base, { init: { content: `(${counting})()` } });
  await page.selectOption('#pace', 'quick');
  await page.evaluate(() => { window.told = []; });
  await page.fill('#calc-input', '2 0 0 1 5');
  await page.press('#calc-input', 'Enter');
  await page.click('#calc-carry');
  await page.waitForSelector('#calc-report[data-typed="1"]', { state: 'attached' });
  await h.idle(page);
  await page.waitForFunction(() => window.told.length > 0);
  const told = await page.evaluate(() => window.told);
  assert.equal(told.length, 1, JSON.stringify(told));
  assert.match(told[0], /X 5, T 25/);
  // 200 turns, each said with its X, no more than once a second, and the
  // last one once they are done.
  await page.evaluate(() => { window.told = []; window.from = performance.now(); });
  await page.fill('#turn-count', '200');
  await page.click('#turn-go');
  await page.waitForSelector('#turn-go:not([data-state])', { state: 'attached' });
  await page.waitForFunction(() => window.told.some((text) => /X 205, T 42025/.test(text)));
  const { said, ms } = await page.evaluate(() => ({ said: window.told, ms: performance.now() - window.from }));
  assert.ok(said.length <= Math.ceil(ms / 1000) + 1, `${said.length} messages in ${ms} ms`);
  assert.match(said.at(-1), /^X 205, T 42025, turns 200/);
  await h.closepage(page);
});

test('a copied link opens the same rows, turns, pace and view; a bad one keys nothing', { concurrency: true }, async (t) => {
  const reopened = async (page, link) => {
    const again = await h.openpage(env.browser, link);
    await again.waitForFunction(() => document.getElementById('calc-report').dataset.typed);
    await h.idle(again);
    return again;
  };
  const copied = async (page) => {
    await page.click('#engine-copy');
    await page.waitForFunction(() => document.getElementById('engine-copied').textContent !== '');
    return page.getAttribute('#engine-copy', 'data-link');
  };
  await t.test('a lesson, turned on', async () => {
    const page = await h.openpage(env.browser, env.base);
    await page.selectOption('#pace', 'none');
    await page.click('[data-lesson="cubes"]');
    await page.waitForSelector('#calc-report[data-typed="1"]', { state: 'attached' });
    await h.idle(page);
    await h.keys(page, 'F5', 'F5');
    await page.selectOption('#pace', 'slow');
    await page.selectOption('#view', 'class');
    const link = await copied(page);
    assert.match(link, /#lesson=cubes&turns=8&pace=slow&view=class$/);
    const rows = await h.rows(page);
    const again = await reopened(page, link);
    assert.deepEqual(await h.rows(again), rows);
    assert.match((await h.screenlines(again)).join('\n'), /Turns: 8 /);
    assert.equal(await again.$eval('#pace', (el) => el.value), 'slow');
    assert.equal(await again.evaluate(() => document.documentElement.dataset.view), 'class');
    await h.closepage(again);
    await h.closepage(page);
  });

  await t.test('rows keyed by hand, turned, in SET mode', async () => {
    const page = await h.openpage(env.browser, env.base);
    await h.keys(page, '7', 'ArrowUp', '2', 'F3', 'ArrowUp', '3', 'F5', 'F5', 'F5', 'F5', 'F4');
    const link = await copied(page);
    assert.match(link, /#rows=[-\d,]+&mode=set&turns=3&pace=built&view=page$/);
    const rows = await h.rows(page);
    const again = await reopened(page, link);
    assert.deepEqual(await h.rows(again), rows);
    const screen = (await h.screenlines(again)).join('\n');
    assert.match(screen, /Turns: 3 /);
    assert.match(screen, /SET\*/);
    await h.closepage(again);
    await h.closepage(page);
  });

  await t.test('a link that cannot be followed', async () => {
    for (const fragment of ['#lesson=nosuch', '#rows=1,2,3', '#lesson=cubes&pace=fast', '#rows=1,0,0,0,0,0,0,0&turns=x']) {
      const page = await h.openpage(env.browser, env.base + fragment);
      assert.match(await page.textContent('#link-note'), /^This link cannot be followed: .*\. Nothing was keyed in\.$/, fragment);
      await page.focus('#screen');
      await h.keys(page, 'F8');
      assert.deepEqual(Object.values(await h.rows(page)), Array(8).fill('0'.repeat(31)), fragment);
      await h.closepage(page);
    }
  });
});
