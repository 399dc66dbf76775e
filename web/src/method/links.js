// Links to what the engine holds, to hand out: "Copy link" beside the
// engine (#engine-copy) gives, whatever is on the engine, an address that
// opens that state again, and an address with such a fragment is followed
// as the page opens (and when the fragment changes).
//
// The fragment's words, joined by &:
//   lesson=ID         a lesson (lessons.js), as its button starts it
//   answers=A,B,...   the calculator's answers; a report they complete is
//                     keyed into the engine
//   rows=T,D1,...,D7  the rows' signed values, keyed in as they were at
//                     the counter's 0 (the rows shown, turned back turns
//                     times, which is exact), with mode=set or run
//   turns=N           the turns done from there (a lesson's own included)
//   pace=NAME         the pace (#pace), view=page or class (#view)
// A polynomial's run is given as the answers with its X at the counter's 0,
// a table of a function as its lesson or as its rows. A link that cannot
// be followed says why in #link-note and keys nothing.

import { engine } from '../../../engine/web/host.js';
import { key } from '../../../engine/web/keys.js';
import { knownrun } from '../operator/check.js';
import { rekey } from '../operator/operator.js';
import { answer } from '../operator/report.js';
import { currentpace, setpace } from '../panel/pace.js';
import { seen } from '../panel/panel.js';
import { row, signed } from '../pure/tens.js';
import { $, copylink } from '../shared/dom.js';
import { currentview, setview } from '../shared/look.js';
import { LESSONS, currentlesson, lesson, teach } from './lessons.js';

const WORDS = ['lesson', 'answers', 'rows', 'mode', 'turns', 'pace', 'view'];
const PACES = ['slow', 'built', 'quick', 'none', 'step'];
const MOSTTURNS = 100000;
const F5 = key('F5');

// The rows turned back n turns: each row less the row above it as it
// stands after the turn, from T upwards. rows: T, d1, ..., d7.
/** @param {bigint[]} rows @param {number} n */
export function unturn(rows, n) {
  const r = rows.map((v) => row(v));
  for (let i = 0; i < n; i++)
    for (let k = 0; k < 7; k++)
      r[k] = row(r[k] - r[k + 1]);
  return r.map(signed);
}

// The fragment's words, or { error }. Each value is read as its percent
// escapes say, or as it stands where they are malformed.
/** @param {string} fragment */
export function readlink(fragment) {
  /** @type {Record<string, any>} */
  const words = {};
  for (const word of fragment.replace(/^#/, '').split('&')) {
    const at = word.indexOf('=');
    const key = at < 0 ? word : word.slice(0, at);
    let value = at < 0 ? '' : word.slice(at + 1);
    try {
      value = decodeURIComponent(value);
    } catch {
      // as it stands
    }
    if (!WORDS.includes(key))
      return { error: `"${key}" is not a word this page's links use` };
    words[key] = value;
  }
  const kinds = ['lesson', 'answers', 'rows'].filter((k) => k in words);
  if (kinds.length > 1)
    return { error: `it names both ${kinds.join(' and ')}` };
  if ('lesson' in words && !LESSONS.some((l) => l.id === words.lesson))
    return { error: `there is no lesson "${words.lesson}"` };
  if ('rows' in words) {
    const values = words.rows.split(',');
    if (values.length !== 8 || !values.every((/** @type {string} */ v) => /^-?\d{1,31}$/.test(v)))
      return { error: 'its rows are not eight whole numbers, T first' };
    words.rows = values.map(BigInt);
    if (words.rows.some((/** @type {bigint} */ v) => signed(v) !== v))
      return { error: 'its rows hold more than the engine\'s 31 digits' };
    if ('mode' in words && !['set', 'run'].includes(words.mode))
      return { error: `"${words.mode}" is no mode: set or run` };
  }
  if ('turns' in words) {
    if (!/^\d+$/.test(words.turns) || Number(words.turns) > MOSTTURNS)
      return { error: `"${words.turns}" turns: give a whole number up to ${MOSTTURNS.toLocaleString('en')}` };
    words.turns = Number(words.turns);
  }
  if ('pace' in words && !PACES.includes(words.pace))
    return { error: `"${words.pace}" is no pace of this page` };
  if ('view' in words && !['page', 'class'].includes(words.view))
    return { error: `"${words.view}" is no view: page or class` };
  return { words };
}

// The link to what the engine shows now.
export function statelink() {
  const shown = seen();
  const params = new URLSearchParams();
  const current = currentlesson();
  const poly = knownrun();
  const turns = shown.turns || 0;
  if (current) {
    params.set('lesson', current);
  } else if (poly && poly.poly && Array.isArray(poly.poly.words)) {
    params.set('answers', poly.poly.words.slice(0, -1).concat(poly.x0).join(','));
  } else if (!shown.rows.includes(null)) {
    params.set('rows', shown.rows.slice().reverse().map((d) => signed(BigInt(d || 0)).toString()).join(','));
    params.set('mode', shown.set ? 'set' : 'run');
  }
  if (turns && !(current && 'fn' in lesson(current)))
    params.set('turns', String(turns));
  params.set('pace', currentpace());
  params.set('view', currentview());
  return location.href.split('#')[0] + '#' + params.toString().replace(/%2C/g, ',');
}

// The turns after what the link keys in, F5 each; in RUN mode already.
const turnkeys = (/** @type {number} */ n) => Array.from({ length: n }, () => F5);

// Follows the address's fragment, if it has one of these words. The turns
// are made at no pause, and the link's pace (or the one before) set once
// the page has typed them.
function openlink() {
  if (!/^#(lesson|answers|rows)=/.test(location.hash))
    return;
  const note = $('link-note');
  const read = readlink(location.hash);
  if (read.error !== undefined || !read.words) {
    note.textContent = `This link cannot be followed: ${read.error}. Nothing was keyed in.`;
    return;
  }
  note.textContent = '';
  const words = read.words;
  if (words.view)
    setview(words.view);
  const pace = words.pace || currentpace();
  const turns = words.turns || 0;
  if (turns) {
    setpace('none');
    const off = engine.on('typed', () => {
      off();
      setpace(pace);
    });
  } else {
    setpace(pace);
  }
  if ('lesson' in words) {
    teach(words.lesson, words.turns);
  } else if ('answers' in words) {
    answer(words.answers.split(','), () => turnkeys(turns));
  } else {
    const set = words.mode === 'set';
    const from = unturn(words.rows, turns);
    rekey(from.slice().reverse().map((v) => row(v).toString().padStart(31, '0')), turns ? false : set,
      () => turnkeys(turns).concat(set && turns ? [key('F4')] : []));
  }
}

export function setuplinks() {
  const button = $('engine-copy');
  if (button)
    button.addEventListener('click', () => copylink(statelink(), 'engine-copy', 'engine-copied'));
  window.addEventListener('hashchange', openlink);
  openlink();
}
