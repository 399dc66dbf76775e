// The engine's text screen in the page: one element per screen line, one
// span per cell, so the screen is text that can be selected and read, and
// its innerText is the screen's lines. A cell's colours are two classes, f0
// to f15 for the foreground and b0 to b15 for the background (style.css has
// the PC's 16 colours); the cursor is the class "cursor" on its cell. Only
// the cells the engine changed are touched.
//
// cellscreen(element, columns, lines) fills the element with a blank screen
// of that many cells (the palmtop layout shows only the top left 40x16 of
// the engine's 80x25) and returns what the engine's port calls.

var cellscreen = (function () {
  'use strict';

  function colours(attr) {
    return 'f' + (attr & 15) + ' b' + ((attr >> 4) & 15);
  }

  return function (element, columns, lines) {
    var cells = [];
    var cursor = null;

    var blank = '<span class="' + colours(0x07) + '"> </span>';
    element.innerHTML = ('<div>' + blank.repeat(columns) + '</div>').repeat(lines);
    element.dataset.columns = columns;
    element.dataset.lines = lines;
    for (var y = 0; y < lines; y++)
      cells.push(Array.prototype.slice.call(element.children[y].children));

    return {
      // The cell at (x, y) shows Unicode character u in attribute attr.
      put: function (x, y, u, attr) {
        if (x >= columns || y >= lines)
          return;
        var cell = cells[y][x];
        var name = colours(attr) + (cell === cursor ? ' cursor' : '');
        cell.firstChild.data = String.fromCodePoint(u);
        if (cell.className !== name)
          cell.className = name;
      },

      // The cursor to (x, y); off the shown cells it is hidden.
      cursor: function (x, y) {
        var cell = x < columns && y < lines ? cells[y][x] : null;
        if (cell === cursor)
          return;
        if (cursor)
          cursor.classList.remove('cursor');
        if (cell)
          cell.classList.add('cursor');
        cursor = cell;
      },

      // What the engine is doing, as data-state: "running", "waiting" for a
      // key with none at hand, or "ended" after quit; for tests and
      // automation, which wait for "waiting" to know every key was taken.
      state: function (state) {
        element.dataset.state = state;
      },

      // The cell under a point of the page, as [x, y], or null.
      cellat: function (clientX, clientY) {
        var box = element.getBoundingClientRect();
        var x = Math.floor((clientX - box.left) * columns / box.width);
        var y = Math.floor((clientY - box.top) * lines / box.height);
        return x >= 0 && x < columns && y >= 0 && y < lines ? [x, y] : null;
      },
    };
  };
})();
