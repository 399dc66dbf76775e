// ENGINE.LOG in the browser's persistent storage (IndexedDB): one record
// per line or per lines stored together, the lines' exact bytes as a
// string (each 31 digits and CR LF), in the order written. A line counts
// as stored once its transaction is complete, with strict durability, so a
// closed tab or a reload loses no line. Lines written in a quick
// succession are queued and stored together, in one transaction and one
// record (store), so that a table runs at the speed of the machine and not
// at that of one transaction, or one record, a line.
//
// One engine at a time holds the log, across every tab of the page: open
// takes a Web Lock, close gives it back, and a tab that closes gives it back
// too. Each tab keeps a copy of the lines in memory, read at start, so the
// download is always at hand; a tab that changes the store says so on a
// BroadcastChannel, and the other tabs read the store again, so every tab
// shows the log as stored. Whatever waits on the storage gives a promise
// that never rejects: a storage failure resolves to false.
//
// A long log is read at start from larger records too: a database of its
// own (BLOCKS) keeps the lines again, some BLOCK of them a record (the
// lines of up to BLOCK records, at least BLOCK lines where fewer records
// hold them), made from the stored records once BLOCK more lines are
// stored than the blocks hold. The line records stay what the log is: the
// blocks are only a quicker way to read them, used while the lines they
// hold are those stored, which reading checks (the records are only ever
// added, at keys above every earlier one, or all removed, so the blocks
// hold the lines stored as long as as many records are stored up to the
// last block's last key as the blocks were made of); otherwise they are
// dropped and made again. Lines stored together are already few records:
// blocks are made as a line is stored alone, and at start.
//
// What the page knows of the lines (each one's run, X and check) is kept
// beside them, in a store of its own (MEANING) of the same database, each
// record written in the transaction of the lines it tells of, keyed by the
// first of them: a page that stops at any moment leaves no stored line
// whose meaning it knew without it.

// A stretch's lines are stored from a worker of their own (logworker.js)
// where the browser gives one whose storage is the page's: its
// transactions' work is then done beside the page's main thread, and the
// engine turns on meanwhile, while the lines count as stored, are shown and
// are in this tab's copy only once the worker says their transaction is
// complete. Elsewhere (a worker refused, or one given storage of its own,
// as a page opened from a file may be) the page stores them itself, one
// transaction after another. Either way, once a store fails, every store
// handed over before that is known fails unwritten (an era of stores ends),
// so that no line is ever stored after one that was lost.
//
// A tab of another version of the page that asks to upgrade the database
// has this tab's connections, the worker's too, closed at once: this tab's
// stores fail from then on, and the page is told (superseded).

import { logworker } from './logworker.js';

const NAME = 'vantor';
const STORE = 'enginelog';
const MEANING = 'meaning';
const VERSION = 2;   // the log's database: 1 the lines alone, 2 their meaning beside them
const BLOCKS = 'vantor-blocks';
const BLOCK = 1000;
const LOCK = 'vantor ENGINE.LOG';
/** @type {Record<string, Promise<IDBDatabase | null>>} */
const opening = {};    // per database, the promise of it, or of null
/** @type {string[]} */
let lines = [];
/** @type {{ key: number, value: unknown }[]} */
let meant = [];      // the meaning records read and stored, each with its key
let handed = 0;      // the lines stored and in transactions, so the key of the next
// The lines written and not yet handed to a transaction, as their bytes,
// each line's digits and CR LF: one text is made of them for their
// transaction, not one a line.
let queued = new Uint8Array(33 * 4096);
let queuedbytes = 0;
const latin1 = new TextDecoder('latin1');
/** @type {Promise<unknown>} */
let storing = Promise.resolve(null);  // the last transaction handed them
/** @type {Promise<unknown>[]} */
const unconfirmed = [];  // the stores handed over and not yet complete, in order
let era = 0;           // the stores since the last that failed
/** @type {Promise<Worker | null> | null} */
let helper = null;     // the worker that stores the lines, once asked for; null where there is none
/** @type {Worker | null} */
let helping = null;    // the same, once it is ready
/** @type {Map<number, (ok: boolean) => void>} */
const answers = new Map();  // the worker's stores not yet answered, by id
let asked = 0;         // the id of the last store handed to it
let took = 0;          // the time its stores have lately taken, in ms
/** @type {(() => void) | null} */
let onsuperseded = null;
let superseded = false;
let blocked = 0;     // of the lines, those the blocks hold
let filling = false;
/** @type {(() => void) | null} */
let release = null;  // gives the lock back, while this tab holds it
const channel = window.BroadcastChannel ? new BroadcastChannel(LOCK) : null;
/** @typedef {(added: string[] | null) => void} Watcher */
/** @type {Watcher | null} */
let watcher = null;
let reading = false, stale = false;
/** @type {Promise<string[] | null> | null} */
let firstread = null;  // the first read of the store, once begun
let loaded = false;     // whether it is done

