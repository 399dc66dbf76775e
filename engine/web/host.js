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
//
// Lines and screen: where the engine pauses, each line is stored, its
// transaction complete, before the engine goes on. Where it pauses not at
// all (no pause), its lines are queued and stored together each time the
// engine lets the browser have its turn, in one transaction, while it runs
// on. Either way the screen shows what the engine sent only once every
// line written before it is stored (screen.js's snapshots), and `stored`
// is told of each line then, in order, before the screen shows it: a
// reload or a closed tab at any moment loses no line that the screen, the
// table or the chart showed. A queued line that cannot be stored fails
// the engine's next write, which says so on its screen.
// The run takes keys as the codes the engine's key read gives: press(codes)
// for one key, keydown(event) for the physical keyboard and tap(x, y) for a
// cell of the screen (the menu line's commands). As a PC's keyboard buffer,
// the run holds at most LIMIT keys not yet read and drops a key beyond
// that; press tells whether the key was taken. state() is "running",
// "waiting" (for a key, with none at hand) or "ended" (after quit).
//
// The page can also type for the user, as an operator beside the engine
// (web/src/operator): hold(true) keeps the user's keys aside, type(codes)
// gives the page's own, which its typist paces and the buffer never drops,
// hold(false) gives the kept keys in order. settled() resolves once the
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
//   shown (run)          the screen is brought up to date, every line
//                        written before it stored
//   stored (line, run)   a line's 31 digits are stored in ENGINE.LOG
//   log (state, run)     what became of the engine's open of ENGINE.LOG:
//                        "open", "elsewhere" (another tab writes it) or
//                        "failed" (the storage cannot be used)
//   bell (run)           the bell, for its visible half
// The page's own events go on it too: the operator's "typing" (run), as
// it starts to type into the engine, and "typed" (run), once it is done.
//
// hearbell() lets the bell sound from the user's first key or tap on.

import { eventcodes, key } from './keys.js';
import { enginelog } from './storage.js';
import { emitter } from '../../web/src/shared/emitter.js';

const LIMIT = 15;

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

function tone() {
  if (!audio)
    return;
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
  osc.stop(audio.currentTime + 0.12);
}

// The codes of a keydown, or null for a key the engine does not take
// (those keep their meaning for the browser).
/** @param {KeyboardEvent} event @param {((u: number) => number) | undefined} cp437of @returns {number[] | null} */
function codesof(event, cp437of) {
  const named = eventcodes(event);
  if (named)
    return named;
  if ((event.ctrlKey || event.metaKey) && !event.getModifierState('AltGraph'))
    return null;
  const chars = Array.from(event.key);
  if (chars.length !== 1 || !cp437of)
    return null;
  const c = cp437of(/** @type {number} */ (chars[0].codePointAt(0)));
  return c > 0 ? [c] : null;
}

/**
 * @param {{ screen: ReturnType<typeof import('./screen.js').cellscreen>, palmtop: boolean, pause?: () => number }} options
 * @returns {EngineRun}
 */
