// The page's side of the engine's port (port.cpp calls Module.host): the
// screen, the keys, the bell and ENGINE.LOG for one run of the engine.
//
// startengine(options) starts a fresh instance of the engine (vantor.js,
// createEngine) and returns the run:
//   options.screen    a cellscreen, 80x25 or the palmtop's 40x16
//   options.palmtop   the identification answers as the HP 95LX
//   options.pause     gives each pause of a turn in ms, or below 0 for none
//                     (the page's pace); 100 ms where not given. A pause of
//                     0 ms between pauses of none is the browser's turn: the
//                     engine takes it between two turns of a continuous run
//                     (or at its next key read), not in the middle of one.
//   options.sleep     makes a pause of ms, a promise (the page's pace may
//                     wait for a press instead); a timer where not given.
//                     The engine does not wait at a pause: it makes the
//                     turn's steps at once, and the page shows them one by
//                     one, each pause asked of options.pause and made as it
//                     comes (below)
//   options.ask       asks before the user's quit key (F10, or the character
//                     of its code) goes to the engine, given go(), which
//                     gives it: true where the key waits for the answer, false
//                     where it goes at once. Not asked where the key only
//                     stops a continuous run, as any key does there.
//
// Lines and screen: where the engine pauses, each line is stored, its
// transaction complete, before the engine goes on. Where it pauses not at
// all (no pause), its lines are queued and stored together each time the
// engine lets the browser have its turn, in one transaction, and the
// engine goes on once they are stored, or, where they are stored beside
// it (storage.js's worker) and a store takes long, turns on meanwhile, at
// most AHEAD of its stretches ahead of the lines stored. Either way the
// screen shows what the engine sent only once every line written before it
// is stored (screen.js's snapshots), and `stored` is told of the lines
// then, in order, before the screen shows it: a reload or a closed tab at
// any moment loses no line that the screen, the table or the chart showed.
// A queued line that cannot be stored fails the engine's next write, which
// says so on its screen.
//
// The run takes keys as the codes the engine's key read gives: press(codes)
// for one key, keydown(event) for the physical keyboard and tap(x, y) for a
// cell of the screen (the menu line's commands). The engine keeps them as a
// PC's keyboard buffer does (port.cpp): every key that comes while it
// waits for one, and while it is busy only as long as fewer than 15 wait;
// press tells whether the key was taken. state() is "running", "waiting"
// (for a key, with none at hand) or "ended" (after quit).
//
// The page can also type for the user, as an operator beside the engine
// (web/src/operator): hold(true) keeps the user's keys aside, type(codes)
// gives the page's own, one key or several, which its typist paces and the
// engine never drops,
// hold(false) gives the kept keys in order, as keys that came while the
// engine was busy. settled() resolves once the
// engine has taken every key and waits for the next: to true, or to false
// once the engine has quit.
//
// What every run does is told on one emitter, `engine`, each event with
// the run it comes from last:
//   waiting (run)        the engine waits for a key with none at hand
//   running (run)        it goes on, with a key
//   ended (run)          the quit screen is shown
//   key (codes, run)     the engine reads the first code of a key, the
//                        screen then showing all that the key before it did
//   shown (run)          the screen is brought up to date where it
//                        changed, every line written before it stored
//   stored (lines, run)  lines are stored in ENGINE.LOG (each its 31 digits
//                        and CR LF), those of one transaction at once
//   log (state, run)     what became of the engine's open of ENGINE.LOG:
//                        "open", "elsewhere" (another tab writes it) or
//                        "failed" (the storage cannot be used); first
//                        "reading" where the open waits for the lines
//                        stored before to be read
//   bell (run)           the bell, for its visible half
// The page's own events go on it too: the operator's "typing" (run), as
// it starts to type into the engine, and "typed" (run), once it is done.
//
// hearbell() lets the bell sound from the user's first key or tap on.
//
// describelines(f) has the page say what it knows of the lines as they are
// handed to their transaction, stored with them (storage.js's meaning):
// f(lines, first, screen, turned, run) gets the lines (each with its CR
// LF), the number of lines stored before them, the screen's lines of text
// as the engine has sent them then, and whether the last of the lines is
// a turn's whose counter the screen does not show yet (a line written as
// the engine pauses, before the turn is counted), and gives what to keep,
// or null.

