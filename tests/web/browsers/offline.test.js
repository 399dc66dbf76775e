// The page offline in the browser named (node offline.test.js BROWSER):
// served over http its service worker installs and controls the page after
// a reload; with the server stopped, the page reloads from the worker and
// turns. From file:// there is no service worker and the page still turns.
'use strict';

const assert = require('node:assert/strict');
const { test, before, after } = require('node:test');
const c = require('../common');
const { launch, site } = require('./drivers');

c.needbuilt('sw.js');

let browser;
before(async () => { browser = await launch(); });
after(() => browser.close());

// Y = X from X = 1 keyed in, RUN mode, one turn: T shows 2.
const TURN = ['1', 'ArrowUp', '1', 'F5', 'F5'];
const TURNED = '║                ║T:│0000000000000000000000000000002 ╠╬════╦═╗                 ║';

test('offline after a reload, the server stopped', async () => {
  const { url, server } = await site();
  const page = await browser.open(url);
  await page.until(() => navigator.serviceWorker.ready.then((r) => r.active.state === 'activated'),
    null, 'the service worker activated');
  await page.reload();
  await page.idle();
  assert.equal(await page.evaluate(() => navigator.serviceWorker.controller?.scriptURL), new URL('sw.js', url).href);

  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
  await page.reload();
  await page.idle();
  assert.deepEqual(await page.lines(), c.loadlines('pc-start.txt'));
  assert.equal(await page.evaluate(() => navigator.serviceWorker.controller?.scriptURL), new URL('sw.js', url).href);
  await page.focus('#screen');
  await page.keys(...TURN);
  assert.equal(await page.line(14), TURNED);
  await page.close();
});

test('from file:// no service worker', async () => {
  const page = await browser.open(c.fileurl);
  await page.focus('#screen');
  await page.keys(...TURN);
  assert.equal(await page.line(14), TURNED);
  assert.equal(await page.evaluate(() => navigator.serviceWorker?.controller ?? null), null);
  assert.deepEqual(await page.evaluate(() => performance.getEntriesByType('resource')
    .map((r) => r.name).filter((name) => /sw\.js$/.test(name))), []);
  await page.close();
});
