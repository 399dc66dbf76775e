// eslint's check of the page's scripts and of what runs them: its
// recommended rules over the page's modules (web/src and engine/web/*.js,
// which run in the browser), the page's build tools, the browser tests and
// the benchmarks (which run on node, with scripts of their own in the
// page). The tests run it from the source tree's root:
//
//     web/node_modules/.bin/eslint -c web/eslint.config.js
import js from '@eslint/js';
import globals from 'globals';

export default [
  {
    ignores: ['web/node_modules/', 'build*/'],
  },
  js.configs.recommended,
  // One dialect throughout: let and const, const wherever nothing
  // assigns the name again, and arrows for callbacks.
  { rules: { 'no-var': 'error', 'prefer-const': 'error', 'prefer-arrow-callback': 'error', 'object-shorthand': 'error' } },
  {
    files: ['web/src/**/*.js', 'engine/web/*.js'],
    languageOptions: {
      sourceType: 'module',
      globals: { ...globals.browser, createEngine: 'readonly', createCalc: 'readonly', uPlot: 'readonly' },
    },
  },
  {
    files: ['web/eslint.config.js', 'web/tools/*.js'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
  {
    files: ['tests/web/**/*.js', 'bench/*.js'],
    ignores: ['tests/web/fixtures/*.js'],
    languageOptions: { sourceType: 'commonjs', globals: { ...globals.node, ...globals.browser } },
  },
  {
    files: ['tests/web/fixtures/*.js'],
    languageOptions: { sourceType: 'module', globals: globals.browser },
  },
];