import { eventcodes, isquit, key } from './keys.js';
import { enginelog } from './storage.js';
import { emitter } from '../../web/src/shared/emitter.js';

// How a key comes to the engine (port.cpp's presskey): pressed now, typed
// by the page, or pressed while the page typed.
const PRESSED = 0;
const TYPED = 1;
const KEPT = 2;

// A wait of 0 ms that the browser does not stretch, as it does a timer's
// after a few in a row.
/** @type {(() => void)[]} */
const yields = [];
const channel = new MessageChannel();
channel.port1.onmessage = () => { yields.shift()?.(); };
/** @param {number} ms @returns {Promise<void>} */
function sleep(ms) {
  return new Promise((wake) => {
    if (ms > 0) {
      setTimeout(wake, ms);
    } else {
      yields.push(wake);
      channel.port2.postMessage(0);
    }
  });
}

export const engine = emitter();

// How many stretches of a continuous run the engine may turn ahead of the
// lines stored, where they are stored beside it and a store takes
// QUICKSTORE ms or more. A quicker store is waited for: the engine then
// idles a fraction of its stretch, and its lines show at the stretch's
// end, not at the next one's.
const AHEAD = 1;
const QUICKSTORE = 1.5;

/** @typedef {(lines: string[], first: number, screen: string[], turned: boolean, run: EngineRun) => unknown} Describer */
/** @type {Describer | null} */
let describer = null;
/** @param {Describer} f */
export function describelines(f) {
  describer = f;
}

// The bell's tone needs an audio context, which a page may start only
// after the user has acted on it; until then the bell is only seen. A
// context made by a key starts a moment later (later still on a busy
// machine, never where there is no sound device), and a bell meanwhile
// sounds once it has started: at most OWED of them wait.
/** @type {AudioContext | null} */
let audio = null;
const OWED = 3;
let owed = 0;
function unlock() {
  if (audio || !window.AudioContext)
    return;
  try {
    audio = new AudioContext();
  } catch {
    audio = null;
  }
}

export function hearbell() {
  ['keydown', 'pointerdown'].forEach((type) => {
    document.addEventListener(type, unlock, { capture: true });
  });
}

// A tone lasts TONE ms. Bells rung faster than tones can be told apart
// (at no pause a run may ring at every turn, thousands a second) sound
// OWED at once and then one a tone's length.
const TONE = 120;
let credit = OWED;        // the tones that may sound now
let refilled = -Infinity;  // when credit was last worked out

function tone() {
  if (!audio)
    return;
  const now = performance.now();
  credit = Math.min(OWED, credit + (now - refilled) / TONE);
  refilled = now;
  if (credit < 1)
    return;
  credit--;
  if (audio.state === 'running') {
    beep();
  } else if (owed < OWED) {
    owed++;
    audio.resume().then(() => {
      owed--;
      beep();
    }, () => { owed--; });
  }
}

function beep() {
  if (!audio)
    return;
  const osc = audio.createOscillator();
  const gain = audio.createGain();
  osc.frequency.value = 880;
  gain.gain.value = 0.1;
  osc.connect(gain).connect(audio.destination);
  osc.start();
  osc.stop(audio.currentTime + TONE / 1000);
}

// The codes of a keydown, or null for a key the engine does not take
// (those keep their meaning for the browser). A typed character's code is
// the engine's to give (cp437of); before the engine is up, only printable
// ASCII is taken, whose code in code page 437 is its own.
/** @param {KeyboardEvent} event @param {((u: number) => number) | undefined} cp437of @returns {number[] | null} */
function codesof(event, cp437of) {
  const named = eventcodes(event);
  if (named)
    return named;
  if ((event.ctrlKey || event.metaKey) && !event.getModifierState('AltGraph'))
    return null;
  const chars = Array.from(event.key);
  if (chars.length !== 1)
    return null;
  const u = /** @type {number} */ (chars[0].codePointAt(0));
  const c = cp437of ? cp437of(u) : u >= 32 && u < 127 ? u : 0;
  return c > 0 ? [c] : null;
}

