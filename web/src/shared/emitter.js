// A small emitter: on(type, f) has f called with what each emit(type, ...)
// gives, in the order subscribed, and returns the function that ends it;
// next(...types) is a promise of the first of those types emitted from
// now on, resolving to its name.

export function emitter() {
  /** @type {Map<string, Function[]>} */
  const heard = new Map();

  /** @param {string} type @param {Function} f */
  function on(type, f) {
    heard.set(type, (heard.get(type) || []).concat(f));
    return () => heard.set(type, (heard.get(type) || []).filter((g) => g !== f));
  }

  /** @param {string} type @param {...any} args */
  function emit(type, ...args) {
    for (const f of heard.get(type) || [])
      f(...args);
  }

  /** @param {...string} types @returns {Promise<string>} */
  function next(...types) {
    return new Promise((resolve) => {
      const offs = types.map((type) => on(type, () => {
        offs.forEach((off) => off());
        resolve(type);
      }));
    });
  }

  return { on, emit, next };
}
