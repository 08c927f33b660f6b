// Keeps the game playable offline: the build is cached when the worker
// installs; later requests go to the network first (so a new build is picked
// up at once) and fall back to the cache when there is no network.
const CACHE = "pandal-build";
const FILES = ["./", "index.html", "pandal.js", "pandal.wasm", "pandal.data", "pandal-more.js", "pandal-more.data",
               "manifest.webmanifest", "icon.svg", "fault.js"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true }).then((hit) => hit || Response.error()))
  );
});