/**
 * @param {{ screen: ReturnType<typeof import('./screen.js').cellscreen>, palmtop: boolean, pause?: () => number,
 *   sleep?: (ms: number) => Promise<void>, ask?: (go: () => void) => boolean }} options
 * @returns {EngineRun}
 */
export function startengine(options) {
  const screen = options.screen;
  /** @type {[number[], number][]} */
  const early = [];    // keys given before the engine can take them, each [codes, how]
  let ready = false;   // the engine's runtime is up: its exported functions work
  /** @type {(() => void) | null} */
  let waiting = null;  // the wait for a key's resolve, while it waits
  /** @type {number[][] | null} */
  let held = null;     // the user's keys while the page types
  /** @type {'running' | 'waiting' | 'ended'} */
  let state = 'running';
  let quick = false;   // the last pause was none: lines are queued
  let due = false;     // the browser's turn is due, between two turns
  let failed = false;  // a queued line could not be stored
  let storing = 0;     // stores begun and not yet done
  let owed = false;    // a key was taken while the engine waited and its steps played
  let until = 0;       // the lines to be written before stopafter's key
  let pausedsince = false;  // the engine paused since it read a key: a line now is a turn's
  /** @type {string[] | null} */
  let rested = null;   // the screen's lines between two turns, their lines all stored
  let looping = false; // in a continuous run, until the key that stops it is read
  /** @type {EngineModule} */
  const module = {};

  // What the page shows of the engine's work, its steps in order: each
  // screen shown, bell rung, key read, line told stored and wait for a
  // key, and at the paced speeds each pause of a turn. The engine does
  // not wait at a pause: it makes its whole turn at once, its steps kept
  // here, and they are played out at the pace, each pause waited for in
  // turn, so that the engine's stack is unwound once a turn (where it
  // waits for a key, or at the end of each turn of a continuous run) and
  // not at each pause. A step that gives a promise holds the steps after
  // it until it resolves. The engine goes on from a wait only once every
  // step it made before it is played out; a key pressed meanwhile is
  // kept as one pressed while the engine turns, as the user sees it, and
  // read once the last step is shown.
  /** @type {(() => Promise<unknown> | void)[]} */
  const steps = [];
  let playing = false;  // a step holds the rest, or they are being played
  /** @param {() => Promise<unknown> | void} step */
  function later(step) {
    steps.push(step);
    if (!playing)
      playout();
  }
  function playout() {
    playing = true;
    for (let step = steps.shift(); step; step = steps.shift()) {
      const held = step();
      if (held) {
        held.then(playout, playout);
        return;
      }
    }
    playing = false;
    if (owed)
      wakeup();
  }

  // A snapshot shown, and told where it changed the screen.
  /** @param {import('./screen.js').Shot} shot */
  function showshot(shot) {
    const version = screen.version();
    screen.show(shot);
    if (screen.version() !== version)
      engine.emit('shown', run);
  }

  // The engine, waiting for a key, goes on with those given it.
  function wakeup() {
    const wake = waiting;
    if (!wake)
      return;
    waiting = null;
    owed = false;
    now('running');
    wake();
  }

  // Each key of codes (one code, or 0 and a second code) to the engine,
  // which tells whether it took them all; a waiting engine goes on with
  // them. Until the engine's runtime is up, keys wait here.
  /** @param {number[]} codes @param {number} how @returns {boolean} */
  function give(codes, how) {
    if (!codes.length)
      return false;
    if (!ready || !module._presskey) {
      early.push([codes.slice(), how]);
      return true;
    }
    // While the steps of a turn play out, the engine turns as the user
    // sees it.
    const as = how === PRESSED && playing ? KEPT : how;
    let taken = 0;
    let keys = 0;
    for (let at = 0; at < codes.length; at += codes[at] === 0 ? 2 : 1, keys++)
      taken += module._presskey(codes[at], codes[at + 1] || 0, as);
    if (!taken)
      return false;
    if (!playing)
      wakeup();
    else if (waiting)
      owed = true;
    return taken === keys;
  }

  /** @param {number[]} codes */
  function type(codes) {
    give(codes, TYPED);
  }

  // The engine's state, on the screen and told.
  /** @param {'running' | 'waiting' | 'ended'} to */
  function now(to) {
    state = to;
    screen.state(to);
    engine.emit(to, run);
  }

  // The lines queued so far stored with what the page knows of them; where
  // they could not be, the engine's next write fails. Resolves to the
  // lines stored, to be told of (told). turned: the last of them is a
  // turn's, not yet counted on the screen.
  /** @param {boolean} [turned] @returns {Promise<string[]>} */
  function store(turned) {
    const f = describer;
    const meaning = f && enginelog.queueing()
      ? (/** @type {string[]} */ lines, /** @type {number} */ first) => f(lines, first, screen.senttext(), !!turned, run) : null;
    storing++;
    return enginelog.store(meaning).then((stored) => {
      storing--;
      if (!stored)
        failed = true;
      return stored || [];
    });
  }

  /** @param {string[]} stored */
  function told(stored) {
    if (stored.length)
      engine.emit('stored', stored, run);
  }

  // The screen as sent so far, shown in its place among the steps once the
  // lines written before it are stored. Resolves once it shows. Between two
  // turns (at), the screen's lines are kept then as the rest the engine
  // last came to.
  /** @param {boolean} [at] @returns {Promise<void>} */
  function present(at) {
    const shot = screen.snapshot();
    const text = at ? screen.senttext() : null;
    const stored = enginelog.queueing() || storing ? store() : null;
    return new Promise((shown) => {
      const show = () => {
        if (text && !failed)
          rested = text;
        showshot(shot);
        shown();
      };
      later(() => (stored ? stored.then(told).then(show) : show()));
    });
  }

  // The cells sent shown as a step of their own where the engine pauses,
  // where it stores each line before it goes on: each step of a turn
  // shows as it is made, at the pace.
  /** @param {number} x @param {number} y */
  function cursor(x, y) {
    screen.cursor(x, y);
    if (quick || enginelog.queueing() || storing)
      return;
    const shot = screen.snapshot();
    later(() => { showshot(shot); });
  }

  // Resolves once the engine waits for a key (true) or has quit (false).
  function settled() {
    if (state !== 'running')
      return Promise.resolve(state === 'waiting');
    return new Promise((resolve) => {
      const offs = [true, false].map((ok) => {
        return engine.on(ok ? 'waiting' : 'ended', (/** @type {EngineRun} */ from) => {
          if (from !== run)
            return;
          offs.forEach((off) => { off(); });
          resolve(ok);
        });
      });
    });
  }

  /** @param {number[]} codes */
  function pressed(codes) {
    if (!held)
      return give(codes, PRESSED);
    held.push(codes.slice());
    return true;
  }

  /** @param {number[]} codes */
  function press(codes) {
    if (options.ask && !looping && isquit(codes) && options.ask(() => pressed(codes)))
      return true;
    return pressed(codes);
  }

  module.host = {
    palmtop: options.palmtop,
    putcell: screen.put,
    putcursor: cursor,
    // Whether the engine pauses, so that each step of a turn can show.
    paced() { return quick ? 0 : 1; },
    // Between two turns of a continuous run, with no key waiting: where it
    // is due, the browser's turn, the screen shown as it is then; where the
    // engine pauses, the rest kept at each.
    between() {
      looping = true;
      return due || !quick ? 1 : 0;
    },
    rest() {
      const shown = present(true);
      if (!quick)
        return playing ? shown.then(() => 0) : 0;
      due = false;
      // The engine goes on once these lines are stored and shown: its
      // stretches posted one after another would otherwise keep the
      // store's confirmations (and the screen's frames) waiting behind
      // them, the lines shown ever later. Where the lines are stored beside
      // it (a worker) and a store takes long, it turns on while they are,
      // at most AHEAD stretches ahead of the lines stored.
      const ahead = !enginelog.parallel() ? 0 : enginelog.took() < QUICKSTORE ? 0 : AHEAD;
      return Promise.all([ahead ? enginelog.ahead(ahead) : shown, sleep(0)]).then(() => 0);
    },
    keyread(first, second) {
      pausedsince = false;
      looping = false;
      later(() => { engine.emit('key', first === 0 ? [0, second] : [first], run); });
    },
    waitkey() {
      due = false;
      /** @type {() => void} */
      let wake = () => {};
      const read = new Promise((resolve) => { wake = () => resolve(undefined); });
      waiting = wake;
      // Told once this wait's screen shows, unless the engine has gone
      // on meanwhile (to another wait, perhaps).
      present(true).then(() => {
        if (waiting === wake && state === 'running')
          now('waiting');
      });
      return read;
    },
    pause() {
      pausedsince = true;
      const ms = options.pause ? options.pause() : 100;
      quick = ms <= 0;
      if (ms !== 0)
        return ms;
      due = true;
      return -1;
    },
    // A pause of a turn, a step: it lasts as the pace is when it comes
    // (Step may be waited for, or the pace changed since), none where
    // there is none then.
    /** @param {number} ms */
    sleep(ms) {
      present();
      later(() => {
        const lasts = options.pause ? options.pause() : ms;
        if (lasts > 0)
          return options.sleep ? options.sleep(lasts) : sleep(lasts);
      });
    },
    bell() {
      later(() => {
        engine.emit('bell', run);
        tone();
      });
    },
    logopen() {
      if (enginelog.unread())
        engine.emit('log', 'reading', run);
      return enginelog.open().then((how) => {
        engine.emit('log', how, run);
        return how === 'open' ? 1 : 0;
      });
    },
    logclose: enginelog.close,
    // A line's digits, in heap from at up to a 0.
    /** @param {Uint8Array} heap @param {number} at */
    logwrite(heap, at) {
      if (failed) {
        failed = false;
        return 0;
      }
      enginelog.queue(heap, at);
      if (until && --until === 0)
        type(key('Escape'));
      if (quick)
        return 1;
      const stored = store(pausedsince);
      later(() => stored.then(told));
      return stored.then(() => {
        const ok = !failed;
        failed = false;
        return ok ? 1 : 0;
      });
    },
    done() {
      present().then(() => { now('ended'); });
    },
  };
  /** @type {EngineRun} */
  const run = {
    press,
    type,
    settled,
    state() { return state; },

    // The screen's lines of text where the engine last stood between two
    // turns (or waited for a key) with every line it wrote stored, or null
    // before it first did.
    rested() {
      return rested;
    },

    // A key (Esc) pressed as the engine writes its n-th line from now, as an
    // operator watching the log would press it to stop a continuous run
    // there; 0 presses none.
    /** @param {number} n */
    stopafter(n) {
      until = n;
    },

    hold(on) {
      const kept = held;
      held = on ? held || [] : null;
      if (!on && kept)
        kept.forEach((codes) => give(codes, KEPT));
    },

    // Handles a keydown the engine takes, cancelling the browser's own
    // meaning of the key (F5 reload, F1 help, F3 find, ...).
    keydown(event) {
      const codes = codesof(event, ready ? module._typedkey : undefined);
      if (!codes)
        return;
      event.preventDefault();
      press(codes);
    },

    // A tap or click on the screen's cell (x, y): the menu command there.
    tap(x, y) {
      const key = ready && module._tapkey ? module._tapkey(x, y) : 0;
      if (key)
        press([0, key - 128]);
    },
  };
  // emcc's module has its exported functions from the start, but they work
  // only once its runtime is up, before the engine's own start: the keys
  // given until then go in first.
  module.onRuntimeInitialized = () => {
    ready = true;
    early.splice(0).forEach(([codes, how]) => give(codes, how));
  };
  screen.state('running');
  createEngine(module);
  return run;
}
