// The service worker: keeps one build of the game, so that after one visit it starts with the
// network off. The bundler writes the build's version and its files in. The page is asked of
// the network first (a new build is seen on the next visit that reaches the server) and from
// the cache when the network fails or is too slow; the game's files have content-hashed names
// and never change, so they come from the cache first. A new build's worker fetches its whole
// build before it takes over, then drops the old one.
'use strict';
var VERSION = {{PUPPYDAY_VERSION}};
var CACHED = {{PUPPYDAY_CACHED}};
var CACHE = 'puppyday-' + VERSION;
var PREFIX = 'puppyday-';
// A page request that has no answer by then is served from the cache: a weak signal should not
// keep a child waiting when the game is already here.
var PAGE_TIMEOUT_MS = 4000;

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    // The hashed files are usually still in the browser's HTTP cache from the visit itself.
    return cache.addAll(CACHED);
  }).then(function() {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name.indexOf(PREFIX) === 0 && name !== CACHE;
    }).map(function(name) {
      return caches.delete(name);
    }));
  }).then(function() {
    return self.clients.claim();
  }));
});

// The server varies its answers by Accept-Encoding, which the worker's requests never carry:
// a kept answer is good for any request of its address.
function fromCache(request) {
  return caches.match(request, {ignoreVary: true});
}

function page(request) {
  return new Promise(function(resolve) {
    var answered = false;
    var answer = function(response) {
      if (answered || !response) return false;
      answered = true;
      resolve(response);
      return true;
    };
    var cached = function() {
      return caches.open(CACHE).then(function(cache) { return cache.match('index.html', {ignoreVary: true}); });
    };
    var timer = setTimeout(function() {
      cached().then(answer);
    }, PAGE_TIMEOUT_MS);
    fetch(request).then(function(response) {
      if (!response.ok) throw new Error('status ' + response.status);
      clearTimeout(timer);
      answer(response);
    }).catch(function() {
      clearTimeout(timer);
      cached().then(function(response) {
        if (!answer(response)) answer(Response.error());
      });
    });
  });
}

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(page(request));
    return;
  }
  event.respondWith(fromCache(request).then(function(hit) {
    return hit || fetch(request);
  }));
});
