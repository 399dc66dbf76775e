// Stands for decimal.js in a build of the page without npm: there is no
// Decimal, and the page has no tables of functions.
export default null;
