// The book's service worker: the first visit keeps every file of the site in the Cache API,
// and from then on the book is served from there, so it plays with no network. A new build
// has a new version (the build writes it and the file list below), which replaces the
// previous cache once it is complete. Other origins' addresses (the more-apps list and its
// pictures) always go to the network.
"use strict";

const VERSION = "@VERSION@";
const FILES = @FILES@;
const SITE_CACHE = "lorekit-site-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(SITE_CACHE).then((cache) => cache.addAll(FILES))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith("lorekit-site-") && name !== SITE_CACHE)
    .map((name) => caches.delete(name)))).then(() => self.clients.claim()));
});

// The site's own files: the cache first, the network for the rest. The page's address
// carries options (?headless, ?language...), which do not change the file.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(caches.open(SITE_CACHE).then(async (cache) => {
    const kept = await cache.match(request, { ignoreSearch: true });
    return kept || fetch(request);
  }));
});
