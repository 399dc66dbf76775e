// The engine's text screen in the page: one element per screen line, so the
// screen is text that can be selected and read, its innerText is the
// screen's lines and each line element's textContent is that line's
// characters. A line is drawn as runs of cells of one colour, one span each,
// with two classes, f0 to f15 for the foreground and b0 to b15 for the
// background (style.css has the PC's 16 colours), each span as wide as its
// --n cells, each line as wide as its --columns; blanks, which show no
// foreground, join the run before them (runsof). The line's element has
// the class of the background most of its cells have, and paints it, so
// that a run of that background paints none: the fewer runs and
// backgrounds, the less each frame's paint passes over. The cursor's cell
// is a run of its own, with the class "cursor".
//
// The engine's port sends the cells that changed and then the cursor, which
// ends an update. The screen keeps what was sent apart from what it shows:
// snapshot() takes the cells sent so far, show(shot) draws them. The port's
// side (host.js) shows each snapshot once the log's lines written before it
// are stored, so the page never shows a turn whose line could still be
// lost. Only the lines with a changed cell, or that the cursor entered or
// left, are drawn again then, and the browser lays out and paints that line
// alone. Where a line's changed cells keep their colours, as when digits
// change, only the text of the runs that hold them is set, found by the
// cell; otherwise the line's runs are found again, and where their colours
// and lengths stay only their text changes, else the line's spans are made
// anew.
//
// The cursor shows while the engine waits for a key, lit at once and then
// blinking, BLINK ms lit and BLINK ms dark (the class "dark"); it stays lit
// where the user asked for reduced motion, and after quit. The screen's
// data-blink says whether the cursor blinks ("on") or not ("off"), for
// tests and automation. While the engine
// runs (a turn, a key being handled) the cursor is dark and its run stays
// where it was, so that a turn's updates change only the text of the lines
// (in a turn the cursor would stand on the row's marker anyway). Lit or dark
// is only the class of the cursor's run, so a blink or a turn's start or
// end repaints that one cell (style.css). The blink is this script's
// timer, not a CSS animation, which the browser would start anew, with a
// frame of its own, each time the engine waits again.
//
// cellscreen(element, columns, lines) fills the element with a blank screen
// of that many cells (the palmtop layout shows only the top left 40x16 of
// the engine's 80x25) and returns what the engine's port calls, and what
// it shows, for the page to read without reading the elements back.
// The page reads such a screen as a reader sees it (web/src/pure/reading.js),
// from the lines and the cursor's cell that shown() and cursorcell() give.

const BLINK = 535;  // ms the cursor is lit, then dark, while the engine waits
const still = window.matchMedia('(prefers-reduced-motion: reduce)');

/** @param {number} attr */
function colours(attr) {
  return 'f' + (attr & 15) + ' b' + ((attr >> 4) & 15);
}

// The runs of one line, [attr, text, mark] for each stretch of cells of
// one attribute; the cell at column at, the cursor's, is a run of its own.
// A blank shows its background alone, so blanks of any foreground join
// the run before them where the background is the same; a character
// after such blanks starts a run of its own, so that it stands where its
// cell begins as it did in a run of its own colour.
/** @typedef {[number, string, boolean]} Run */
/** @param {string[]} chars @param {number[]} attrs @param {number} at */
function runsof(chars, attrs, at) {
  /** @type {Run[]} */
  const runs = [];
  let foreign = false;  // the last run holds blanks of another attribute
  for (let x = 0; x < chars.length; x++) {
    const last = runs[runs.length - 1];
    if (last && !last[2] && x !== at && last[0] >> 4 === attrs[x] >> 4
        && (chars[x] === ' ' || (last[0] === attrs[x] && !foreign))) {
      last[1] += chars[x];
      foreign = foreign || last[0] !== attrs[x];
    } else {
      runs.push([attrs[x], chars[x], x === at]);
      foreign = false;
    }
  }
  return runs;
}

// The background most of a line's cells have, which the line's element
// paints: a run of the same background paints none of its own.
/** @param {number[]} attrs */
function groundof(attrs) {
  const counts = new Array(16).fill(0);
  let most = attrs[0] >> 4 & 15;
  for (const attr of attrs) {
    const b = attr >> 4 & 15;
    if (++counts[b] > counts[most])
      most = b;
  }
  return 'b' + most;
}

/** @param {Run} run */
function runspan(run) {
  const span = document.createElement('span');
  span.style.setProperty('--n', String(run[1].length));
  span.textContent = run[1];
  return span;
}

// What the screen was sent, to be shown: the lines sent to (each its y,
// characters and attributes) and the cursor.
/** @typedef {{ lines: [number, string[], number[]][], x: number, y: number }} Shot */

