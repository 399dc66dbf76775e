// The page's main paths in three browser engines, driven alike: Chromium
// (Debian's chromium, playwright-core), Firefox (Debian's firefox-esr,
// puppeteer-core over WebDriver BiDi) and WebKit (WebKitGTK's MiniBrowser,
// driven by its WebKitWebDriver under an Xvfb of its own, selenium-webdriver).
// A test file names the browser as its argument; a browser or a driver
// missing on the machine ends it with status 77 (skipped).
//
// Each browser gives the same small set of operations on a page (evaluate,
// press, click, goto, reload, answer a dialogue, another tab, close), and
// page() builds the tests' words on them: wait until, keys, the screen's
// lines and cells. Every page gathers its console errors and uncaught
// exceptions; close fails the test if there were any.
//
// The site served to every browser is the built page, with a script that
// gathers errors put first in its head (WebKit's driver reports none of
// its own), under x/NAME/ also a test's own script run before the page's
// scripts, and phone.html: the page in a frame of a phone's size, for
// WebKit, whose window is never narrower than 447 px.

'use strict';

const assert = require('node:assert/strict');
const { beforeEach } = require('node:test');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { createRequire } = require('node:module');
const c = require('../common');

const modules = createRequire(path.join(c.root, 'web', 'package.json'));

function need(name) {
  try {
    return modules(name);
  } catch {
    return c.skip(`${name} is not installed in web/node_modules (npm ci in web/)`);
  }
}

function needfile(file, what) {
  if (!fs.existsSync(file))
    c.skip(`no ${what} at ${file}`);
}

const { WAIT } = c;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The processes a browser needs beside it, each the first of a process
// group, ended with all they started when the browser closes or the test
// ends.
const children = new Set();

function start(command, args, options) {
  const child = spawn(command, args, { detached: true, ...options });
  children.add(child);
  child.on('exit', () => children.delete(child));
  return child;
}

function stop(child) {
  try { process.kill(-child.pid, 'SIGKILL'); } catch { /* gone already */ }
  children.delete(child);
}

process.on('exit', () => children.forEach(stop));

// Where the test stood, for a test ended from outside (a time-out), which
// otherwise leaves no word of it: the test under way, the page's last
// operation and what it last waited for, each with when it began and
// whether it ended.
let running = 'none yet';
let doing = null;    // { what, since, done }
let waiting = null;  // the same, of until's waits
beforeEach((t) => {
  running = t.name;
  doing = waiting = null;
});

function stood(step) {
  if (!step)
    return 'none';
  return `${step.what}, begun ${((Date.now() - step.since) / 1000).toFixed(1)} s before${step.done ? ' and ended' : ' and under way'}`;
}

// The same operations of a page, each kept as the last one while it goes on.
function tracked(raw) {
  const brief = (arg) => (typeof arg === 'function' ? String(arg) : JSON.stringify(arg) ?? '').replace(/\s+/g, ' ').slice(0, 80);
  return Object.fromEntries(Object.entries(raw).map(([name, f]) => [name, typeof f !== 'function' ? f : async (...args) => {
    const step = { what: `${name}(${args.map(brief).join(', ')})`, since: Date.now(), done: false };
    doing = step;
    try {
      return await f(...args);
    } finally {
      step.done = true;
    }
  }]));
}

// A test ended from outside ends the browsers too, once it has said where
// it stood.
for (const signal of ['SIGINT', 'SIGTERM'])
  process.on(signal, () => {
    process.stderr.write(`Ended by ${signal} in the test "${running}": the page's last operation ${stood(doing)};` +
      ` the last wait, ${stood(waiting)}.\n`);
    process.exit(1);
  });

// ---- the site --------------------------------------------------------------

// Run in the page before its own scripts: its errors, into pageerrors.
function watch() {
  const errors = window.pageerrors = [];
  window.addEventListener('error', (e) => errors.push(e.message));
  window.addEventListener('unhandledrejection', (e) => errors.push(String(e.reason)));
  const error = console.error;
  console.error = (...args) => {
    errors.push(args.join(' '));
    error.apply(console, args);
  };
}

const PHONEPAGE = `<!DOCTYPE html><meta charset="utf-8"><title>phone</title>
<style>body { margin: 0 } iframe { display: block; border: 0; width: ${c.PHONE.width}px; height: ${c.PHONE.height}px }</style>
<iframe src="index.html"></iframe>`;