// The database of that name, its stores made where they are new. A tab
// of a later page that upgrades it has this tab's connection closed.
/** @param {string} name @returns {Promise<IDBDatabase | null>} */
function opendb(name) {
  if (!opening[name])
    opening[name] = new Promise((resolve) => {
      try {
        const request = indexedDB.open(name, name === NAME ? VERSION : 1);
        request.onupgradeneeded = function () {
          const db = request.result;
          if (name !== NAME)
            db.createObjectStore(BLOCKS);
          if (name === NAME && !db.objectStoreNames.contains(STORE))
            db.createObjectStore(STORE, { autoIncrement: true });
          if (name === NAME && !db.objectStoreNames.contains(MEANING))
            db.createObjectStore(MEANING);
        };
        request.onsuccess = function () {
          request.result.onversionchange = () => {
            request.result.close();
            delete opening[name];
            if (name === NAME)
              supersede();
          };
          resolve(request.result);
        };
        request.onerror = function (/** @type {Event} */ e) { e.preventDefault(); resolve(null); };
        request.onblocked = function () { resolve(null); };
      } catch {
        resolve(null);
      }
    });
  return opening[name].then((db) => {
    if (!db)
      delete opening[name];  // a later try may succeed
    return db;
  });
}

function open() {
  return opendb(NAME);
}

// Another tab's page asked to upgrade the log's database, and this tab
// closed its connections to it.
function supersede() {
  if (superseded)
    return;
  superseded = true;
  if (onsuperseded)
    onsuperseded();
}

// The worker that stores the lines (logworker.js), once it has opened the
// page's database, or null where it cannot: where the browser gives no
// worker, where the worker's storage is not the page's, or where it does
// not answer in WORKERWAIT ms. Asked for once the page has read the log,
// and so made its database.
const WORKERWAIT = 5000;
function helped() {
  if (!helper)
    helper = open().then((db) => (db ? startworker() : null)).then((worker) => {
      helping = worker;
      return worker;
    });
  return helper;
}

/** @returns {Promise<Worker | null>} */
function startworker() {
  return new Promise((resolve) => {
    /** @type {Worker} */
    let worker;
    let url = '';
    try {
      url = URL.createObjectURL(new Blob([`(${logworker})()`], { type: 'text/javascript' }));
      worker = new Worker(url);
    } catch {
      if (url)
        URL.revokeObjectURL(url);
      resolve(null);
      return;
    }
    let ready = false;
    /** @param {boolean} ok */
    const started = (ok) => {
      clearTimeout(timer);
      URL.revokeObjectURL(url);
      ready = ok;
      if (!ok)
        worker.terminate();
      resolve(ok ? worker : null);
    };
    const timer = setTimeout(() => { started(false); }, WORKERWAIT);
    // A worker that fails: its stores not answered fail, and the page
    // stores the lines itself from then on.
    const gone = () => {
      helper = Promise.resolve(null);
      helping = null;
      worker.terminate();
      answers.forEach((answer) => { answer(false); });
      answers.clear();
    };
    worker.onerror = (e) => {
      e.preventDefault();
      if (ready)
        gone();
      else
        started(false);
    };
    worker.onmessage = (event) => {
      const m = event.data;
      if ('ready' in m) {
        started(!!m.ready);
      } else if (m.closed) {
        supersede();
      } else {
        const answer = answers.get(m.id);
        answers.delete(m.id);
        took += ((Number(m.took) || 0) - took) / 4;
        if (answer)
          answer(!!m.ok);
      }
    };
    worker.postMessage({ open: NAME, version: VERSION, stores: [STORE, MEANING] });
  });
}

