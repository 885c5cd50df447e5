// Keeps a copy of the site so that the game starts offline once it has been opened. Each build
// names its own cache (finish-site writes the version below); the new copy is taken whole when the
// worker installs, and the old one is dropped when it takes over.
'use strict';

const version = '__SITE_VERSION__';
const cacheName = 'snake-ascent-' + version;
const siteFiles = __SITE_FILES__;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(['./', ...siteFiles])).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('snake-ascent-') && n !== cacheName).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The site's own files come from the copy; a query (?args=...) does not make another page.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(cacheName)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((copy) => copy || fetch(request)));
});
