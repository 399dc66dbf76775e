#!/usr/bin/env node
// Writes the page's service worker, FOLDER/sw.js, with Workbox's build tools
// (workbox-build, from web/node_modules): every file of the built page in its
// precache list, each with a hash of its contents, so that the page opens and
// runs with the network gone, and a changed file is fetched again once.
//
//     node makesw.js FOLDER

import path from 'node:path';
import workbox from 'workbox-build';

const folder = path.resolve(process.argv[2] || '.');

workbox.generateSW({
  globDirectory: folder,
  globPatterns: ['**/*.{html,css,js,png,webmanifest}'],
  globIgnores: ['sw.js'],
  swDest: path.join(folder, 'sw.js'),
  // One file: the Workbox run time inside the worker, nothing more to fetch.
  inlineWorkboxRuntime: true,
  sourcemap: false,
  cleanupOutdatedCaches: true,
  // The page's own links carry no query; a reload with one still opens it.
  ignoreURLParametersMatching: [/.*/],
}).then(({ count, size, warnings }) => {
  for (const warning of warnings)
    console.warn(`makesw.js: ${warning}`);
  console.log(`sw.js: ${count} files precached, ${(size / 1024).toFixed(1)} KB`);
}, (error) => {
  console.error(`makesw.js: ${error.message}`);
  process.exit(1);
});
