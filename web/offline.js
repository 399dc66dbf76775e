// Served over http(s), the page registers its service worker (sw.js, which
// the build writes with Workbox): it keeps every file of the page, so that
// the page opens and runs with the network gone, and the browser can install
// it as an app (manifest.webmanifest). Opened from file:// the page has no
// service worker and works as it is.
(function () {
  'use strict';

  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol))
    return;
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('The page cannot be kept for use offline:', error.message);
    });
  });
})();
