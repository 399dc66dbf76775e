// The page as an installable app: served over http, its manifest and icons
// as Chromium reads them and its verdict that the page can be installed;
// the service worker that controls the page after a reload, which keeps it
// opening and turning with the network gone and the server stopped; and
// from file://, no service worker at all.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');
const h = require('./harness');

const env = h.enginetests();
h.needbuilt('manifest.webmanifest', 'sw.js', 'icon-192.png', 'icon-512.png');

// Y = X from X = 1 keyed in, RUN mode, one turn: T shows 2.
const TURN = ['1', 'ArrowUp', '1', 'F5', 'F5'];
const TURNED = '║                ║T:│0000000000000000000000000000002 ╠╬════╦═╗                 ║';

// Waits until the page's service worker is activated; a page that
// registers none fails here.
async function workerready(page) {
  const ready = await page.evaluate((wait) => Promise.race([
    navigator.serviceWorker.ready.then((r) => r.active.state === 'activated' || new Promise((resolve) => {
      r.active.addEventListener('statechange', () => resolve(r.active.state === 'activated'));
    })),
    new Promise((resolve) => setTimeout(resolve, wait, false)),
  ]), h.WAIT);
  assert.equal(ready, true, 'no service worker activated');
}

test('the manifest, its icons and the browser\'s verdict', async () => {
  // A browser profile of its own: in the tests' usual contexts (incognito)
  // Chromium installs nothing.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vantor-profile-'));
  const context = await h.launchprofile(profile);
  try {
    const page = await context.newPage();
    await page.goto(env.base);
    await h.idle(page);
    await workerready(page);
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    assert.equal(manifest.url, new URL('manifest.webmanifest', env.base).href);
    const m = JSON.parse(manifest.data);
    assert.equal(m.name, 'Vantor: a difference engine');
    assert.equal(m.short_name, 'Vantor');
    assert.equal(m.display, 'standalone');
    assert.match(m.theme_color, /^#[0-9a-f]{6}$/);
    assert.equal(await page.getAttribute('meta[name="theme-color"]', 'content'), m.theme_color);
    // The start URL is this page, within the app's scope.
    const start = new URL(m.start_url, manifest.url).href;
    assert.ok(start.startsWith(new URL(m.scope, manifest.url).href), start);
    const opened = await context.newPage();
    await opened.goto(start);
    await h.idle(opened);
    await opened.close();

    // Each icon is a PNG of the size it says, and both sizes are there.
    const sizes = [];
    for (const icon of m.icons) {
      assert.equal(icon.type, 'image/png', icon.src);
      const shown = await page.evaluate((src) => new Promise((resolve, reject) => {
        const image = new Image();
        image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
        image.onerror = () => reject(new Error(`${src} does not load`));
        image.src = src;
      }), new URL(icon.src, manifest.url).href);
      assert.equal(shown, icon.sizes, icon.src);
      sizes.push(icon.sizes);
    }
    assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), String(sizes));

    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

test('offline after a reload, the server stopped', async () => {
  const { url, server } = await h.listen();
  const page = await h.openpage(env.browser, url);
  await workerready(page);
  await page.reload();
  await h.idle(page);
  assert.equal(await page.evaluate(() => navigator.serviceWorker.controller?.scriptURL),
    new URL('sw.js', url).href);

  await page.context().setOffline(true);
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
  const responses = [];
  page.on('response', (r) => {
    if (!r.url().startsWith('blob:'))  // the chart's picture, made by the page
      responses.push([r.url(), r.status(), r.fromServiceWorker()]);
  });
  page.on('requestfailed', (r) => responses.push([r.url(), r.failure().errorText]));
  await page.reload();
  await h.idle(page);
  assert.deepEqual(await h.screenlines(page), h.loadlines('pc-start.txt'));
  // Every file of the page came from the worker, none failed.
  for (const name of ['', 'style.css', 'main.js', 'vantorset.js', 'vantor.js', 'uPlot.iife.min.js'])
    assert.ok(responses.some(([u]) => u === new URL(name, url).href), `${name || 'index.html'} in ${JSON.stringify(responses)}`);
  assert.deepEqual(responses.filter(([, status, worker]) => status !== 200 || worker !== true), []);
  await page.focus('#screen');
  await h.keys(page, ...TURN);
  assert.equal(await h.screenline(page, 14), TURNED);
  await h.closepage(page);
});

test('from file:// no service worker', async () => {
  const page = await h.browsepage(env.browser, h.fileurl);
  const asked = [];
  page.on('request', (r) => asked.push(r.url()));
  await h.idle(page);
  await page.waitForLoadState('load');
  await page.focus('#screen');
  await h.keys(page, ...TURN);
  assert.equal(await h.screenline(page, 14), TURNED);
  assert.deepEqual(asked.filter((u) => /sw\.js$/.test(u)), []);
  assert.equal(await page.evaluate(() => navigator.serviceWorker?.controller ?? null), null);
  await h.closepage(page);
});
