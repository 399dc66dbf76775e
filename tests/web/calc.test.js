// The calculator panel in headless Chromium: every dialogue of
// tests/setup/dialogues typed into the input line, line by line, must leave a
// transcript that, with the typed echo taken out, is the POSIX program's
// standard output and its standard error (the notes on answers not taken as
// written, the end-of-input message, the warning that settings are not
// exact, given from where they are rounded) and exit status; a note shows
// under the answer it is about, before the next prompt; prompts show before
// the program waits; Ctrl+D and the end button end the input; "Run again"
// starts a fresh program. The dialogues run on the panels' own
// page and, once it is built, on the full page, from file:// and from a
// local server.
//
//   node tests/web/calc.test.js     (VANTOR_WEB: the build's web folder)

'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { panelspage } = require('./calcpage.js');
const { webdir, fileurl, serve, launch, browsepage, closepage } = require('./harness.js');

const dialogues = path.resolve(__dirname, '..', 'setup', 'dialogues');
const names = fs.readdirSync(dialogues).filter((f) => f.endsWith('.in')).map((f) => f.slice(0, -3)).sort();
const fullpage = path.join(webdir, 'index.html');

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

// The transcript taken apart: the program's output, the typed echo, the
// standard error, the whole text, and the panel's state.
function transcript(page) {
  return page.evaluate(() => {
    const out = document.getElementById('calc-output');
    const parts = { stdout: '', typed: '', stderr: '', text: out.textContent };
    for (const node of out.childNodes) {
      const kind = node.nodeType === Node.TEXT_NODE ? 'stdout'
        : node.classList.contains('typed') ? 'typed'
        : node.classList.contains('stderr') ? 'stderr' : 'stdout';
      parts[kind] += node.textContent;
    }
    parts.state = out.dataset.state;
    parts.status = out.dataset.status;
    return parts;
  });
}

function ended(page) {
  return page.waitForFunction(() => document.getElementById('calc-output').dataset.state === 'ended');
}

// Records whether each Ctrl+D reaching the window was cancelled.
function watchctrld(page) {
  return page.evaluate(() => {
    window.ctrld = [];
    window.addEventListener('keydown', (event) => {
      if (event.ctrlKey && event.key.toLowerCase() === 'd')
        window.ctrld.push(event.defaultPrevented);
    });
  });
}

// Types NAME.in as a user would: each line, then Enter; a last line without
// a line end, then Ctrl+D; and where the dialogue ends early (NAME.status),
// a Ctrl+D on the empty line to end the input.
async function typein(page, name) {
  const input = fs.readFileSync(path.join(dialogues, `${name}.in`), 'utf8');
  for (const line of input.split(/(?<=\n)/).filter(Boolean)) {
    await page.fill('#calc-input', line.replace(/\n$/, ''));
    await page.press('#calc-input', line.endsWith('\n') ? 'Enter' : 'Control+D');
  }
  if (fs.existsSync(path.join(dialogues, `${name}.status`)))
    await page.press('#calc-input', 'Control+D');
  await ended(page);
  return input;
}

async function checkdialogue(page, name) {
  const input = await typein(page, name);
  const got = await transcript(page);
  const out = fs.readFileSync(path.join(dialogues, `${name}.out`), 'utf8');
  const errfile = path.join(dialogues, `${name}.err`);
  const err = fs.existsSync(errfile) ? fs.readFileSync(errfile, 'utf8') : '';
  const statusfile = path.join(dialogues, `${name}.status`);
  const status = fs.existsSync(statusfile) ? fs.readFileSync(statusfile, 'utf8').trim() : '0';
  assert.equal(got.stdout, out, 'standard output');
  assert.equal(got.stderr, err, 'standard error');
  assert.equal(got.typed, input, 'the typed echo');
  assert.equal(got.status, status, 'exit status');
  assert.equal(await page.isDisabled('#calc-input'), true, 'input closed at the end');
}

async function everydialogue(t, url) {
  const page = await browsepage(browser, url);
  await watchctrld(page);
  for (const [i, name] of names.entries()) {
    await t.test(name, async () => {
      if (i > 0)
        await page.click('#calc-again');
      await checkdialogue(page, name);
    });
  }
  const ctrld = await page.evaluate(() => window.ctrld);
  assert.ok(ctrld.length >= 5 && ctrld.every(Boolean), `Ctrl+D cancelled for the browser: ${ctrld}`);
  await closepage(page);
}

