#!/usr/bin/env node
// What the web page costs, in headless Chromium (Debian's, driven by
// playwright-core from web/node_modules).
//
//     node bench/web.js [WEBDIR] [TURNS] [turns]
//
// WEBDIR is the built page (default build/web). Prints, over five fresh
// loads of the page from a local server and five from file://, the time from
// navigation to the full first screen (every cell in the page and the engine
// waiting for a key) and to the first frame after it; the bytes the page
// loads, the engine's part and the whole, raw and gzipped; and the main
// thread's time per F5 turn against the floor's, the least a page can do for
// a turn: a page of its own (floor.html beside this) whose one line changes
// eight times a turn with seven 100 ms pauses, as a turn updates the screen.
// Both are measured in the same browser, turn for turn alternated, over
// TURNS turns each (default 20), with Chromium's own task durations; the
// engine's page with its method panel open, with the machine's figure
// wheels open, with every panel open (the method, the machine and the
// help), the same in a window 2,400 px tall, where the method and the
// machine are in view under the screen (at 1280 by 900 they are below
// it), and with the method and the machine folded (set here, whatever the
// page's defaults), with the log off and on. Then, with the page left
// alone (the cursor's blink), the main thread's and the compositor's time
// a second and the frames drawn a second; and where a turn's time goes,
// from a trace of a few turns, in each of those cases: script, style,
// layout, paint, layerizing, and the rest. Given "turns" as its third
// argument it measures the turns and their traces alone. It asserts
// nothing.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { createRequire } = require('node:module');
const { serve, metrics, key } = require('./page.js');
const { pathToFileURL } = require('node:url');

const root = path.resolve(__dirname, '..');
const webdir = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));
const TURNS = Number(process.argv[3] || 20);
const TURNSONLY = process.argv[4] === 'turns';
const LOADS = 5;
const { chromium } = createRequire(path.join(root, 'web', 'package.json'))('playwright-core');

// The engine's own files; everything else the page loads is the calculator
// and the printed table (main.js, the page's script, holds all three).
const ENGINE = ['index.html', 'style.css', 'main.js', 'vantor.js'];

// Marks the moment the engine first waits for a key (its whole first screen
// in the page), and the next frame after it.
function marker() {
  new MutationObserver((changes, observer) => {
    for (const change of changes)
      if (change.target.id === 'screen' && change.target.dataset.state === 'waiting') {
        window.firstscreen = performance.now();
        requestAnimationFrame(() => requestAnimationFrame(() => { window.firstframe = performance.now(); }));
        observer.disconnect();
        return;
      }
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-state'] });
}

async function firstscreen(browser, url) {
  const times = [];
  for (let i = 0; i < LOADS; i++) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    await context.addInitScript(marker);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.firstframe);
    times.push(await page.evaluate(() => [window.firstscreen, window.firstframe]));
    await context.close();
  }
  return times;
}

async function pagebytes(browser, url) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const sizes = {};
  page.on('response', async (response) => {
    if (!response.url().startsWith(url))
      return;  // the chart's picture, a blob: the page made itself
    const name = path.basename(new URL(response.url()).pathname) || 'index.html';
    sizes[name] = (await response.body()).length;
  });
  await page.goto(url);
  await page.waitForSelector('#screen[data-state="waiting"]');
  await page.waitForLoadState('networkidle');
  await context.close();
  return sizes;
}

// The floor (floor.html): a screen of 25 lines of 80 characters in the
// engine's font, of which one line's text changes eight times per F5 with
// seven 100 ms pauses between, and nothing else.
const FLOOR = fs.readFileSync(path.join(__dirname, 'floor.html'), 'utf8');

// A page ready for turns: the engine's in RUN mode with Y = X from 1 keyed
// in (the log on if asked, the panel asked for open, 'method' or 'wheels',
// and the other folded; both folded for 'none'; every panel of the page
// open for 'all', and for 'seen' in a window tall enough to show the method
// and the machine beside the screen), or the floor; with its metrics'
// session.
async function turnpage(browser, url, log, open = 'method') {
  const context = await browser.newContext({ viewport: { width: 1280, height: open === 'seen' ? 2400 : 900 } });
  const page = await context.newPage();
  await page.goto(url);
  const floor = url.endsWith('floor.html');
  if (!floor) {
    await page.waitForSelector('#screen[data-state="waiting"]');
    await page.evaluate((open) => {
      for (const id of ['method', 'wheels'])
        document.getElementById(id).open = id === open;
      if (open === 'all' || open === 'seen')
        for (const panel of document.querySelectorAll('details'))
          panel.open = true;
    }, open);
  }
  await page.focus('#screen');
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
  if (!floor) {
    await key(cdp, 49, '1');  // T = 1, row 1 = 1: T counts up
    await key(cdp, 38, 'ArrowUp');
    await key(cdp, 49, '1');
    if (log)
      await key(cdp, 118, 'F7');
    await key(cdp, 116, 'F5');  // to RUN mode
  }
  await page.waitForTimeout(300);
  return { context, page, cdp, floor, open, times: [], script: 0, style: 0, layout: 0 };
}

