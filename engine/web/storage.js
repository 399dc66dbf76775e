// ENGINE.LOG in the browser's persistent storage (IndexedDB): one record per
// line, the line's exact bytes as a string (31 digits and CR LF), in the
// order written. A line counts as stored once its transaction is complete,
// with strict durability, so a closed tab or a reload loses no line.
//
// The page keeps a copy of the lines in memory, read once at start, so the
// download is always at hand. Whatever waits on the storage gives a promise
// that never rejects: a storage failure resolves to false.

var enginelog = (function () {
  'use strict';

  var NAME = 'vantor';
  var STORE = 'enginelog';
  var opening = null;  // the promise of the database, or of null
  var lines = [];

  function open() {
    if (!opening)
      opening = new Promise(function (resolve) {
        try {
          var request = indexedDB.open(NAME, 1);
          request.onupgradeneeded = function () {
            request.result.createObjectStore(STORE, { autoIncrement: true });
          };
          request.onsuccess = function () { resolve(request.result); };
          request.onerror = function (e) { e.preventDefault(); resolve(null); };
          request.onblocked = function () { resolve(null); };
        } catch (e) {
          resolve(null);
        }
      });
    return opening.then(function (db) {
      if (!db)
        opening = null;  // a later try may succeed
      return db;
    });
  }

  // One transaction on the store; resolves to true once it is complete.
  function change(work) {
    return open().then(function (db) {
      if (!db)
        return false;
      return new Promise(function (resolve) {
        try {
          var tx = db.transaction(STORE, 'readwrite', { durability: 'strict' });
          tx.oncomplete = function () { resolve(true); };
          tx.onerror = function (e) { e.preventDefault(); resolve(false); };
          tx.onabort = function () { resolve(false); };
          work(tx.objectStore(STORE));
        } catch (e) {
          resolve(false);
        }
      });
    });
  }

  return {
    // Whether the log can be kept; the engine's open of ENGINE.LOG.
    open: function () {
      return open().then(function (db) { return !!db; });
    },

    // Every stored line, read once at start into the page's copy.
    read: function () {
      return open().then(function (db) {
        if (!db)
          return lines;
        return new Promise(function (resolve) {
          try {
            var request = db.transaction(STORE).objectStore(STORE).getAll();
            request.onsuccess = function () { lines = request.result; resolve(lines); };
            request.onerror = function (e) { e.preventDefault(); resolve(lines); };
          } catch (e) {
            resolve(lines);
          }
        });
      });
    },

    // One line: its text and CR LF.
    add: function (text) {
      var bytes = text + '\r\n';
      return change(function (store) { store.add(bytes); }).then(function (stored) {
        if (stored)
          lines.push(bytes);
        return stored;
      });
    },

    clear: function () {
      return change(function (store) { store.clear(); }).then(function (cleared) {
        if (cleared)
          lines = [];
        return cleared;
      });
    },

    // The stored lines, each with its CR LF.
    lines: function () {
      return lines.slice();
    },

    // The file's bytes, as they would be on disk.
    blob: function () {
      return new Blob(lines, { type: 'application/octet-stream' });
    },
  };
})();
