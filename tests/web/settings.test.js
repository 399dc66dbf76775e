// The page's settings tables against what uses them, without a browser:
// the paces slowest first, as the engine pauses at each (a pace made
// slower than the one before it fails here), a name that is no pace
// refused aloud, and index.html's lists of paces and of functions
// offering each pace and each function of the modules' tables, by its
// name, in their order, with their texts (an <option> missing, misspelt
// or left over fails here).
//
//   node tests/web/settings.test.js

'use strict';

const { test, before } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

const web = path.resolve(__dirname, '..', '..', 'web');
const load = (name) => import(pathToFileURL(path.join(web, 'src', name)).href);
let paces, pace, fn;
before(async () => {
  globalThis.document = { getElementById: () => null };  // a page without #pace
  paces = await load('pure/paces.js');
  pace = await load('panel/pace.js');
  fn = await load('pure/fntable.js');
});

// The options of index.html's select of that id: [value, text, selected].
function options(id) {
  const html = fs.readFileSync(path.join(web, 'index.html'), 'utf8');
  const select = new RegExp(`<select id="${id}"[^>]*>([\\s\\S]*?)</select>`).exec(html);
  assert.ok(select, `index.html has #${id}`);
  return [...select[1].matchAll(/<option value="([^"]*)"( selected)?>([^<]*)<\/option>/g)]
    .map((m) => [m[1], m[3], !!m[2]]);
}

// The pause the engine makes at each step at the pace of that name, where
// pace.js sets it without a page: console.error heard rather than shown.
function pauseat(name, errors = []) {
  const said = console.error;
  console.error = (...words) => errors.push(words.join(' '));
  try {
    pace.setpace(name);
  } finally {
    console.error = said;
  }
  return pace.pause();
}

test('the paces, slowest first: slow, as built, quick, then none', () => {
  const ms = (names) => names.map((name) => pauseat(name));
  const slowfirst = (names) => {
    const pauses = ms(names);
    for (let i = 1; i < pauses.length; i++)
      assert.ok(pauses[i] < pauses[i - 1], `the pauses of ${names.join(', ')}: ${pauses.join(', ')} ms`);
  };
  slowfirst(['slow', 'built', 'quick', 'none']);
  slowfirst(Object.keys(paces.PACES));  // as the list offers them
  const [built, none] = ms(['built', 'none']);
  assert.equal(built, 100, 'as built is the port\'s own 100 ms');
  assert.ok(none < 0, 'no pause at none');
});

test('a name that is no pace is refused aloud, and the pace stays', () => {
  for (const name of ['quik', 'Quick', '', 'toString'])  {
    const errors = [];
    assert.equal(pauseat('slow'), 600);
    assert.equal(pauseat(name, errors), 600, `"${name}" leaves the pace slow`);
    assert.equal(errors.length, 1, `"${name}" refused with one message`);
    assert.match(errors[0], new RegExp(`no pace "${name}"`));
  }
});

test('index.html offers every pace and every function of the tables, in order, each once', () => {
  const cases = [
    ['pace', Object.entries(paces.PACES).map(([name, p]) => [name, p.offered]), 'built'],
    ['fn-name', Object.entries(fn.FUNCTIONS).map(([name, f]) => [name, f.offered]), 'log10'],
  ];
  for (const [id, table, chosen] of cases) {
    const offered = options(id);
    assert.deepEqual(offered.map(([value, text]) => [value, text]), table, `#${id}'s options`);
    assert.deepEqual(offered.filter((o) => o[2]).map((o) => o[0]), [chosen], `#${id}'s chosen option`);
  }
});