/** @param {HTMLElement} element @param {number} columns @param {number} lines */
export function cellscreen(element, columns, lines) {
  /** @type {string[][]} */
  const sentchars = [];  // per line, its characters as sent, one string a cell
  /** @type {number[][]} */
  const sentattrs = [];  // per line, its attributes as sent
  /** @type {boolean[]} */
  const dirty = [];      // per line, whether it was sent to since the last snapshot
  let sentx = -1, senty = -1;  // the cursor as sent, -1 off the screen
  /** @type {string[][]} */
  const chars = [];   // per line, the characters it shows
  /** @type {number[][]} */
  const attrs = [];   // per line, the attributes it shows
  /** @type {Run[][]} */
  const shown = [];   // per line, the runs its element shows
  /** @type {string[][]} */
  const drawnchars = [];  // per line, the characters its element shows
  /** @type {number[][]} */
  const drawnattrs = [];  // per line, the attributes its element shows
  /** @type {Uint8Array[]} */
  const runat = [];   // per line, for each cell the index of the run that shows it
  /** @type {string[]} */
  const texts = [];   // per line, the text it shows
  /** @type {boolean[]} */
  const changed = []; // per line, whether it changed since it was drawn
  /** @type {HTMLElement | null} */
  let cursorspan = null;  // the span of the cursor's run
  let cursorx = -1, cursory = -1;  // the cursor's cell shown, -1 off the screen
  let markx = -1, marky = -1;      // the cell of the cursor's run
  let running = true;
  let lit = false;                 // the cursor shows, between blinks
  /** @type {ReturnType<typeof setInterval> | undefined} */
  let blinker;
  let drawn = 0;                   // the draws so far, which version() gives

  element.textContent = '';
  for (let y = 0; y < lines; y++) {
    sentchars.push(new Array(columns).fill(' '));
    sentattrs.push(new Array(columns).fill(0x07));
    dirty.push(false);
    chars.push(sentchars[y].slice());
    attrs.push(sentattrs[y].slice());
    shown.push([]);
    drawnchars.push([]);
    drawnattrs.push([]);
    runat.push(new Uint8Array(columns));
    texts.push('');
    changed.push(true);
    element.appendChild(document.createElement('div'));
  }
  element.dataset.columns = String(columns);
  element.dataset.lines = String(lines);
  element.style.setProperty('--columns', String(columns));
  draw();

  /** @param {Run[]} runs @param {Run[]} old */
  function sameshape(runs, old) {
    return runs.length === old.length && runs.every((run, i) => {
      return run[0] === old[i][0] && run[1].length === old[i][1].length && run[2] === old[i][2];
    });
  }

  // The cells of line y whose characters changed set in the text of their
  // runs, where no cell changed its attribute and the cursor's run stays:
  // whether that could be done.
  /** @param {number} y */
  function retext(y) {
    const line = element.children[y];
    const runs = shown[y];
    const was = drawnchars[y], at = runat[y];
    if (drawnattrs[y] !== attrs[y] && drawnattrs[y].some((a, x) => a !== attrs[y][x]))
      return false;
    // A character where its run holds blanks of another attribute, at it
    // or before it, needs runs found again (runsof).
    for (let x = 0; x < columns; x++) {
      if (was[x] === chars[y][x] || chars[y][x] === ' ')
        continue;
      for (let from = x; from >= 0 && at[from] === at[x]; from--)
        if (attrs[y][from] !== runs[at[x]][0])
          return false;
    }
    let i = -1;
    for (let x = 0; x < columns; x++) {
      if (was[x] === chars[y][x] || at[x] === i)
        continue;
      i = at[x];
      let from = x;
      while (from > 0 && at[from - 1] === i)
        from--;
      const text = chars[y].slice(from, from + runs[i][1].length).join('');
      runs[i][1] = text;
      /** @type {Text} */ (line.children[i].firstChild).data = text;
    }
    return true;
  }

  /** @param {number} y */
  function drawline(y) {
    changed[y] = false;
    const mark = y === marky ? markx : -1;
    const kept = shown[y].length > 0 && (mark < 0 ? !shown[y].some((run) => run[2]) : shown[y][runat[y][mark]][2]);
    texts[y] = chars[y].join('');
    if (kept && retext(y)) {
      drawnchars[y] = chars[y];
      drawnattrs[y] = attrs[y];
      return;
    }
    const line = element.children[y];
    const runs = runsof(chars[y], attrs[y], mark);
    const old = shown[y];
    if (sameshape(runs, old)) {
      runs.forEach((run, i) => {
        if (run[1] !== old[i][1])
          /** @type {Text} */ (line.children[i].firstChild).data = run[1];
      });
    } else {
      line.replaceChildren.apply(line, runs.map(runspan));
    }
    const ground = groundof(attrs[y]);
    if (line.className !== ground)
      line.className = ground;
    let x = 0;
    runs.forEach((run, i) => {
      const span = /** @type {HTMLElement} */ (line.children[i]);
      const name = colours(run[0]) + (run[2] ? ' cursor' : '');
      if (span.className.replace(' dark', '') !== name)
        span.className = name;
      if (run[2])
        cursorspan = span;
      runat[y].fill(i, x, x += run[1].length);
    });
    if (y === marky)
      lightcursor();
    shown[y] = runs;
    drawnchars[y] = chars[y];
    drawnattrs[y] = attrs[y];
  }

  // The cursor's run lit or dark, its class alone.
  function lightcursor() {
    if (cursorspan && marky >= 0)
      cursorspan.classList.toggle('dark', !lit);
  }

  // The cursor's run to the cursor's cell, where the cursor shows.
  function placemark() {
    if (markx === cursorx && marky === cursory)
      return;
    if (marky >= 0)
      changed[marky] = true;
    if (cursory >= 0)
      changed[cursory] = true;
    markx = cursorx;
    marky = cursory;
    if (marky < 0)
      cursorspan = null;
  }

  /** @param {boolean} on */
  function relight(on) {
    lit = on;
    lightcursor();
  }

  // Lit from now unless the engine runs, and blinking from now if on.
  /** @param {boolean} on */
  function blink(on) {
    clearInterval(blinker);
    relight(!running);
    const blinking = on && !still.matches;
    if (blinking)
      blinker = setInterval(() => { relight(!lit); }, BLINK);
    element.dataset.blink = blinking ? 'on' : 'off';
  }

  function draw() {
    drawn++;
    if (!running)
      placemark();
    for (let y = 0; y < lines; y++)
      if (changed[y])
        drawline(y);
  }

  return {
    // The cell at (x, y) is sent Unicode character u in attribute attr.
    /** @param {number} x @param {number} y @param {number} u @param {number} attr */
    put(x, y, u, attr) {
      if (x >= columns || y >= lines)
        return;
      const ch = String.fromCodePoint(u);
      if (sentchars[y][x] === ch && sentattrs[y][x] === attr)
        return;
      sentchars[y][x] = ch;
      sentattrs[y][x] = attr;
      dirty[y] = true;
    },

    // The cursor sent to (x, y), which ends an update; off the shown cells
    // the cursor is hidden.
    /** @param {number} x @param {number} y */
    cursor(x, y) {
      const on = x < columns && y < lines;
      sentx = on ? x : -1;
      senty = on ? y : -1;
    },

    // The lines as sent, one string each.
    senttext() {
      return sentchars.map((line) => line.join(''));
    },

    // The lines sent to since the last snapshot, and the cursor: { lines
    // (each [y, chars, attrs]), x, y }.
    /** @returns {Shot} */
    snapshot() {
      /** @type {Shot} */
      const shot = { lines: [], x: sentx, y: senty };
      for (let y = 0; y < lines; y++)
        if (dirty[y]) {
          shot.lines.push([y, sentchars[y].slice(), sentattrs[y].slice()]);
          dirty[y] = false;
        }
      return shot;
    },

    // A snapshot drawn; snapshots are shown in the order they were taken.
    // One that changes nothing leaves the screen and its version as they
    // are.
    /** @param {Shot} shot */
    show(shot) {
      if (!shot.lines.length && shot.x === cursorx && shot.y === cursory)
        return;
      for (const [y, c, a] of shot.lines) {
        chars[y] = c;
        attrs[y] = a;
        changed[y] = true;
      }
      cursorx = shot.x;
      cursory = shot.y;
      draw();
    },

    // What the engine is doing, as data-state: "running", "waiting" for a
    // key with none at hand, or "ended" after quit; for tests and
    // automation, which wait for "waiting" to know every key was taken
    // and shown.
    /** @param {'running' | 'waiting' | 'ended'} state */
    state(state) {
      running = state === 'running';
      blink(state === 'waiting');
      draw();
      element.dataset.state = state;
    },

    // The lines as they show, one string each, and the cell of the
    // cursor's run, [x, y], or null where there is none: what the
    // element's lines and its run of class "cursor" give, without reading
    // them back.
    shown() {
      return texts.slice();
    },
    cursorcell() {
      return marky >= 0 ? /** @type {[number, number]} */ ([markx, marky]) : null;
    },

    // Line y's cells as they show, and the same put back: the page's own
    // repair of a line, such as a message that no longer holds.
    /** @param {number} y */
    line(y) {
      return { chars: chars[y].slice(), attrs: attrs[y].slice() };
    },
    /** @param {number} y @param {{ chars: string[], attrs: number[] }} kept */
    putline(y, kept) {
      sentchars[y] = kept.chars.slice();
      sentattrs[y] = kept.attrs.slice();
      chars[y] = kept.chars.slice();
      attrs[y] = kept.attrs.slice();
      changed[y] = true;
      draw();
    },

    // A number that changes whenever the screen may have: a reading of
    // the screen holds as long as it stays the same.
    version() {
      return drawn;
    },

    // The cell under a point of the page, as [x, y], or null.
    /** @param {number} clientX @param {number} clientY @returns {[number, number] | null} */
    cellat(clientX, clientY) {
      const box = element.getBoundingClientRect();
      const x = Math.floor((clientX - box.left) * columns / box.width);
      const y = Math.floor((clientY - box.top) * lines / box.height);
      return x >= 0 && x < columns && y >= 0 && y < lines ? [x, y] : null;
    },
  };
}
