// The log's writer in a worker of its own (storage.js starts it), so that
// a transaction's work is done beside the page's main thread and not on
// it: the engine turns on while its last lines are stored.
//
// logworker is the worker's whole script: storage.js runs its text in a
// worker made from it, so it uses nothing from outside its own body (the
// database's names come in the first message) and works where the page is
// opened from the file system too, with no file of its own to load.
//
// Its messages, each answered in the order given:
//   { open: name, version, stores: [lines, meaning] } opens the page's
//     database, only where it is there already at that version, its
//     upgrade refused: the page made it before, so a worker whose storage
//     is not the page's (as a browser may give a page opened from a file,
//     while it may still list the page's databases) finds none and answers
//     { ready: false }, making no store; { ready: true } otherwise.
//   { id, era, text, first, meaning } stores one record of lines (text, the
//     lines' bytes) and, where given, their meaning keyed by first, in one
//     transaction with strict durability; answers { id, ok, took } once it
//     is complete, or has failed, took the ms from the message to then. Once a store of an era fails, every later
//     one of that era or earlier fails unwritten, so that no line is
//     stored after one that was lost.
// Where another tab's page asks to upgrade the database, the worker closes
// its connection at once and says { closed: true }; every store after
// fails.
export function logworker() {
  /** @type {IDBDatabase | null} */
  let db = null;
  /** @type {string[]} */
  let stores = [];
  let lost = -1;  // the era of the last store that failed
  /** @param {unknown} message */
  const say = (message) => { self.postMessage(message); };

  /** @param {{ open: string, version: number, stores: string[] }} m */
  function open(m) {
    stores = m.stores;
    const no = () => { say({ ready: false }); };
    indexedDB.databases().then((all) => {
      if (!all.some((d) => d.name === m.open && d.version === m.version))
        return no();
      const request = indexedDB.open(m.open, m.version);
      request.onupgradeneeded = () => { request.transaction?.abort(); };
      request.onsuccess = () => {
        const got = request.result;
        got.onversionchange = () => {
          got.close();
          db = null;
          say({ closed: true });
        };
        db = got;
        say({ ready: true });
      };
      request.onerror = (e) => {
        e.preventDefault();
        no();
      };
    }).catch(no);
  }

  /** @param {{ id: number, era: number, text: string, first: number, meaning: unknown }} m */
  function store(m) {
    const since = performance.now();
    let told = false;
    /** @param {boolean} ok */
    const done = (ok) => {
      if (told)
        return;
      told = true;
      if (!ok)
        lost = Math.max(lost, m.era);
      say({ id: m.id, ok, took: performance.now() - since });
    };
    if (!db || m.era <= lost)
      return done(false);
    try {
      const tx = db.transaction(stores, 'readwrite', { durability: 'strict' });
      tx.oncomplete = () => { done(true); };
      tx.onerror = (e) => {
        e.preventDefault();
        done(false);
      };
      tx.onabort = () => { done(false); };
      tx.objectStore(stores[0]).add(m.text);
      if (m.meaning)
        tx.objectStore(stores[1]).put(m.meaning, m.first);
    } catch {
      done(false);
    }
  }

  self.onmessage = (event) => {
    const m = event.data;
    if (m && m.open)
      open(m);
    else if (m)
      store(m);
  };
}
