// The calculator panel: vantorset, compiled to WebAssembly (vantorset.js,
// createCalc), running in a console pane of its own.
//
// #calc-output is the transcript: what the program writes, as it writes it,
// and each line the user sends, echoed as a terminal echoes it in a span of
// class "typed" (the line end inside the span). Standard error goes in a span
// of class "stderr". With the typed spans taken out, the transcript is the
// program's standard output followed, where input ended early, by its
// standard error.
//
// #calc-input is the input line: Enter sends the line and its line end.
// Ctrl+D acts as on a terminal: on a line with text it sends the text without
// a line end; on an empty line it ends the input. For a device without a
// keyboard, where the page has them, a #calc-send button sends the line as
// Enter does, and a #calc-end button sends the line's text, if any, as
// Ctrl+D does, and then ends the input.
// #calc-again starts a fresh instance of the program at any time.
//
// The transcript's data-state is "running" or "ended", and once ended its
// data-status is the program's exit status, for tests and automation.
//
// For the page's operator (report.js): answer(lines) starts a fresh run and
// types each line as the program asks for it, parts() gives the
// transcript's standard output and typed text, and watchruns(hooks) has
// hooks.onstart() and hooks.onfinish(status, answered) hear of each run's
// start and end (answered: every line it read was given by answer()).
// setup() joins the panel's controls and starts the first run.

import { $, field } from '../shared/dom.js';

/**
 * @typedef {{ queue: Uint8Array[], reader: ((bytes: Uint8Array | null) => void) | null, ended: boolean,
 *   finished: boolean, script: string[], answered: boolean }} State
 * @typedef {{ onstart?: () => void, onfinish?: (status: number, answered: boolean) => void }} Hooks
 */
/** @type {HTMLElement} */
let output;
/** @type {HTMLInputElement} */
let input;
/** @type {State | null} */
let run = null;   // the running instance: its input queue and its reader
/** @type {Hooks} */
let hooks = {};   // watchruns' hooks

// Appends text to the transcript, in a span of class cls if one is given,
// and keeps the end of the transcript in view.
/** @param {string} text @param {string | null} [cls] */
function append(text, cls) {
  const last = output.lastChild;
  if (cls) {
    const span = document.createElement('span');
    span.className = cls;
    span.textContent = text;
    output.appendChild(span);
  } else if (last instanceof Text) {
    last.appendData(text);
  } else {
    output.appendChild(document.createTextNode(text));
  }
  output.scrollTop = output.scrollHeight;
}

// Gives bytes, or null for the end of input, to the program: at once if it
// is waiting for them, or when it next reads.
/** @param {State} state @param {Uint8Array | null} bytes */
function give(state, bytes) {
  const reader = state.reader;
  if (reader) {
    state.reader = null;
    reader(bytes);
  } else if (bytes) {
    state.queue.push(bytes);
  } else {
    state.ended = true;
  }
}

// The program's read of standard input: the next line sent, or the end of
// input once it has been given and the lines before it are read. Lines
// given to answer are typed one at a time, as the program asks for them.
/** @param {State} state @param {(bytes: Uint8Array | null) => void} done */
function read(state, done) {
  if (!state.queue.length && state.script.length)
    send(state.script.shift() + '\n');
  if (state.queue.length)
    done(/** @type {Uint8Array} */ (state.queue.shift()));
  else if (state.ended)
    done(null);
  else
    state.reader = done;
}

// Echoes text as typed and sends it to the running program.
/** @param {string} text */
function send(text) {
  if (!run || run.finished)
    return;
  append(text, 'typed');
  give(run, new TextEncoder().encode(text));
}

function endinput() {
  if (run && !run.finished)
    give(run, null);
}

// What the user gives from the line, by key or button: the run is then no
// longer answered by answer() alone. Send and Enter give the line; Ctrl+D
// gives the line's text without an end of line, or ends the input where
// the line is empty; End input gives the text and ends the input. The line
// keeps the focus, so a phone's keyboard stays up for the next answer.
function sendline() {
  if (run)
    run.answered = false;
  send(input.value + '\n');
  input.value = '';
  input.focus();
}

