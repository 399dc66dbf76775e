// The chart's tick labels: each the value of its tick, written with as few
// figures as say it exactly (0.025 and 0.075, never 0.03 and 0.07; 150,
// never 200), plain up to a million, in the exponent form beyond it and
// below 10^-4; the same number of decimals on every label of an axis, so
// that they line up.

const MOSTFIGURES = 17;

// The labels of the ticks at the values splits.
/** @param {number[]} splits */
export function labels(splits) {
  const finite = splits.filter((v) => isFinite(v));
  if (!finite.length)
    return splits.map(String);
  let spacing = Infinity;
  for (let i = 1; i < finite.length; i++)
    spacing = Math.min(spacing, Math.abs(finite[i] - finite[i - 1]) || Infinity);
  const largest = Math.max(...finite.map(Math.abs));
  // A label is the tick's value where it is within float noise of it.
  const noise = (isFinite(spacing) ? spacing : largest || 1) * 1e-6;
  const exponent = largest >= 1e6 || (largest > 0 && largest < 1e-4);
  const write = (/** @type {number} */ v, /** @type {number} */ p) => (!isFinite(v) ? String(v) : exponent ? (v === 0 ? '0' : v.toExponential(p)) : v.toFixed(p));
  for (let p = 0; p <= MOSTFIGURES; p++)
    if (finite.every((v) => Math.abs(Number(write(v, p)) - v) <= noise))
      return splits.map((v) => write(v, p));
  return splits.map(String);
}

// X far from 0 (a table from 36000000000000000000 by 0.25) is drawn from
// an origin, its first X, as doubles cannot tell its points apart: each
// point at X - origin, and each tick's label origin + the tick, exactly.

const FAR = 1e6;  // beyond it, X is drawn from an origin

// A plain or exponent decimal's text as [whole number, decimals].
/** @param {string} text @returns {[bigint, number]} */
function scaled(text) {
  const m = /^([-+]?)(\d*)(?:\.(\d*))?(?:e([-+]?\d+))?$/i.exec(text.trim());
  if (!m)
    return [0n, 0];
  const figures = (m[2] || '0') + (m[3] || '');
  let places = (m[3] || '').length - Number(m[4] || 0);
  let n = BigInt(figures) * (m[1] === '-' ? -1n : 1n);
  if (places < 0) {
    n *= 10n ** BigInt(-places);
    places = 0;
  }
  return [n, places];
}

/** @param {bigint} n @param {number} from @param {number} to */
const rescale = (n, from, to) => n * 10n ** BigInt(to - from);

// The origin for a series whose first X is x: x where it is far from 0,
// else none ('').
/** @param {string} x */
export function originof(x) {
  return Math.abs(Number(x)) >= FAR ? x : '';
}

// X as drawn from origin: X - origin, exactly, then as a double.
/** @param {string} x @param {string} origin */
export function fromorigin(x, origin) {
  if (!origin)
    return Number(x);
  const [a, p] = scaled(x), [b, q] = scaled(origin);
  const places = Math.max(p, q);
  return Number(rescale(a, p, places) - rescale(b, q, places)) / 10 ** places;
}

// A tick's label as its true X: origin + the label, exactly, in plain
// decimals.
/** @param {string} label @param {string} origin */
export function atorigin(label, origin) {
  if (!origin)
    return label;
  const [a, p] = scaled(label), [b, q] = scaled(origin);
  const places = Math.max(p, q);
  const sum = rescale(a, p, places) + rescale(b, q, places);
  const text = (sum < 0n ? -sum : sum).toString().padStart(places + 1, '0');
  const whole = places ? `${text.slice(0, -places)}.${text.slice(-places)}` : text;
  return (sum < 0n ? '-' : '') + whole;
}
