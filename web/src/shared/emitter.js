// A small emitter: on(type, f) has f called with what each emit(type, ...)
// gives, in the order subscribed, and returns the function that ends it.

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

  return { on, emit };
}