// Serves the built page; inits: { NAME: function run in the page before it
// at x/NAME/ }. Gives { url, server, at(name) }: at(name) is the address
// of the page with the script NAME.
async function site(inits = {}) {
  const page = fs.readFileSync(path.join(c.webdir, 'index.html'), 'utf8');
  // The scripts put in the page's own text, so the page needs no file
  // beyond its own (its service worker has only those).
  const made = (file) => {
    const parts = file.split(path.sep);
    const init = parts[0] === 'x' && parts.length > 2 ? parts[1] : null;
    const name = init ? parts.slice(2).join(path.sep) : file;
    if (name === 'index.html') {
      const scripts = [watch, ...(init ? [inits[init]] : [])].map((fn) => `<script>(${fn})();</script>`);
      return page.replace(/<head>/i, (head) => head + scripts.join(''));
    }
    if (name === 'phone.html')
      return PHONEPAGE;
    if (init && fs.existsSync(path.join(c.webdir, name)))
      return fs.readFileSync(path.join(c.webdir, name));
    return null;
  };
  const { url, server } = await c.listen(c.webdir, made);
  return { url, server, at: (name) => `${url}x/${name}/` };
}

// The console errors and uncaught exceptions of a page of playwright or
// puppeteer, as they come.
function gather(page) {
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  return errors;
}

// ---- Chromium: playwright-core ----------------------------------------------

const CHROMIUM = '/usr/bin/chromium';

async function chromium(options) {
  const playwright = need('playwright-core');
  needfile(CHROMIUM, 'Chromium');
  const browser = await playwright.chromium.launch({ executablePath: CHROMIUM, headless: true });

  function wrap(page) {
    const errors = gather(page);
    return {
      errors: async () => errors,
      evaluate: (fn, arg) => page.evaluate(fn, arg),
      press: (key) => page.keyboard.press(key),
      type: (text) => page.keyboard.type(text),
      click: (selector) => page.click(selector),
      goto: (url) => page.goto(url),
      reload: () => page.reload(),
      screenshot: (file) => page.screenshot({ path: file }),
      answer: async (accept, action) => {
        const asked = page.waitForEvent('dialog').then((d) => (accept ? d.accept() : d.dismiss()));
        await action();
        await asked;
      },
      front: () => page.bringToFront(),
      tab: async () => wrap(await page.context().newPage()),
      closetab: () => page.close(),
      close: () => page.context().close(),
    };
  }

  return {
    open: async (viewport) => {
      const context = await browser.newContext({
        viewport, reducedMotion: options.reducedMotion ? 'reduce' : 'no-preference',
      });
      context.setDefaultTimeout(WAIT);
      return wrap(await context.newPage());
    },
    close: () => browser.close(),
  };
}

// ---- Firefox: puppeteer-core over WebDriver BiDi -----------------------------

const FIREFOX = '/usr/bin/firefox-esr';

// A key name as playwright gives it ("Shift+F5") pressed through a
// keyboard that has down, press and up.
async function chord(keyboard, key) {
  const parts = key.length > 1 ? key.split('+') : [key];
  const main = parts.pop();
  for (const modifier of parts)
    await keyboard.down(modifier);
  await keyboard.press(main);
  for (const modifier of parts.reverse())
    await keyboard.up(modifier);
}

async function firefox(options) {
  const puppeteer = need('puppeteer-core');
  needfile(FIREFOX, 'Firefox');
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: FIREFOX, headless: true,
    extraPrefsFirefox: { 'ui.prefersReducedMotion': options.reducedMotion ? 1 : 0 },
  });

  async function wrap(context, viewport) {
    const page = await context.newPage();
    page.setDefaultTimeout(WAIT);
    await page.setViewport(viewport);
    const errors = gather(page);
    return {
      errors: async () => errors,
      evaluate: (fn, arg) => page.evaluate(fn, arg),
      press: (key) => chord(page.keyboard, key),
      type: (text) => page.keyboard.type(text),
      click: (selector) => page.click(selector),
      goto: (url) => page.goto(url),
      reload: () => page.reload(),
      screenshot: (file) => page.screenshot({ path: file }),
      answer: async (accept, action) => {
        const asked = new Promise((resolve) => page.once('dialog', (d) => resolve(accept ? d.accept() : d.dismiss())));
        await action();
        await asked;
      },
      front: () => page.bringToFront(),
      tab: () => wrap(context, viewport),
      closetab: () => page.close(),
      close: () => context.close(),
    };
  }

  return {
    open: async (viewport) => wrap(await browser.createBrowserContext(), viewport),
    close: () => browser.close(),
  };
}

// ---- WebKit: WebKitWebDriver and selenium-webdriver ------------------------

