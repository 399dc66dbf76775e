// The page shell: chooses the engine's layout, sizes its screen, starts the
// engine and starts it again after quit, and joins the keyboard, the screen's
// menu line, the key pad and the log's controls to it.
//
// The layout is chosen once per start of the engine, as on the other ports:
// the palmtop's 40x16 where the page is too narrow for 80 columns at a
// legible size, otherwise the PC's 80x25.

(function () {
  'use strict';

  var LEGIBLE = 12;  // px: the smallest font size the screen is drawn at
  var LARGEST = 18;  // px: the largest

  var element, screen, run, columns;
  var downloadurl = null;

  // The width of one character cell (1ch in a monospaced font) per pixel of
  // font size, in the screen's own font.
  function cellwidth() {
    var probe = document.createElement('span');
    probe.style.cssText = 'position:absolute;visibility:hidden;width:40ch;font-size:100px';
    element.appendChild(probe);
    var width = probe.getBoundingClientRect().width / 40 / 100;
    probe.remove();
    return width;
  }

  function room() {
    return element.parentNode.clientWidth;
  }

  // The largest font size, within LARGEST, at which the screen fits the
  // room, with cells a whole number of pixels wide (--cell, see style.css).
  function size(width, cell) {
    var cellpx = Math.max(3, Math.min(Math.floor(LARGEST * cell), Math.floor(width / columns)));
    element.style.fontSize = cellpx / cell + 'px';
    element.style.setProperty('--cell', cellpx + 'px');
  }

  function fit() {
    size(room(), cellwidth());
  }

  function showlog() {
    document.getElementById('log-download').dataset.lines = enginelog.lines().length;
  }

  // The download's bytes are made when the link is used, not at every
  // stored line: a long log would make each turn copy it whole.
  function linklog() {
    var link = document.getElementById('log-download');
    if (downloadurl)
      URL.revokeObjectURL(downloadurl);
    downloadurl = URL.createObjectURL(enginelog.blob());
    link.href = downloadurl;
  }

  function panel(method, arg) {
    if (window.logpanel)
      window.logpanel[method](arg);
  }

  function digitsof(lines) {
    return lines.map(function (line) { return line.replace(/\r\n$/, ''); });
  }

  function start() {
    // Measured before the screen is built, so the page is laid out once.
    var width = room();
    var cell = cellwidth();
    var palmtop = width < 80 * LEGIBLE * cell;
    columns = palmtop ? 40 : 80;
    screen = cellscreen(element, columns, palmtop ? 16 : 25);
    element.dataset.layout = palmtop ? 'hp95' : 'pc';
    size(width, cell);
    document.getElementById('engine-again').hidden = true;
    run = startengine({
      screen: screen,
      palmtop: palmtop,
      onstored: function (line) {
        showlog();
        panel('add', line);
      },
      ondone: function () {
        var again = document.getElementById('engine-again');
        again.hidden = false;
        again.focus();
      },
    });
    element.focus({ preventScroll: true });
  }

  function keypad() {
    var pad = document.getElementById('pad');
    pad.addEventListener('click', function (event) {
      var button = event.target.closest('button[data-keys]');
      if (!button)
        return;
      run.press(button.dataset.keys.split(' ').map(Number));
    });
    // A tap on the pad leaves the keyboard with the screen.
    pad.addEventListener('pointerdown', function (event) { event.preventDefault(); });
  }

  function setup() {
    element = document.getElementById('screen');
    element.addEventListener('keydown', function (event) { run.keydown(event); });
    element.addEventListener('click', function (event) {
      if (!window.getSelection().isCollapsed)
        return;  // the end of a selection, not a tap
      var at = screen.cellat(event.clientX, event.clientY);
      if (at)
        run.tap(at[0], at[1]);
    });
    keypad();
    ['click', 'auxclick', 'contextmenu'].forEach(function (type) {
      document.getElementById('log-download').addEventListener(type, linklog);
    });
    document.getElementById('engine-again').addEventListener('click', start);
    document.getElementById('log-empty').addEventListener('click', function () {
      if (!window.confirm('Empty ENGINE.LOG? Its lines are lost.'))
        return;
      enginelog.clear().then(function () {
        showlog();
        panel('reset', []);
      });
    });
    window.addEventListener('resize', fit);
    enginelog.read().then(function (lines) {
      showlog();
      panel('reset', digitsof(lines));
    });
    start();
  }

  // The page's last script: every element is there already, and the engine
  // starts before the calculator's panel, which waits for DOMContentLoaded.
  setup();
})();
