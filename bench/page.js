// What the page benchmarks share: the built page on a local server, and
// Chromium's metrics and keys through its DevTools protocol.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };

// The built page served on a free local port: each request answered with
// the file of that name in WEBDIR (index.html for /), or with the text
// given for that name in PAGES. Resolves to the base URL.
function serve(webdir, pages = {}) {
  const server = http.createServer((req, res) => {
    const name = req.url === '/' ? 'index.html' : path.basename(req.url.split('?')[0]);
    if (Object.hasOwn(pages, name)) {
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream' });
      res.end(pages[name]);
      return;
    }
    fs.readFile(path.join(webdir, name), (err, data) => {
      res.writeHead(err ? 404 : 200, { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream' });
      res.end(err ? '' : data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    server.unref();
    resolve(`http://127.0.0.1:${server.address().port}/`);
  }));
}

// The page's performance metrics now, by name.
async function metrics(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
}

// A key pressed and let go, as the keyboard sends it.
async function key(cdp, code, name) {
  for (const type of ['rawKeyDown', 'keyUp'])
    await cdp.send('Input.dispatchKeyEvent', { type, key: name, code: name, windowsVirtualKeyCode: code });
}

module.exports = { serve, metrics, key };