const WEBKITDRIVER = '/usr/bin/WebKitWebDriver';
const XVFB = '/usr/bin/Xvfb';

// MiniBrowser, the browser of the WebKitGTK library's package.
function minibrowser() {
  const dirs = ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib'];
  for (const dir of dirs) {
    const file = path.join(dir, 'webkit2gtk-4.1', 'MiniBrowser');
    if (fs.existsSync(file))
      return file;
  }
  return c.skip('no MiniBrowser of libwebkit2gtk-4.1-0');
}

// An X display of its own: its number, once Xvfb has said it is ready.
function xvfb() {
  const x = start(XVFB, ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  return new Promise((resolve, reject) => {
    let said = '';
    x.stdio[3].on('data', (data) => {
      said += data;
      if (said.includes('\n'))
        resolve({ x, display: said.trim() });
    });
    x.on('exit', () => reject(new Error('Xvfb ended')));
  });
}

function freeport() {
  return new Promise((resolve) => {
    const probe = net.createServer();
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// The driver's server, once it answers that it is ready.
async function webkitdriver(env) {
  for (let tries = 1; ; tries++) {
    const port = await freeport();
    const driver = start(WEBKITDRIVER, [`--port=${port}`, '--host=127.0.0.1'], { stdio: 'ignore', env });
    let ended = false;
    driver.on('exit', () => { ended = true; });
    const url = `http://127.0.0.1:${port}`;
    for (const deadline = Date.now() + WAIT; !ended && Date.now() < deadline; await pause(50)) {
      try {
        // A driver that has taken the connection but does not answer is
        // asked again.
        const status = await (await fetch(`${url}/status`, { signal: AbortSignal.timeout(5000) })).json();
        if (status.value.ready)
          return { daemon: driver, url };
      } catch { /* not listening yet */ }
    }
    if (!ended)
      throw new Error('WebKitWebDriver did not start');
    // The port was taken meanwhile: another one, a few times.
    if (tries === 5)
      throw new Error('WebKitWebDriver ended at once five times');
  }
}

// Key names as playwright gives them, in WebDriver's codes.
function webdriverkey(Key, name) {
  const named = {
    ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN,
    Escape: Key.ESCAPE, Enter: Key.RETURN, Tab: Key.TAB, Backspace: Key.BACK_SPACE,
    Shift: Key.SHIFT, Control: Key.CONTROL,
  };
  if (/^F\d+$/.test(name))
    return Key[name];
  return named[name] || name;
}

// Run in the page by selenium as an asynchronous script: the function given
// as text, its promise's value or error given back.
const ASYNC = `const done = arguments[arguments.length - 1];
Promise.resolve().then(() => (FN)(arguments[0])).then(
  (v) => done({ v: v === undefined ? null : v }), (e) => done({ e: String(e && e.stack || e) }));`;

async function webkit(options) {
  const selenium = need('selenium-webdriver');
  needfile(WEBKITDRIVER, 'WebKitWebDriver');
  needfile(XVFB, 'Xvfb');
  const binary = minibrowser();
  // GTK's settings say whether animations are wanted, and WebKitGTK answers
  // prefers-reduced-motion from them.
  const config = fs.mkdtempSync(path.join(os.tmpdir(), 'vantor-gtk-'));
  process.on('exit', () => fs.rmSync(config, { recursive: true, force: true }));
  fs.mkdirSync(path.join(config, 'gtk-3.0'));
  fs.writeFileSync(path.join(config, 'gtk-3.0', 'settings.ini'),
    `[Settings]\ngtk-enable-animations=${options.reducedMotion ? 0 : 1}\n`);
  const { x, display } = await xvfb();
  // LANG: a language as a user's browser has one, where the machine's
  // locale is C (uPlot formats numbers in navigator.language).
  // WEBKIT_DISABLE_COMPOSITING_MODE: the page drawn without OpenGL, which
  // under Xvfb is Mesa's software renderer, whose painting and compositing
  // threads crash now and then on a loaded machine and take the page with
  // them.
  const env = {
    ...process.env, DISPLAY: `:${display}`, XDG_CONFIG_HOME: config, LANG: 'en_US.UTF-8',
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
  };
  const { Key } = selenium;
  const sessions = new Set();  // each session's end

  // One MiniBrowser, of a driver of its own (a driver has one session at a
  // time): its pages are its tabs, each a window handle, and the page a
  // frame of it where it is shown at a phone's size.
  async function session(viewport) {
    const { daemon, url: server } = await webkitdriver(env);
    const driver = await new selenium.Builder().usingServer(server).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary, args: ['--automation'] },
    }).build();
    const ending = async () => {
      sessions.delete(ending);
      await driver.quit();
      stop(daemon);
    };
    sessions.add(ending);
    await driver.manage().setTimeouts({ script: WAIT, pageLoad: WAIT });
    const phone = viewport.width < 447;
    // The window is as large as the page asks, with room for the browser's own bars.
    const want = phone ? c.DESKTOP : viewport;
    await driver.manage().window().setRect({ width: want.width, height: want.height });
    const [w, h] = await driver.executeScript('return [innerWidth, innerHeight]');
    await driver.manage().window().setRect({ width: 2 * want.width - w, height: 2 * want.height - h });
    let current = await driver.getWindowHandle();
    let navigations = 0;
    const seen = [];  // errors read before a reload or a close

    function wrap(handle) {
      let framed = false;
      async function use(frame = true) {
        if (current !== handle) {
          await driver.switchTo().window(handle);
          current = handle;
          framed = false;
        }
        if (!frame && framed) {
          await driver.switchTo().defaultContent();
          framed = false;
        }
        if (frame && phone && !framed) {
          await driver.switchTo().frame(0);
          framed = true;
        }
      }
      async function evaluate(fn, arg) {
        await use();
        const got = await driver.executeAsyncScript(ASYNC.replace('FN', String(fn)), arg === undefined ? null : arg);
        if (got.e)
          throw new Error(got.e);
        return got.v;
      }
      async function keep() {
        seen.push(...await evaluate(() => window.pageerrors || []));
      }
      // A navigation, and then the new document once it has loaded, the
      // page's frame in it too where there is one. The driver may answer
      // the navigation before the old document has gone, and a script run
      // while it goes fails ("Could not parse script result") or never
      // ends; so the old document is marked first, and the test's scripts
      // wait until a document without the mark has loaded. Only this read,
      // which changes nothing, is tried again when it fails.
      async function navigate(go) {
        await use(false);
        const mark = `navigation ${++navigations}`;
        await driver.executeScript('window.vantorleft = arguments[0]', mark);
        await go();
        const deadline = Date.now() + WAIT;
        for (let why = ''; ; await pause(20)) {
          try {
            why = await driver.executeScript(`if (window.vantorleft === arguments[0]) return 'the old document';
              if (document.readyState !== 'complete') return 'the page loading';
              if (arguments[1] && !(frames[0] && frames[0].location.href !== 'about:blank'
                && frames[0].document.readyState === 'complete')) return 'its frame loading';
              return '';`, mark, phone);
          } catch (error) {
            why = String(error);
          }
          if (!why)
            break;
          if (Date.now() > deadline)
            throw new Error(`waited in vain for the new page: ${why}`);
        }
      }
      return {
        errors: async () => [...seen, ...await evaluate(() => window.pageerrors || [])],
        evaluate,
        press: async (key) => {
          await use();
          const parts = key.length > 1 ? key.split('+').map((k) => webdriverkey(Key, k)) : [key];
          const main = parts.pop();
          let actions = driver.actions();
          for (const modifier of parts)
            actions = actions.keyDown(modifier);
          actions = actions.keyDown(main).keyUp(main);
          for (const modifier of parts.reverse())
            actions = actions.keyUp(modifier);
          await actions.perform();
        },
        type: async (text) => {
          await use();
          await driver.actions().sendKeys(text).perform();
        },
        click: async (selector) => {
          await use();
          await driver.findElement(selenium.By.css(selector)).click();
        },
        goto: (url) => navigate(() => driver.get(phone ? new URL('phone.html', url).href : url)),
        reload: async () => {
          await keep();
          await navigate(() => driver.navigate().refresh());
        },
        screenshot: async (file) => {
          await use();
          fs.writeFileSync(file, Buffer.from(await driver.takeScreenshot(), 'base64'));
        },
        // The driver's key press waits for the page, and so for the
        // dialogue, which is answered meanwhile.
        answer: async (accept, action) => {
          const acting = action();
          await driver.wait(selenium.until.alertIsPresent(), WAIT);
          const alert = await driver.switchTo().alert();
          await (accept ? alert.accept() : alert.dismiss());
          await acting;
        },
        front: async () => {
          await use();
          await driver.switchTo().window(handle);
        },
        // A window of its own: MiniBrowser shows one tab of a window, and
        // hides the others from their pages even once switched to.
        tab: async () => {
          await use();
          await driver.switchTo().newWindow('window');
          current = await driver.getWindowHandle();
          return wrap(current);
        },
        closetab: async () => {
          await use();
          await keep();
          await driver.close();
          current = null;
        },
        close: async () => {
          await keep();
          await ending();
        },
      };
    }
    return wrap(current);
  }

  return {
    open: session,
    close: async () => {
      for (const ending of sessions)
        await ending();
      stop(x);
    },
  };
}

const BROWSERS = { chromium, firefox, webkit };

// ---- the tests' words ----------------------------------------------------

// A page's operations with the words of the tests around them.
function page(untracked) {
  const raw = tracked(untracked);
  const p = {
    ...raw,
    // Waits until fn(arg), run in the page, gives a true value; gives it.
    until: async (fn, arg, what = String(fn)) => {
      const step = { what: `for ${what}`, since: Date.now(), done: false };
      waiting = step;
      for (const deadline = Date.now() + WAIT; ; await pause(20)) {
        const got = await raw.evaluate(fn, arg);
        if (got) {
          step.done = true;
          return got;
        }
        if (Date.now() > deadline)
          throw new Error(`waited in vain for ${what}`);
      }
    },
    // Until the engine has taken every key given and waits for the next.
    idle: () => p.until(() => document.getElementById('screen')?.dataset.state === 'waiting', null, 'the engine to wait'),
    keys: async (...names) => {
      for (const name of names)
        await raw.press(name);
      await p.idle();
    },
    focus: (selector) => raw.evaluate((s) => { document.querySelector(s).focus(); }, selector),
    attr: (selector, name) => raw.evaluate(([s, n]) => document.querySelector(s)?.getAttribute(n) ?? null, [selector, name]),
    text: (selector) => raw.evaluate((s) => document.querySelector(s).textContent, selector),
    // The screen's lines as its text gives them, trailing blanks dropped.
    lines: () => raw.evaluate(() => [...document.getElementById('screen').children]
      .map((line) => line.textContent.replace(/\s+$/, ''))),
    line: async (y) => (await p.lines())[y],
    cells: () => raw.evaluate(c.screencells),
    // Until the page has shown a file's download: ENGINE.LOG's bytes, as
    // latin1 text, read from the link as the browser saves it, the saving
    // itself left out.
    download: async () => {
      await raw.evaluate(() => {
        window.downloaded = undefined;
        window.addEventListener('click', (event) => {
          const link = event.target.closest('#log-download');
          if (!link)
            return;
          event.preventDefault();
          fetch(link.href).then((r) => r.arrayBuffer()).then((data) => {
            window.downloaded = [link.download, String.fromCharCode(...new Uint8Array(data))];
          });
        }, { once: true });
      });
      await raw.click('#log-download');
      const [name, bytes] = await p.until(() => window.downloaded, null, 'the download');
      assert.equal(name, 'ENGINE.LOG');
      return bytes;
    },
    // The tab brought to the front, once the page sees it is shown.
    front: async () => {
      await raw.front();
      await p.until(() => document.visibilityState === 'visible', null, 'the tab shown');
    },
    // Another tab of the same storage, at url.
    tab: async (url, wait) => ready(page(await raw.tab()), url, wait),
    // Closes the tab, or the page with all its tabs.
    closetab: async () => {
      const errors = await raw.errors();
      await raw.closetab();
      assert.deepEqual(errors, [], 'the tab reported errors');
    },
    close: async () => {
      const errors = await raw.errors();
      await raw.close();
      assert.deepEqual(errors, [], 'the page reported errors');
    },
  };
  return p;
}

async function ready(p, url, wait) {
  await p.goto(url);
  if (wait !== false)
    await p.idle();
  return p;
}

// The browser the test file names (node FILE BROWSER), launched once its
// page is built: { name, open(url, options), close() }. open gives a page
// of its own storage, at a desktop's size or options.viewport, once the
// engine waits for its first key (options.wait false: once loaded); a
// page's tab() another page of the same storage. With options.reducedMotion
// the browser is one that asks for reduced motion; options.browser names
// the browser in place of the argument.
async function launch(options = {}) {
  const name = options.browser || process.argv[2];
  if (!BROWSERS[name])
    throw new Error(`name a browser: ${Object.keys(BROWSERS).join(', ')}`);
  c.needbuilt('index.html', 'vantor.js');
  const browser = await BROWSERS[name](options);
  return {
    name,
    open: async (url, o = {}) => ready(page(await browser.open(o.viewport || c.DESKTOP)), url, o.wait),
    close: browser.close,
  };
}

module.exports = { launch, site };