// One F5 turn: the page left alone for longer than a turn, so nothing but
// the turn runs in it meanwhile; the main thread's time goes to the page's
// record.
async function turnonce(p) {
  const before = await metrics(p.cdp);
  await key(p.cdp, 116, 'F5');
  await p.page.waitForTimeout(900);
  const after = await metrics(p.cdp);
  const ms = (name) => (after[name] - before[name]) * 1000;
  p.times.push(ms('TaskDuration'));
  p.script += ms('ScriptDuration');
  p.style += ms('RecalcStyleDuration');
  p.layout += ms('LayoutDuration');
}

// The engine's page, each panel open and both folded, and the floor, turn
// for turn.
const PANELS = { method: 'the method panel open', wheels: 'the machine open', all: 'every panel open',
  seen: 'every panel open and in view (2,400 px tall)', none: 'both folded' };
async function turncost(browser, base, log) {
  const engines = [];
  for (const open of Object.keys(PANELS))
    engines.push(await turnpage(browser, base, log, open));
  const floor = await turnpage(browser, base + 'floor.html');
  for (let i = 0; i < TURNS; i++) {
    for (const engine of engines)
      await turnonce(engine);
    await turnonce(floor);
  }
  for (const engine of engines) {
    const text = await engine.page.locator('#screen').innerText();
    engine.turns = Number(/Turns: (\d+)/.exec(text)[1]);
    await engine.context.close();
  }
  await floor.context.close();
  return { engines, floor };
}

// The page left alone in RUN mode: the main thread's time a second over
// five seconds, and from a trace of the next five the compositor's (its
// threads in the renderer and in the browser's display compositor) and the
// frames it drew a second.
async function idlecost(browser, base) {
  const p = await turnpage(browser, base, false);
  const before = await metrics(p.cdp);
  await p.page.waitForTimeout(5000);
  const after = await metrics(p.cdp);
  await browser.startTracing(p.page, { categories: ['toplevel', 'cc', 'viz', 'disabled-by-default-devtools.timeline'] });
  await p.page.waitForTimeout(5000);
  const events = JSON.parse(await browser.stopTracing()).traceEvents;
  await p.context.close();
  const threads = new Set(events.filter((e) => e.name === 'thread_name' && /^(Compositor|VizCompositorThread)$/.test(e.args.name))
    .map((e) => `${e.pid}:${e.tid}`));
  const compositor = events.filter((e) => e.ph === 'X' && e.name === 'ThreadControllerImpl::RunTask' && threads.has(`${e.pid}:${e.tid}`))
    .reduce((sum, e) => sum + e.dur / 1000, 0);
  return {
    main: (after.TaskDuration - before.TaskDuration) * 1000 / 5,
    compositor: compositor / 5,
    frames: events.filter((e) => e.name === 'ProxyImpl::ScheduledActionDraw').length / 5,
  };
}

// Where a few turns' time goes: the renderer's main thread in a trace, the
// time of each kind of work (the outermost event of each kind only, so that
// nothing counts twice), per turn.
const KINDS = [
  ['script', /^(FunctionCall|EvaluateScript|TimerFire|EventDispatch|FireAnimationFrame|v8\.run|RunMicrotasks|V8\.GCScavenger|MajorGC|MinorGC)$/],
  ['style', /^(UpdateLayoutTree|RecalculateStyles|ParseAuthorStyleSheet)$/],
  ['layout', /^(Layout|UpdateLayerTree)$/],
  ['pre-paint', /^PrePaint$/],
  ['paint', /^(Paint|PaintImage|RasterTask)$/],
  ['layerizing', /^Layerize$/],
  ['commit', /^(Commit|ProxyMain::BeginMainFrame::commit|CompositeLayers)$/],
];

