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
