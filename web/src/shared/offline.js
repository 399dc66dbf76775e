// Served over http(s), the page registers its service worker, which the
// build writes with Workbox and index.html names (its meta "serviceworker";
// a build without one leaves that line out): it keeps every file of the
// page, so that the page opens and runs with the network gone, and the
// browser can install it as an app (manifest.webmanifest). Opened from
// file:// the page has no service worker and works as it is.

export function keepoffline() {
  const named = document.querySelector('meta[name="serviceworker"]');
  if (!named || !('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol))
    return;
  window.addEventListener('load', () => {
    navigator.serviceWorker.register(named.getAttribute('content') || '').catch((error) => {
      console.warn('The page cannot be kept for use offline:', error.message);
    });
  });
}