/** @param {boolean} end */
function sendtext(end) {
  if (run)
    run.answered = false;
  const text = input.value;
  input.value = '';
  if (text)
    send(text);
  if (end || !text)
    endinput();
}

/** @param {State} state @param {number} status @param {string} [message] */
function finish(state, status, message) {
  if (state !== run)
    return;
  state.finished = true;
  if (message)
    append(message, 'stderr');
  output.dataset.state = 'ended';
  output.dataset.status = String(status);
  // The focus leaves the input line for the panel itself, not for a
  // button: one Enter more after the last answer then does nothing.
  const panel = document.getElementById('calc');
  if (panel && document.activeElement === input)
    panel.focus({ preventScroll: true });
  input.disabled = true;
  if (hooks.onfinish)
    hooks.onfinish(status, state.answered);
}

// Starts a fresh instance of the program on an empty transcript; the input
// line takes the focus when the user asked for the new run, not at page
// start, where the engine has it.
/** @param {boolean} focus @param {string[]} [script] */
function start(focus, script) {
  const state = { queue: [], reader: null, ended: false, finished: false, script: script || [],
    answered: !!script };
  /** @type {Record<number, TextDecoder>} */
  const decoders = { 1: new TextDecoder(), 2: new TextDecoder() };
  run = state;
  output.textContent = '';
  output.dataset.state = 'running';
  delete output.dataset.status;
  input.disabled = false;
  input.value = '';
  if (focus)
    input.focus();
  if (hooks.onstart)
    hooks.onstart();
  if (typeof createCalc !== 'function') {
    finish(state, 1, 'The calculator (vantorset.js) could not be loaded.\n');
    return;
  }
  createCalc({
    calcwrite(fd, bytes) {
      if (state === run && decoders[fd])
        append(decoders[fd].decode(bytes, { stream: true }), fd === 2 ? 'stderr' : null);
    },
    calcread(done) {
      read(state, done);
    },
  }).then((calc) => {
    return calc.ccall('main', 'number', [], [], { async: true }).then((status) => {
      calc._fflush(0); // what exit does on the other builds
      finish(state, status);
    });
  }).catch((error) => {
    finish(state, 1, 'The calculator stopped: ' + error + '\n');
  });
}

/** @param {string[]} lines */
export function answer(lines) {
  start(false, lines.slice());
}

// The transcript's standard output and the typed text, apart.
export function parts() {
  const parts = { stdout: '', typed: '' };
  output.childNodes.forEach((node) => {
    if (node instanceof Text)
      parts.stdout += node.data;
    else if (node instanceof Element && node.className === 'typed')
      parts.typed += node.textContent;
  });
  return parts;
}

/** @param {Hooks} given */
export function watchruns(given) {
  hooks = given;
}

/** @param {KeyboardEvent} event */
function onkey(event) {
  if (event.isComposing)
    return;
  if (event.key === 'Enter') {
    event.preventDefault();
    sendline();
  } else if (event.ctrlKey && !event.altKey && !event.metaKey && (event.key === 'd' || event.key === 'D')) {
    event.preventDefault(); // the browser's own Ctrl+D adds a bookmark
    sendtext(false);
  }
}

export function setup() {
  output = $('calc-output');
  input = field('calc-input');
  if (!output || !input)
    return;
  input.addEventListener('keydown', onkey);
  const again = document.getElementById('calc-again');
  if (again)
    again.addEventListener('click', () => { start(true); });
  const sendbutton = document.getElementById('calc-send');
  if (sendbutton)
    sendbutton.addEventListener('click', sendline);
  const end = document.getElementById('calc-end');
  if (end)
    end.addEventListener('click', () => { sendtext(true); });
  start(false);
}
