// The offline cache: every file of the game is kept on install, and each request is answered
// from the network when it can be (so a new build is picked up at once) or from the cache when
// it cannot, so a second visit plays without the network.
const kCache = 'tarnvelt';
const kFiles = ['./', 'index.html', 'tarnvelt.js', 'tarnvelt.wasm', 'dejavu-sans.woff2', 'dejavu-sans-bold.woff2',
  'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(kCache).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true }).then((cached) => cached || Response.error())),
  );
});
