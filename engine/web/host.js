// The page's side of the engine's port (port.cpp calls Module.host): the
// screen, the keys, the bell and ENGINE.LOG for one run of the engine.
//
// startengine(options) starts a fresh instance of the engine (vantor.js,
// createEngine) and returns the run:
//   options.screen    a cellscreen, 80x25 or the palmtop's 40x16
//   options.palmtop   the identification answers as the HP 95LX
//   options.onstored  called with each line's 31 digits once it is stored
//   options.ondone    called once the quit screen is shown
// The run takes keys as the codes the engine's key read gives: press(codes),
// keydown(event) for the physical keyboard and tap(x, y) for a cell of the
// screen (the menu line's commands).
//
// The page can also type for the user, as an operator beside the engine
// (carry.js): hold(true) keeps the user's keys aside, type(codes) gives the
// page's own, hold(false) gives the kept keys in order. idle() tells whether
// the engine has taken every key and waits for the next. run.onkey, if set,
// is called with each code as the engine reads it, the screen then showing
// all that the key before it did; run.onshown after each time the screen is
// brought up to date. startengine.current is the run started last.

var startengine = (function () {
  'use strict';

  // The second code of F1..F10: plain, with Shift, with Ctrl, with Alt.
  var FKEYS = { plain: 59, shift: 84, ctrl: 94, alt: 104 };
  var NAMED = {
    ArrowUp: [0, 72], ArrowLeft: [0, 75], ArrowRight: [0, 77], ArrowDown: [0, 80],
    Enter: [13], Escape: [27], Backspace: [8],
  };

  // The bell's tone needs an audio context, which a page may start only
  // after the user has acted on it; until then the bell only flashes.
  var audio = null;
  function unlock() {
    if (audio || !window.AudioContext)
      return;
    try {
      audio = new AudioContext();
    } catch (e) {
      audio = null;
    }
  }
  ['keydown', 'pointerdown'].forEach(function (type) {
    document.addEventListener(type, unlock, { capture: true });
  });

  function tone() {
    if (!audio || audio.state !== 'running')
      return;
    var osc = audio.createOscillator();
    var gain = audio.createGain();
    osc.frequency.value = 880;
    gain.gain.value = 0.1;
    osc.connect(gain).connect(audio.destination);
    osc.start();
    osc.stop(audio.currentTime + 0.12);
  }

  // The codes of a keydown, or null for a key the engine does not take
  // (those keep their meaning for the browser).
  function codesof(event, cp437of) {
    var f = /^F([1-9]|10)$/.exec(event.key);
    if (f) {
      var base = event.altKey ? FKEYS.alt : event.ctrlKey ? FKEYS.ctrl
        : event.shiftKey ? FKEYS.shift : FKEYS.plain;
      return [0, base + Number(f[1]) - 1];
    }
    if (NAMED[event.key])
      return NAMED[event.key];
    if ((event.ctrlKey || event.metaKey) && !event.getModifierState('AltGraph'))
      return null;
    var chars = Array.from(event.key);
    if (chars.length !== 1 || !cp437of)
      return null;
    var c = cp437of(chars[0].codePointAt(0));
    return c > 0 ? [c] : null;
  }

  return function (options) {
    var screen = options.screen;
    var queue = [];
    var waiting = null;  // the key read's resolve, while it waits
    var held = null;     // the user's keys while the page types
    var module = {};
    var run;

    function taken(code) {
      if (run.onkey)
        run.onkey(code);
      return code;
    }

    function type(codes) {
      queue.push.apply(queue, codes);
      if (waiting && queue.length) {
        var wake = waiting;
        waiting = null;
        screen.state('running');
        wake(taken(queue.shift()));
      }
    }

    function press(codes) {
      if (held)
        held.push.apply(held, codes);
      else
        type(codes);
    }

    module.host = {
      palmtop: options.palmtop,
      putcell: screen.put,
      putcursor: function (x, y) {
        screen.cursor(x, y);
        if (run.onshown)
          run.onshown();
      },
      keywaiting: function () { return queue.length ? 1 : 0; },
      readkey: function () {
        if (queue.length)
          return taken(queue.shift());
        screen.state('waiting');
        return new Promise(function (resolve) { waiting = resolve; });
      },
      bell: function () {
        screen.flash();
        tone();
      },
      logopen: function () {
        return enginelog.open().then(function (ok) { return ok ? 1 : 0; });
      },
      logwrite: function (text) {
        return enginelog.add(text).then(function (stored) {
          if (stored)
            options.onstored(text);
          return stored ? 1 : 0;
        });
      },
      done: function () {
        screen.state('ended');
        options.ondone();
      },
    };
    run = {
      press: press,
      type: type,
      idle: function () { return waiting !== null; },

      hold: function (on) {
        var keys = held;
        held = on ? held || [] : null;
        if (!on && keys)
          press(keys);
      },

      // Handles a keydown the engine takes, cancelling the browser's own
      // meaning of the key (F5 reload, F1 help, F3 find, ...).
      keydown: function (event) {
        var codes = codesof(event, module._typedkey);
        if (!codes)
          return;
        event.preventDefault();
        press(codes);
      },

      // A tap or click on the screen's cell (x, y): the menu command there.
      tap: function (x, y) {
        var key = module._tapkey ? module._tapkey(x, y) : 0;
        if (key)
          press([0, key - 128]);
      },
    };
    startengine.current = run;
    screen.state('running');
    createEngine(module);
    return run;
  };
})();
