// ENGINE.LOG in the browser's persistent storage (IndexedDB): one record per
// line, the line's exact bytes as a string (31 digits and CR LF), in the
// order written. A line counts as stored once its transaction is complete,
// with strict durability, so a closed tab or a reload loses no line.
//
// One engine at a time holds the log, across every tab of the page: open
// takes a Web Lock, close gives it back, and a tab that closes gives it back
// too. Each tab keeps a copy of the lines in memory, read at start, so the
// download is always at hand; a tab that changes the store says so on a
// BroadcastChannel, and the other tabs read the store again, so every tab
// shows the log as stored. Whatever waits on the storage gives a promise
// that never rejects: a storage failure resolves to false.

var NAME = 'vantor';
var STORE = 'enginelog';
var LOCK = 'vantor ENGINE.LOG';
var opening = null;  // the promise of the database, or of null
var lines = [];
var release = null;  // gives the lock back, while this tab holds it
var channel = window.BroadcastChannel ? new BroadcastChannel(LOCK) : null;
var watcher = null;
var reading = false, stale = false;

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
      } catch {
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
      } catch {
        resolve(false);
      }
    });
  });
}

// The lock, without waiting for it: true once this tab holds it, false
// while another tab does. Where the browser has no Web Locks, or refuses
// them to the page, there is no other tab to be told of, and the log is
// kept as if held.
function lock() {
  if (release)
    return Promise.resolve(true);
  if (!navigator.locks)
    return Promise.resolve(true);
  return new Promise(function (resolve) {
    navigator.locks.request(LOCK, { ifAvailable: true }, function (held) {
      resolve(!!held);
      if (!held)
        return null;
      return new Promise(function (done) { release = done; });
    }).catch(function () { resolve(true); });
  });
}

function unlock() {
  if (release)
    release();
  release = null;
}

// Every stored line, into this tab's copy. Resolves to the lines that
// the copy gained, or to null where the copy was not the start of the
// store (another tab emptied it): then every line is to be shown afresh.
function read() {
  return open().then(function (db) {
    if (!db)
      return [];
    return new Promise(function (resolve) {
      try {
        var request = db.transaction(STORE).objectStore(STORE).getAll();
        request.onsuccess = function () {
          var before = lines, after = request.result;
          var grew = after.length >= before.length;
          for (var i = 0; grew && i < before.length; i++)
            grew = after[i] === before[i];
          lines = after;
          resolve(grew ? after.slice(before.length) : null);
        };
        request.onerror = function (e) { e.preventDefault(); resolve([]); };
      } catch {
        resolve([]);
      }
    });
  });
}

// Another tab changed the store: it is read again (once more if it
// changed again meanwhile) and the watcher is given what read gives.
function reread() {
  if (reading) {
    stale = true;
    return;
  }
  reading = true;
  stale = false;
  read().then(function (added) {
    reading = false;
    if (watcher)
      watcher(added);
    if (stale)
      reread();
  });
}

if (channel)
  channel.onmessage = reread;

function told(changed) {
  if (changed && channel)
    channel.postMessage('changed');
  return changed;
}

export var enginelog = {
  // The engine's open of ENGINE.LOG: "open", "elsewhere" while another
  // tab's engine holds the log, or "failed" where the storage cannot be
  // used.
  open: function () {
    return lock().then(function (held) {
      if (!held)
        return 'elsewhere';
      return open().then(function (db) {
        if (db)
          return 'open';
        unlock();
        return 'failed';
      });
    });
  },

  // The engine's close: another tab may open the log now.
  close: unlock,

  // free(callback): the callback once no tab holds the log, as a tab that
  // was refused it waits to be told. The lock is only looked at: it is
  // given back as soon as it is had.
  free: function (callback) {
    if (navigator.locks)
      navigator.locks.request(LOCK, function () { callback(); }).catch(function () {});
  },

  read: read,

  // watch(watcher): the watcher is called as another tab changes the log,
  // with what read gives.
  watch: function (callback) {
    watcher = callback;
  },

  // One line: its text and CR LF.
  add: function (text) {
    var bytes = text + '\r\n';
    return change(function (store) { store.add(bytes); }).then(function (stored) {
      if (stored)
        lines.push(bytes);
      return told(stored);
    });
  },

  clear: function () {
    return change(function (store) { store.clear(); }).then(function (cleared) {
      if (cleared)
        lines = [];
      return told(cleared);
    });
  },

  // How many lines are stored, without copying them.
  count: function () {
    return lines.length;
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