test('every dialogue through the panels page from file://', async (t) => {
  await everydialogue(t, panelspage());
});

test('every dialogue through the full page from file://', async (t) => {
  if (!fs.existsSync(fullpage))
    return t.skip(`${fullpage} is not built`);
  await everydialogue(t, fileurl);
});

test('dialogues through the full page from a local server', async (t) => {
  if (!fs.existsSync(fullpage))
    return t.skip(`${fullpage} is not built`);
  const page = await browsepage(browser, await serve());
  await checkdialogue(page, 'large');
  await page.click('#calc-again');
  await checkdialogue(page, 'eofcoef');
  await closepage(page);
});

test('each prompt shows before the program waits, the echo after it', async () => {
  const page = await browsepage(browser, panelspage());
  const steps = [ // a typed line, and the prompt the program then waits at
    [null, 'Enter order of polynomial (2-7)? '],
    ['2', 'Enter constant: '],
    ['0', 'Enter coefficient of 1st order term: '],
    ['0', 'Enter coefficient of 2nd order term: '],
    ['1', 'Starting value for X? '],
  ];
  for (const [line, prompt] of steps) {
    if (line !== null) {
      await page.fill('#calc-input', line);
      await page.press('#calc-input', 'Enter');
    }
    await page.waitForFunction((p) => document.getElementById('calc-output').textContent.endsWith(p), prompt);
    assert.equal((await transcript(page)).state, 'running');
  }
  await page.fill('#calc-input', '10');
  await page.press('#calc-input', 'Enter');
  await ended(page);
  const got = await transcript(page);
  assert.ok(got.text.startsWith('Enter order of polynomial (2-7)? 2\n\nEnter constant: 0\n'), got.text);
  assert.ok(got.text.endsWith('Starting value for X? 10\n\nd2: 2\nd1: 19\n T: 100\n'), got.text);
  const selected = await page.evaluate(() => {
    const range = document.createRange();
    range.selectNodeContents(document.getElementById('calc-output'));
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    return getSelection().toString();
  });
  // The selection drops the last line end, as Chromium does in a pre.
  assert.equal(selected, got.text.replace(/\n$/, ''), 'the transcript can be selected and copied');
  await closepage(page);
});

test('a note shows under its answer, before the next prompt', async () => {
  const page = await browsepage(browser, panelspage());
  for (const [line, after] of [['8', 'Enter order of polynomial (2-7)? '], ['2', 'Enter constant: '],
    ['3.7', '1st order term: ']]) {
    await page.fill('#calc-input', line);
    await page.press('#calc-input', 'Enter');
    await page.waitForFunction((p) => document.getElementById('calc-output').textContent.endsWith(p), after);
  }
  const got = await transcript(page);
  assert.equal(got.text, 'Enter order of polynomial (2-7)? 8\nNote: the order must be 2 to 7\n\n'
    + 'Enter order of polynomial (2-7)? 2\n\nEnter constant: 3.7\nNote: "3.7" read as 3\n'
    + 'Enter coefficient of 1st order term: ');
  assert.equal(got.stderr, 'Note: the order must be 2 to 7\nNote: "3.7" read as 3\n');
  await closepage(page);
});

test('Run again restarts a fresh program, also in the middle of a dialogue', async () => {
  const page = await browsepage(browser, panelspage());
  await page.fill('#calc-input', '3 5');
  await page.press('#calc-input', 'Enter');
  await page.waitForFunction(() => document.getElementById('calc-output').textContent.endsWith('1st order term: '));
  await page.click('#calc-again');
  await page.waitForFunction(() => document.getElementById('calc-output').textContent !== '');
  let got = await transcript(page);
  assert.equal(got.text, 'Enter order of polynomial (2-7)? ');
  assert.equal(got.state, 'running');
  assert.equal(got.status, undefined);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'calc-input');
  // The abandoned program's answers must not reach the new one: order 2
  // here, where the first run had order 3 and constant 5.
  await checkdialogue(page, 'square');
  // The end button ends the input as Ctrl+D does.
  await page.click('#calc-again');
  await page.click('#calc-end');
  await ended(page);
  got = await transcript(page);
  assert.equal(got.stdout, 'Enter order of polynomial (2-7)? \n');
  assert.equal(got.stderr, 'Input ended before every answer was given.\n');
  assert.equal(got.status, '1');
  await closepage(page);
});