export function startengine(options) {
  const screen = options.screen;
  /** @type {number[][]} */
  const keys = [];       // the keys not yet read, each its codes
  /** @type {number[]} */
  let rest = [];       // the codes of the key being read that follow its first
  /** @type {((code: number) => void) | null} */
  let waiting = null;  // the key read's resolve, while it waits
  /** @type {number[][] | null} */
  let held = null;     // the user's keys while the page types
  /** @type {'running' | 'waiting' | 'ended'} */
  let state = 'running';
  let quick = false;   // the last pause was none: lines are queued
  let due = false;     // the browser's turn is due, between two turns
  let failed = false;  // a queued line could not be stored
  let until = 0;       // the lines to be written before stopafter's key
  /** @type {string[] | null} */
  let rested = null;   // the screen's lines between two turns, their lines all stored
  /** @type {EngineModule} */
  const module = {};

  // A key leaves the buffer when its first code is read, as on the PC,
  // where the rest of an extended key is held by the key read itself.
  function next() {
    if (!rest.length) {
      rest = /** @type {number[]} */ (keys.shift());
      engine.emit('key', rest.slice(), run);
    }
    return /** @type {number} */ (rest.shift());
  }

  function pending() {
    return rest.length > 0 || keys.length > 0;
  }

  /** @param {number[]} codes */
  function type(codes) {
    if (!codes.length)
      return;
    keys.push(codes.slice());
    if (waiting) {
      const wake = waiting;
      waiting = null;
      now('running');
      wake(next());
    }
  }

  // The engine's state, on the screen and told.
  /** @param {'running' | 'waiting' | 'ended'} to */
  function now(to) {
    state = to;
    screen.state(to);
    engine.emit(to, run);
  }

  // The lines queued so far stored, each told of; where they could not
  // be, the engine's next write fails.
  function store() {
    return enginelog.store().then((stored) => {
      if (!stored)
        failed = true;
      else
        stored.forEach((bytes) => { engine.emit('stored', bytes.slice(0, -2), run); });
    });
  }

  // The screen as sent so far, shown once the lines written before it are
  // stored. Resolves once it shows. Between two turns (at), the screen's
  // lines are kept then as the rest the engine last came to.
  /** @param {boolean} [at] */
  function present(at) {
    const shot = screen.snapshot();
    const text = at ? screen.senttext() : null;
    return store().then(() => {
      if (text && !failed)
        rested = text;
      screen.show(shot);
      engine.emit('shown', run);
    });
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
  function press(codes) {
    const buffer = held || keys;
    if (buffer.length >= LIMIT)
      return false;
    if (held)
      held.push(codes.slice());
    else
      type(codes);
    return true;
  }

  module.host = {
    palmtop: options.palmtop,
    putcell: screen.put,
    putcursor: screen.cursor,
    // Between two turns of a continuous run: the browser's turn where it
    // is due, the screen shown as it is then; where the engine pauses, the
    // rest kept at each.
    between() { return (due || !quick) && !pending() ? 1 : 0; },
    keywaiting() {
      if (pending())
        return 1;
      if (!quick) {
        present(true);
        return 0;
      }
      if (!due)
        return 0;
      due = false;
      present(true);
      return sleep(0).then(() => (pending() ? 1 : 0));
    },
    readkey() {
      due = false;
      if (pending())
        return next();
      const read = new Promise((resolve) => { waiting = resolve; });
      present(true).then(() => {
        if (waiting && state === 'running')
          now('waiting');
      });
      return read;
    },
    pause() {
      const ms = options.pause ? options.pause() : 100;
      quick = ms <= 0;
      if (ms !== 0)
        return ms;
      due = true;
      return -1;
    },
    /** @param {number} ms */
    sleep(ms) {
      present();
      return sleep(ms);
    },
    bell() {
      engine.emit('bell', run);
      tone();
    },
    logopen() {
      return enginelog.open().then((how) => {
        engine.emit('log', how, run);
        return how === 'open' ? 1 : 0;
      });
    },
    logclose: enginelog.close,
    /** @param {string} text */
    logwrite(text) {
      if (failed) {
        failed = false;
        return 0;
      }
      enginelog.queue(text);
      if (until && --until === 0 && !pending())
        type(key('Escape'));
      if (quick)
        return 1;
      return store().then(() => {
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
        kept.forEach(press);
    },

    // Handles a keydown the engine takes, cancelling the browser's own
    // meaning of the key (F5 reload, F1 help, F3 find, ...).
    keydown(event) {
      const codes = codesof(event, module._typedkey);
      if (!codes)
        return;
      event.preventDefault();
      press(codes);
    },

    // A tap or click on the screen's cell (x, y): the menu command there.
    tap(x, y) {
      const key = module._tapkey ? module._tapkey(x, y) : 0;
      if (key)
        press([0, key - 128]);
    },
  };
  screen.state('running');
  createEngine(module);
  return run;
}
