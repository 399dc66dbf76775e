// The page as a build without npm makes it (VANTOR_WEB: that build's web
// folder): without the chart's library and the service worker, and asking
// for no file that is not there, from a server or from file://; the engine
// and the printed table still work.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const h = require('./harness');

const env = h.enginetests();
const NPM = ['uPlot.iife.min.js', 'uPlot.min.css', 'sw.js'];

test('built without npm', { concurrency: true }, async (t) => {
  await t.test('the folder and its index.html', () => {
    const built = fs.readdirSync(h.webdir);
    assert.deepEqual(NPM.filter((name) => built.includes(name)), []);
    const index = fs.readFileSync(path.join(h.webdir, 'index.html'), 'utf8');
    const named = [...index.matchAll(/(?:src|href)="([^"#:]+)"/g)].map((m) => m[1]);
    assert.ok(named.includes('vantor.js') && named.includes('manifest.webmanifest'), String(named));
    assert.deepEqual(named.filter((name) => !built.includes(name)), []);
    assert.doesNotMatch(index, /sw\.js/, 'no service worker named');
  });

  for (const [where, url] of [['served', env.base], ['file://', h.fileurl]]) {
    await t.test(`every file asked for is there, ${where}`, async () => {
      const page = await h.browsepage(env.browser, url);
      const failed = [];
      page.on('requestfailed', (r) => failed.push(`${r.url()}: ${r.failure().errorText}`));
      page.on('response', (r) => { if (r.status() >= 400) failed.push(`${r.url()}: ${r.status()}`); });
      await h.idle(page);
      await page.waitForLoadState('networkidle');
      assert.deepEqual(await h.screenlines(page), h.loadlines('pc-start.txt'));
      assert.deepEqual(failed, []);
      await page.focus('#screen');
      await h.keys(page, '1', 'ArrowUp', '1', 'F7', 'F5', 'F5');
      await page.waitForFunction(() => document.querySelectorAll('#log-table tbody tr[data-line]').length === 2);
      assert.match(await page.textContent('#fn'), /without decimal\.js: it has no tables of functions/);
      await h.closepage(page);
    });
  }
});