async function tracecost(browser, url, turns, panel) {
  const p = await turnpage(browser, url, false, panel);
  await browser.startTracing(p.page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink', 'cc'] });
  for (let i = 0; i < turns; i++) {
    await key(p.cdp, 116, 'F5');
    await p.page.waitForTimeout(900);
  }
  const trace = JSON.parse(await browser.stopTracing());
  await p.context.close();
  const events = trace.traceEvents || trace;
  const main = new Set(events.filter((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain')
    .map((e) => `${e.pid}:${e.tid}`));
  const totals = { task: 0 };
  const open = {};  // per kind, the end of the outermost event counted
  for (const e of events.sort((a, b) => a.ts - b.ts)) {
    if (e.ph !== 'X' || !main.has(`${e.pid}:${e.tid}`))
      continue;
    if (e.name === 'ThreadControllerImpl::RunTask' || e.name === 'RunTask')
      totals.task += e.dur / 1000;
    for (const [kind, pattern] of KINDS) {
      if (!pattern.test(e.name) || e.ts < (open[kind] || 0))
        continue;
      open[kind] = e.ts + e.dur;
      totals[kind] = (totals[kind] || 0) + e.dur / 1000;
    }
  }
  for (const kind in totals)
    totals[kind] /= turns;
  return totals;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
}

function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${sorted[sorted.length >> 1].toFixed(0)} ms (${sorted[0].toFixed(0)} to ${sorted[sorted.length - 1].toFixed(0)})`;
}

function kb(bytes) {
  return `${(bytes / 1024).toFixed(1)} KB`;
}

// The first screen's times and the bytes the page loads.
async function loading(browser, base, file) {
  for (const [where, url] of [['local server', base], ['file://', file]]) {
    const times = await firstscreen(browser, url);
    console.log(`first screen, ${where}: ${spread(times.map((t) => t[0]))}; `
      + `next frame ${spread(times.map((t) => t[1]))}`);
  }
  const sizes = await pagebytes(browser, base);
  const part = (names) => {
    const raw = names.reduce((sum, n) => sum + sizes[n], 0);
    const gz = names.reduce((sum, n) => sum + zlib.gzipSync(fs.readFileSync(path.join(webdir, n))).length, 0);
    return `${kb(raw)} (gzipped ${kb(gz)})`;
  };
  const all = Object.keys(sizes);
  console.log(`bytes, the engine's page (${ENGINE.join(', ')}): ${part(ENGINE)}`);
  console.log(`bytes, the whole page with the calculator and the table (${all.length} files): ${part(all)}`);
  console.log(`  of which vantor.js ${kb(sizes['vantor.js'])}, vantorset.js ${kb(sizes['vantorset.js'] || 0)}`);
}

(async () => {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true });
  const base = await serve(webdir, { 'floor.html': FLOOR });
  const file = pathToFileURL(path.join(webdir, 'index.html')).href;
  if (!TURNSONLY)
    await loading(browser, base, file);
  const mean = (p) => p.times.reduce((a, b) => a + b, 0) / p.times.length;
  const figures = (p) => `median ${median(p.times).toFixed(2)} ms, mean ${mean(p).toFixed(2)} ms `
    + `(script ${(p.script / TURNS).toFixed(2)}, style ${(p.style / TURNS).toFixed(2)}, `
    + `layout ${(p.layout / TURNS).toFixed(2)})`;
  for (const log of [false, true]) {
    const { engines, floor } = await turncost(browser, base, log);
    console.log(`main thread per F5 turn, log ${log ? 'on' : 'off'}, over ${engines[0].turns} turns each, `
      + `alternated with the floor's: the floor ${figures(floor)}`);
    for (const engine of engines)
      console.log(`  ${PANELS[engine.open]}: ${figures(engine)}; `
        + `ratio ${(median(engine.times) / median(floor.times)).toFixed(2)} (means ${(mean(engine) / mean(floor)).toFixed(2)})`);
  }
  if (!TURNSONLY) {
    const idle = await idlecost(browser, base);
    console.log(`the page left alone in RUN mode, a second: main thread ${idle.main.toFixed(2)} ms, `
      + `compositor ${idle.compositor.toFixed(2)} ms, ${idle.frames.toFixed(1)} frames drawn`);
  }
  for (const [what, url, open] of [...Object.entries(PANELS).map(([open, what]) => [`the page, ${what}`, base, open]),
    ['the floor', base + 'floor.html']]) {
    const traced = await tracecost(browser, url, 5, open);
    console.log(`${what}: a turn's main thread in a trace of 5 turns, ms a turn: ${Object.entries(traced)
      .map(([kind, ms]) => `${kind} ${ms.toFixed(2)}`).join(', ')}`);
  }
  await browser.close();
})();
