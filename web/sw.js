// Keeps one whole build of the page so the game plays with no network.
// The page asks for its files tagged with its build (?v=BUILD): they come
// from this worker's cache when it holds that build whole, else from the
// network. The page itself comes from the network first (a mended server
// is taken at the next load) and from the cache only when that fails. A
// build goes into the cache only whole, every file checked against the
// list below, and a cache that went missing is filled again. Caches are
// named after the worker's scope: two copies of the game on one site keep
// their own.
var BUILD = '@BUILD@';
var FILES = @FILES@;
// What the game needs to play; the rest (the manifest, the icons) is kept
// when the browser asks for it, checked as the rest is.
var NEEDED = FILES.filter(function (f) { return !f.later; });
var SCOPE = self.registration.scope;
var PREFIX = 'crunchtime ' + SCOPE + ' ';
var CACHE = PREFIX + BUILD;
var WHOLE = 'whole';  // put in last: a cache without it is unfinished

function hex(buf) {
  return Array.prototype.map.call(new Uint8Array(buf), function (b) {
    return (b < 16 ? '0' : '') + b.toString(16);
  }).join('');
}

// One file as this build has it, or a rejection naming what is wrong. The
// page has just fetched most of them: what the browser's HTTP cache holds of
// this build is taken from there, the rest downloaded.
function checked(f, r) {
  if (!r.ok) throw new Error(f.name + ': HTTP ' + r.status);
  return r.arrayBuffer().then(function (body) {
    if (body.byteLength !== f.size) throw new Error(f.name + ' has the wrong size');
    return crypto.subtle.digest('SHA-256', body).then(function (h) {
      if (hex(h) !== f.sha256) throw new Error(f.name + ' is not this build\'s');
      var type = r.headers.get('Content-Type');
      return new Response(body, { headers: type ? { 'Content-Type': type } : {} });
    });
  });
}

function fetchChecked(f) {
  // As the page asks for it: the page itself by its folder or its name,
  // the packed files tagged with the build.
  var urls = f.name === 'index.html' ? [SCOPE, 'index.html'] : [f.name + '?v=' + BUILD, f.name];
  return urls.reduce(function (found, url) {
    return found.catch(function () {
      return fetch(new Request(url, { cache: 'only-if-cached', mode: 'same-origin' }))
          .then(function (r) { return checked(f, r); });
    });
  }, Promise.reject()).catch(function () {
    return fetch(new Request(f.name, { cache: 'reload' })).then(function (r) { return checked(f, r); });
  });
}

var filling = null;
function fill() {
  if (!filling) {
    filling = Promise.all(NEEDED.map(fetchChecked)).then(function (responses) {
      return caches.open(CACHE).then(function (cache) {
        return Promise.all(responses.map(function (r, i) {
          return cache.put(NEEDED[i].name, r);
        })).then(function () { return cache.put(WHOLE, new Response(BUILD)); });
      });
    });
    filling.then(function () { filling = null; }, function () { filling = null; });
  }
  return filling;
}

// This build's cache when it is whole, else null (and nothing created).
function whole() {
  return caches.has(CACHE).then(function (has) {
    if (!has) return null;
    return caches.open(CACHE).then(function (cache) {
      return cache.match(WHOLE).then(function (m) { return m ? cache : null; });
    });
  });
}

function refill() {
  return whole().then(function (cache) { return cache || fill(); }).catch(function () {});
}

self.addEventListener('install', function (e) {
  e.waitUntil(fill().then(function () { return self.skipWaiting(); }));
});

// This scope's older builds go; other scopes' caches stay. Caches of the
// workers before scoped names are ours when what they hold is.
function ours(name) {
  if (name.indexOf(PREFIX) === 0) return Promise.resolve(name !== CACHE);
  if (!/^crunchtime-[0-9a-f]{16}$/.test(name)) return Promise.resolve(false);
  return caches.open(name).then(function (c) { return c.keys(); }).then(function (keys) {
    return keys.length > 0 && keys.every(function (k) {
      return k.url.indexOf(SCOPE) === 0 && k.url.slice(SCOPE.length).indexOf('/') < 0;
    });
  });
}

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.map(function (n) {
      return ours(n).then(function (old) { return old && caches.delete(n); });
    }));
  }).then(function () { return self.clients.claim(); }));
});

function fromCache(name) {
  return whole().then(function (cache) { return cache && cache.match(name); });
}

self.addEventListener('fetch', function (e) {
  var req = e.request;
  if (req.method !== 'GET' || req.url.indexOf(SCOPE) !== 0) return;
  var url = new URL(req.url);
  var name = url.pathname.slice(new URL(SCOPE).pathname.length) || 'index.html';
  if (!FILES.some(function (f) { return f.name === name; })) return;
  var v = url.searchParams.get('v');
  if (req.mode === 'navigate') {
    if (name !== 'index.html') return;
    // A server error or no network: the kept page, if any, else what came.
    var kept = function (r, err) {
      return fromCache('index.html').then(function (hit) {
        if (hit) return hit;
        if (r) return r;
        throw err;
      });
    };
    e.respondWith(fetch(req.url, { cache: 'no-cache', redirect: 'manual',
                                   credentials: 'same-origin' }).then(function (r) {
      return r.status >= 500 ? kept(r) : r;
    }, function (err) { return kept(null, err); }));
    e.waitUntil(refill());
  } else if (v === BUILD) {
    e.respondWith(fromCache(name).then(function (hit) { return hit || fetch(req); }));
  } else if (v === null) {
    // Untagged (the manifest, the icons): the network's, kept when it is
    // this build's; offline ours.
    var f = FILES.filter(function (f) { return f.name === name; })[0];
    e.respondWith(fetch(req).then(function (r) {
      if (f.later && r.ok) {
        e.waitUntil(checked(f, r.clone()).then(function (kept) {
          return whole().then(function (cache) { return cache && cache.put(name, kept); });
        }).catch(function () {}));
      }
      return r;
    }, function (err) {
      return fromCache(name).then(function (hit) {
        if (hit) return hit;
        throw err;
      });
    }));
  }
});
