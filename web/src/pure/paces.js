// The engine's paces, by the name #pace gives (index.html), slowest first
// as its list offers them: for each, the pause the web port makes at each
// step of a turn, in ms (below 0, none), and its text in the list.
// "built" is the port's own pause.

/** @type {Record<string, { ms: number, offered: string }>} */
export const PACES = {
  // Each pause waits for a press of Step (pace.js): its ms, the longest
  // it could be taken for, only places it first.
  step: { ms: 3600000, offered: 'step' },
  slow: { ms: 600, offered: 'slow' },
  built: { ms: 100, offered: 'as built' },
  quick: { ms: 10, offered: 'quick' },
  none: { ms: -1, offered: 'no pause' },
};