// One store of lines (their bytes, text) and their meaning (said, keyed
// by first) of an era: true once its transaction is complete. The worker's
// stores are handed to it at once, and it keeps their order; the page's
// own follow the one before (previous), and a store of an era that has
// ended fails unwritten.
/** @param {string} text @param {unknown} said @param {number} first @param {number} of @param {Promise<unknown>} previous */
function write(text, said, first, of, previous) {
  return helped().then((worker) => {
    if (worker)
      return new Promise((resolve) => {
        answers.set(++asked, resolve);
        worker.postMessage({ id: asked, era: of, text, first, meaning: said });
      });
    return previous.then(() => of < era ? false : change((store, meanings) => {
      store.add(text);
      if (said)
        meanings.put(said, first);
    }));
  });
}

// One transaction on the lines and their meaning; resolves to true once
// it is complete.
/** @param {(store: IDBObjectStore, meaning: IDBObjectStore) => void} work @returns {Promise<boolean>} */
function change(work) {
  return open().then((db) => {
    if (!db)
      return false;
    return new Promise((resolve) => {
      try {
        const tx = db.transaction([STORE, MEANING], 'readwrite', { durability: 'strict' });
        tx.oncomplete = function () { resolve(true); };
        tx.onerror = function (/** @type {Event} */ e) { e.preventDefault(); resolve(false); };
        tx.onabort = function () { resolve(false); };
        work(tx.objectStore(STORE), tx.objectStore(MEANING));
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
// A lock given back is free only once the browser has taken it back: an
// open right after a close (F7 twice) waits for that, or it would find
// the lock still held, by this very tab.
function lock() {
  if (release)
    return Promise.resolve(true);
  if (!navigator.locks)
    return Promise.resolve(true);
  const locks = navigator.locks;
  return freed.then(() => new Promise((resolve) => {
    const holding = locks.request(LOCK, { ifAvailable: true }, (held) => {
      resolve(!!held);
      if (!held)
        return null;
      return new Promise((/** @type {(value?: unknown) => void} */ done) => { release = done; });
    });
    holding.catch(() => { resolve(true); });
    returned = holding.then(() => {}, () => {});
  }));
}

/** @type {Promise<void>} */
let returned = Promise.resolve();  // resolves once the lock this tab last asked for is given back
/** @type {Promise<void>} */
let freed = Promise.resolve();     // the same, once this tab has given it back

function unlock() {
  if (release) {
    release();
    freed = returned;
  }
  release = null;
}

// A request's result once it is done, or null where it fails.
/** @template T @param {IDBRequest<T>} request @returns {Promise<T | null>} */
function result(request) {
  return new Promise((resolve) => {
    request.onsuccess = function () { resolve(request.result); };
    request.onerror = function (/** @type {Event} */ e) { e.preventDefault(); resolve(null); };
  });
}

// The lines of line records, in their order: a record of lines of 31
// digits and CR LF each, as the engine writes them, cut at every 33rd
// character, any other at each line feed.
/** @param {string[]} records */
function linesof(records) {
  /** @type {string[]} */
  const got = [];
  for (const record of records) {
    if (record.length === 33)
      got.push(record);
    else if (evenlines(record))
      for (let at = 0; at < record.length; at += 33)
        got.push(record.slice(at, at + 33));
    else
      Array.prototype.push.apply(got, record.match(/[^\n]*\n/g) || []);
  }
  return got;
}

/** @param {string} record */
function evenlines(record) {
  if (record.length % 33)
    return false;
  for (let at = 32; at < record.length; at += 33)
    if (record.charCodeAt(at) !== 10)
      return false;
  return true;
}

// The blocks, in their keys' order, each { first, last, lines, records }
// (the keys of its first and last record, its lines, and how many records
// they were): [] where none is read, null where one is not whole or does
// not follow the one before.
/** @typedef {{ first: IDBValidKey, last: IDBValidKey, lines: string[], records?: number }} Block */

// The records a block was made of: a block made before lines were stored
// together holds one line a record.
/** @param {Block} block */
function recordsof(block) {
  return block.records || block.lines.length;
}

/** @returns {Promise<Block[] | null>} */
function readblocks() {
  return opendb(BLOCKS).then((db) => {
    try {
      return db ? result(db.transaction(BLOCKS).objectStore(BLOCKS).getAll()) : null;
    } catch {
      return null;
    }
  }).then((blocks) => {
    if (!Array.isArray(blocks))
      return [];
    const whole = blocks.every((block, i) => {
      return block && Array.isArray(block.lines) && block.lines.length > 0 && block.first <= block.last &&
        (i === 0 || block.first > blocks[i - 1].last);
    });
    return whole ? blocks : null;
  });
}

// Every stored line, in one transaction with their meaning: those the
// blocks hold where as many lines are stored up to their last key, and the
// lines after from their records; or every line from the records.
// Resolves to { lines, blocked (the lines from the blocks), meant (the
// meaning records, each with its key) }, or null where the store cannot be
// read.
/**
 * @param {IDBDatabase} db @param {Block[]} blocks
 * @returns {Promise<{ lines: string[], blocked: number, meant: { key: number, value: unknown }[] } | null>}
 */
function readlines(db, blocks) {
  return new Promise((resolve) => {
    try {
      const tx = db.transaction([STORE, MEANING]);
      const store = tx.objectStore(STORE);
      const fail = function (/** @type {Event} */ e) { e.preventDefault(); resolve(null); };
      const meaning = tx.objectStore(MEANING);
      const keys = meaning.getAllKeys(), values = meaning.getAll();
      const after = function (/** @type {Block[]} */ held, /** @type {IDBValidKey | null} */ last) {
        const request = store.getAll(last === null ? null : IDBKeyRange.lowerBound(last, true));
        request.onsuccess = function () {
          /** @type {string[]} */
          const got = [];
          held.forEach((block) => { Array.prototype.push.apply(got, block.lines); });
          const meant = /** @type {number[]} */ (keys.result).map((key, i) => ({ key, value: values.result[i] }));
          resolve({ lines: got.concat(linesof(request.result)), blocked: got.length, meant });
        };
        request.onerror = fail;
      };
      keys.onerror = fail;
      values.onerror = fail;
      if (!blocks.length)
        return after([], null);
      const last = blocks[blocks.length - 1].last;
      const counting = store.count(IDBKeyRange.upperBound(last));
      counting.onsuccess = function () {
        if (counting.result === blocks.reduce((n, block) => n + recordsof(block), 0))
          after(blocks, last);
        else
          after([], null);
      };
      counting.onerror = fail;
    } catch {
      resolve(null);
    }
  });
}

// Blocks made, in the background, of the stored lines that no block holds
// yet, each of the next BLOCK records (or fewer holding BLOCK lines), from
// the records as they are; afresh, every block dropped first.
/** @param {boolean} afresh */
function fillblocks(afresh) {
  if (filling || (!afresh && lines.length - blocked < BLOCK))
    return;
  filling = true;
  Promise.all([open(), opendb(BLOCKS)]).then((dbs) => {
    return dbs[0] && dbs[1] && nextblock(dbs[0], dbs[1], afresh);
  }).catch(() => {}).then(() => { filling = false; });
}

/** @param {IDBDatabase} db @param {IDBDatabase} blockdb @param {boolean} afresh @returns {Promise<null | void>} */
function nextblock(db, blockdb, afresh) {
  const tx = blockdb.transaction(BLOCKS, 'readwrite');
  const blocks = tx.objectStore(BLOCKS);
  if (afresh)
    blocks.clear();
  return result(blocks.openKeyCursor(null, 'prev')).then((cursor) => {
    const range = cursor ? IDBKeyRange.lowerBound(cursor.key, true) : null;
    const store = db.transaction(STORE).objectStore(STORE);
    return Promise.all([result(store.getAllKeys(range, BLOCK)), result(store.getAll(range, BLOCK))]);
  }).then((got) => {
    const keys = got[0], values = got[1];
    if (!keys || !values || !keys.length || values.length !== keys.length)
      return null;
    const held = linesof(values);
    if (keys.length < BLOCK && held.length < BLOCK)
      return null;
    const last = keys[keys.length - 1];
    return result(blockdb.transaction(BLOCKS, 'readwrite').objectStore(BLOCKS)
      .put({ first: keys[0], last, lines: held, records: keys.length }, last)).then((done) => {
      if (done === null)
        return null;
      blocked += held.length;
      return nextblock(db, blockdb, false);
    });
  });
}

// Every stored line, into this tab's copy. Resolves to the lines that
// the copy gained, or to null where the copy was not the start of the
// store (another tab emptied it): then every line is to be shown afresh.
// The first read is the tab's copy from the start: the engine's open waits
// for it, so that no line is added to the copy before the lines stored
// earlier are in it (the read would leave it out, or put it back unmarked
// in a table shown afresh).
function read() {
  const reading = Promise.all([open(), readblocks()]).then((got) => {
    const db = got[0], blocks = got[1];
    return db ? readlines(db, blocks || []).then((read) => {
      if (!read)
        return [];
      const before = lines, after = read.lines;
      let grew = after.length >= before.length;
      for (let i = 0; grew && i < before.length; i++)
        grew = after[i] === before[i];
      lines = after;
      handed = lines.length;
      meant = read.meant.filter((record) => record.key < lines.length);
      blocked = read.blocked;
      fillblocks(!blocks || (blocks.length > 0 && !read.blocked));
      return grew ? after.slice(before.length) : null;
    }) : [];
  });
  if (!firstread) {
    firstread = reading;
    reading.then(() => {
      loaded = true;
      helped();
    });
  }
  return reading;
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
  read().then((added) => {
    reading = false;
    if (watcher)
      watcher(added);
    if (stale)
      reread();
  });
}

if (channel)
  channel.onmessage = reread;

/** @param {boolean} changed */
function told(changed) {
  if (changed && channel)
    channel.postMessage('changed');
  return changed;
}

export const enginelog = {
  // The engine's open of ENGINE.LOG, once the first read is done: "open",
  // "elsewhere" while another tab's engine holds the log, or "failed"
  // where the storage cannot be used.
  open() {
    return (firstread || read()).then(lock).then((held) => {
      if (!held)
        return 'elsewhere';
      return open().then((db) => {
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
  // given back as soon as it is had, and the callback is called once it
  // has been given back, so that an open after it finds the lock free
  // and not still held by this look.
  /** @param {() => void} callback */
  free(callback) {
    if (navigator.locks)
      navigator.locks.request(LOCK, () => {}).then(() => { callback(); }, () => {});
  },

  read,

  // Whether the engine's open waits for the first read of the store.
  unread() {
    return !loaded;
  },

  // watch(watcher): the watcher is called as another tab changes the log,
  // with what read gives.
  /** @param {Watcher} callback */
  watch(callback) {
    watcher = callback;
  },

  // One line, its digits in bytes from at up to a 0, and CR LF, to be
  // stored by the next store().
  /** @param {Uint8Array} bytes @param {number} at */
  queue(bytes, at) {
    let end = at;
    while (end < bytes.length && bytes[end])
      end++;
    const size = end - at;
    if (queuedbytes + size + 2 > queued.length) {
      const more = new Uint8Array(Math.max(queued.length * 2, queuedbytes + size + 2));
      more.set(queued.subarray(0, queuedbytes));
      queued = more;
    }
    for (let i = 0; i < size; i++)
      queued[queuedbytes + i] = bytes[at + i];
    queued[queuedbytes + size] = 13;
    queued[queuedbytes + size + 1] = 10;
    queuedbytes += size + 2;
  },

  // Whether lines are queued, not yet handed to a transaction.
  queueing() {
    return queuedbytes > 0;
  },

  // The lines queued so far, stored in one transaction once those handed
  // to one before are, with what meaning(lines, first) gives of them (first
  // the number of the lines stored before them), where it gives anything.
  // Resolves to the lines stored, in their order (none where none was
  // queued), or to null where they could not be.
  /** @param {((batch: string[], first: number) => unknown) | null} [meaning] @returns {Promise<string[] | null>} */
  store(meaning) {
    const text = queuedbytes ? latin1.decode(queued.subarray(0, queuedbytes)) : '';
    queuedbytes = 0;
    const batch = linesof([text]);
    const first = handed;
    handed += batch.length;
    const said = batch.length && meaning ? meaning(batch, first) : null;
    const of = era;
    const written = batch.length ? write(text, said, first, of, storing) : null;
    storing = Promise.all([storing, written]).then(([, stored]) => {
      if (!batch.length)
        return batch;
      if (!stored && of === era) {
        era++;
        handed = lines.length;
      }
      if (stored && said)
        meant.push({ key: first, value: said });
      if (stored) {
        Array.prototype.push.apply(lines, batch);
        if (batch.length === 1)
          fillblocks(false);
      }
      return told(!!stored) ? batch : null;
    });
    unconfirmed.push(storing);
    storing.then(() => { unconfirmed.shift(); });
    return /** @type {Promise<string[] | null>} */ (storing);
  },

  // Whether the lines are stored beside the engine (by the worker), so that
  // it may turn on while they are.
  parallel() {
    return !!helping;
  },

  // The time the worker's stores have lately taken, in ms.
  took() {
    return took;
  },

  // Resolves once at most n of the stores handed over are not complete.
  /** @param {number} n */
  ahead(n) {
    return unconfirmed.length > n ? unconfirmed[unconfirmed.length - 1 - n] : Promise.resolve();
  },

  // superseded(callback): the callback once another tab's page has asked
  // to upgrade the log's database and this tab has let it go.
  /** @param {() => void} callback */
  superseded(callback) {
    onsuperseded = callback;
    if (superseded)
      callback();
  },

  // Every line removed, once the lines handed to a transaction before are
  // stored.
  clear() {
    const clearing = storing.then(() => change((store, meanings) => {
      store.clear();
      meanings.clear();
    })).then((cleared) => {
      if (cleared) {
        lines = [];
        meant = [];
        handed = 0;
        blocked = 0;
        fillblocks(true);
      }
      return told(cleared);
    });
    storing = clearing.then(() => null);
    return clearing;
  },

  // The meaning records of the stored lines, in the order of their keys,
  // each { key (its first line's number), value }.
  meanings() {
    return meant.slice().sort((a, b) => a.key - b.key);
  },

  // How many lines are stored, without copying them.
  count() {
    return lines.length;
  },

  // The stored lines, each with its CR LF.
  lines() {
    return lines.slice();
  },

  // The file's bytes, as they would be on disk.
  blob() {
    return new Blob(lines, { type: 'application/octet-stream' });
  },
};
