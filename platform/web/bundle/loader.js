// The page's loader, served as a file of its own (the bundler names it after its content and
// puts window.puppydayBundle, the served names and sizes of the game's files and its asset
// packages, before it). Nothing in the page runs inline, so the site works under a policy that
// allows only its own scripts. It downloads the game's script, WebAssembly module and first
// asset package (what the game's splash draws) at once, shows their real progress on the
// loading screen, and hands them to the module through its hooks, so the module itself fetches
// nothing. The game starts on them; the other packages follow one after another while it
// runs, each file handed to the module as soon as it is whole. A failed download says so in
// words with a button to try again; the files that did arrive are kept. The loading screen
// goes at the game's first frame; the service worker is registered once every package is
// here, so a later visit starts without the network.
window.puppydayScriptStart = performance.now();
(function() {
  'use strict';
  var bundle = window.puppydayBundle;
  var files = bundle.files;
  // A download that receives nothing for this long has stalled: it is given up and offered again.
  var kStallMs = 30000;
  // A package that failed while the game runs is asked for again by itself after this long.
  var kLaterRetryMs = 5000;
  var kLogLevels = {debug: 0, info: 1, warning: 2, error: 3};

  var loading = document.getElementById('loading');
  var fill = document.getElementById('bar-fill');
  var bar = document.getElementById('bar');
  var status = document.getElementById('status');
  var retry = document.getElementById('retry');

  // The first message says what went wrong; later ones would only hide it.
  function showMessage(text) {
    var box = document.getElementById('message');
    if (box.style.display === 'flex') return;
    document.getElementById('canvas').style.display = 'none';
    loading.style.display = 'none';
    box.textContent = text;
    box.style.display = 'flex';
  }
  window.puppydayMessage = showMessage;

  // A Content-Security-Policy that does not allow what the game needs (its scripts, compiling
  // its module, its files) is named as such: the connection is not to blame, the site's
  // policy is, and the serving notes give the one that works.
  var blockedByPolicy = false;
  function policyBlocked(what) {
    if (blockedByPolicy) return;
    blockedByPolicy = true;
    console.error('puppyday: the page\'s Content-Security-Policy blocked ' + what);
    showMessage('This site\'s Content-Security-Policy blocks Puppy Day (' + what + '). The site needs ' +
                '"script-src \'self\' \'wasm-unsafe-eval\'": see the serving notes (README.md) beside the page.');
  }
  // Only what the game itself needs counts (its files, compiling its module) and only before it
  // runs: the page has nothing inline, so a refused inline script is someone else's (an
  // extension's) and is no reason to stop the game.
  document.addEventListener('securitypolicyviolation', function(event) {
    var blocked = event.blockedURI || 'inline';
    var what = (event.effectiveDirective || event.violatedDirective) + ' refused ' + blocked;
    var ours = blocked === 'wasm-eval' || blocked === 'eval' || blocked.indexOf(location.origin) === 0;
    if (ours && Module.firstFrameAt === undefined) policyBlocked(what);
    else console.warn('puppyday: the page\'s Content-Security-Policy refused something: ' + what);
  });
  function refusedByPolicy(error) {
    return /Content[ -]Security[ -]Policy|unsafe-eval/i.test(String(error && error.message || error));
  }

  if (typeof WebAssembly !== 'object' || typeof fetch !== 'function') {
    showMessage('This browser cannot run Puppy Day. Try a newer browser.');
    return;
  }

  // ?log=debug (or info, warning, error) sets how much of the game's log reaches the console;
  // warnings and errors only by default.
  var logLevel = kLogLevels.warning;
  var asked = new URLSearchParams(location.search).get('log');
  if (asked !== null) {
    if (Object.prototype.hasOwnProperty.call(kLogLevels, asked)) logLevel = kLogLevels[asked];
    else console.warn('puppyday: ?log= takes debug, info, warning or error, not "' + asked + '"');
  }

  // --- Downloads ---------------------------------------------------------------------------
  // One per file: it resolves with the file's bytes once they have all arrived, however many
  // tries that takes; it never rejects.
  var downloads = {};
  var failed = [];

  // `check` (may be null) turns the bytes into what the game is given, or throws when they are
  // no good. With a `sink` ({bytes, received, onBytes}) the bytes go straight into it as they
  // come, and the download resolves with nothing.
  function Download(role, file, check, sink) {
    var self = this;
    this.role = role;
    this.file = file;
    this.check = check;
    this.sink = sink || null;
    this.onFail = null;  // null: the loading screen offers it again
    this.received = 0;
    this.done = false;
    this.promise = new Promise(function(resolve) { self.resolve = resolve; });
    this.start();
  }

  Download.prototype.start = function() {
    var self = this;
    var file = this.file;
    var controller = typeof AbortController === 'function' ? new AbortController() : null;
    var stall = null;
    var watch = function() {
      clearTimeout(stall);
      stall = setTimeout(function() { if (controller) controller.abort(); }, kStallMs);
    };
    this.received = 0;
    showProgress();
    watch();
    fetch(file.name, controller ? {signal: controller.signal} : {}).then(function(response) {
      if (!response.ok) throw new Error('the server answered ' + response.status);
      var parts = [];
      var sink = self.sink;
      var take = function(chunk) {
        if (sink) {
          if (self.received + chunk.byteLength > file.size) throw new Error('it is longer than its ' + file.size + ' bytes');
          sink.bytes.set(chunk, self.received);
          sink.received = self.received + chunk.byteLength;
          if (sink.onBytes) sink.onBytes(sink);
        } else {
          parts.push(chunk);
        }
        self.received += chunk.byteLength;
        watch();
        showProgress();
      };
      var body;
      if (response.body && response.body.getReader) {
        var reader = response.body.getReader();
        var pump = function() {
          return reader.read().then(function(step) {
            if (step.done) return;
            take(step.value);
            return pump();
          });
        };
        body = pump();
      } else {
        body = response.arrayBuffer().then(function(buffer) { take(new Uint8Array(buffer)); });
      }
      return body.then(function() {
        // A file cut short (a dropped connection some servers end cleanly) is a failure too.
        if (self.received !== file.size) {
          throw new Error('it arrived with ' + self.received + ' of its ' + file.size + ' bytes');
        }
        if (sink) return null;
        var bytes = new Uint8Array(file.size);
        var at = 0;
        parts.forEach(function(part) { bytes.set(part, at); at += part.byteLength; });
        return bytes.buffer;
      });
    }).then(function(buffer) {
      clearTimeout(stall);
      return self.check ? self.check(buffer) : buffer;
    }).then(function(result) {
      self.done = true;
      showProgress();
      self.resolve(result);
    }, function(error) {
      clearTimeout(stall);
      self.received = 0;
      if (refusedByPolicy(error)) {
        policyBlocked('compiling ' + file.name);
        return;
      }
      console.warn('puppyday: ' + file.name + ' did not download: ' + (error && error.message || error));
      if (self.sink) self.sink.received = 0;
      if (self.onFail) self.onFail(self);
      else fail(self);
    });
  };

  function showProgress() {
    var total = 0;
    var received = 0;
    for (var role in downloads) {
      total += downloads[role].file.size;
      received += downloads[role].done ? downloads[role].file.size : downloads[role].received;
    }
    var percent = total > 0 ? Math.min(100, Math.floor((received * 100) / total)) : 0;
    fill.style.width = percent + '%';
    bar.setAttribute('aria-valuenow', String(percent));
    if (failed.length === 0) status.textContent = percent < 100 ? 'Loading… ' + percent + '%' : 'Getting the puppy ready…';
  }

  function fail(download) {
    if (blockedByPolicy) return;
    if (failed.indexOf(download) < 0) failed.push(download);
    loading.classList.add('failed');
    status.textContent = navigator.onLine === false
        ? 'Puppy Day could not be downloaded: this device is offline. Connect to the internet, then try again.'
        : 'Puppy Day could not be downloaded. Check the connection, then try again.';
    retry.focus();
  }

  function tryAgain() {
    if (failed.length === 0) return;
    var again = failed;
    failed = [];
    loading.classList.remove('failed');
    again.forEach(function(download) { download.start(); });
  }
  retry.addEventListener('click', tryAgain);
  // Coming back online is as good as a tap on the button.
  window.addEventListener('online', tryAgain);

  downloads.js = new Download('js', files.js, null);
  // The module is compiled as soon as it is here, while the data may still be on its way. A
  // module that does not compile came damaged: it is downloaded again like a failed one.
  downloads.wasm = new Download('wasm', files.wasm, function(buffer) { return WebAssembly.compile(buffer); });
  downloads.data = new Download('data', files.data, null);

  // The later packages, each written into the game's file system as it streams in (pre.js
  // follows them from the module's start on). They come one at a time, after the first three
  // files, so each has the whole line to itself: the title's first, then the map's, then the
  // activities'. One that fails is asked for again by itself; the game waits for its files.
  var streams = bundle.packages.slice(1).map(function(file) {
    return {files: file.files, bytes: new Uint8Array(file.size), received: 0,
            onBytes: function(stream) { if (Module.assetBytes) Module.assetBytes(stream); }};
  });
  var laterFailed = [];
  function fetchLater(index) {
    if (index >= streams.length) {
      allArrived = true;
      registerWorker();
      return;
    }
    var download = new Download('package-' + (index + 1), bundle.packages[index + 1], null, streams[index]);
    download.onFail = function(failedDownload) {
      laterFailed.push(failedDownload);
      setTimeout(retryLater, kLaterRetryMs);
    };
    download.promise.then(function() { fetchLater(index + 1); });
  }
  function retryLater() {
    var again = laterFailed;
    laterFailed = [];
    again.forEach(function(download) { download.start(); });
  }
  window.addEventListener('online', retryLater);

  // --- The game's module ---------------------------------------------------------------------
  var Module = window.Module = {
    canvas: document.getElementById('canvas'),
    logLevel: logLevel,
    onAbort: function() {
      showMessage('Puppy Day stopped because of an error. Reload the page to play again.');
    },
    locateFile: function(path) {
      if (path === 'puppyday.wasm') return files.wasm.name;
      if (path === 'puppyday.data') return files.data.name;
      return path;
    },
    instantiateWasm: function(imports, receive) {
      downloads.wasm.promise.then(function(compiled) {
        return WebAssembly.instantiate(compiled, imports).then(function(instance) { receive(instance, compiled); });
      }).catch(function(error) {
        console.error('puppyday: the game cannot start: ' + (error && error.message || error));
        showMessage('Puppy Day could not start in this browser. Reload the page to try again.');
      });
      return {};
    },
    // The assets, for pre.js to write into the file system: the first package is here before
    // the script runs, the others stream in.
    assetPackages: {first: null, later: streams},
    // What lies over the game, shared with the module (pre.js), which pauses the game under it.
    covers: {},
    // The browser does not keep what the game saves (no IndexedDB, refused, failed, silent).
    onSaving: function(saving) {
      document.getElementById('no-saving').hidden = saving;
    },
    // Another tab plays: the picture and its button to play here, over everything else.
    onElsewhere: function(shown) {
      document.getElementById('elsewhere').hidden = !shown;
      if (shown) document.getElementById('play-here').focus();
    },
    onFirstFrame: function() {
      loading.classList.add('done');
      setTimeout(function() { loading.style.display = 'none'; }, 450);
      firstFrameDrawn = true;
      registerWorker();
    },
  };
  var firstFrameDrawn = false;
  var allArrived = false;

  // Before the first frame, an error thrown outside the game leaves nothing to see: say so.
  window.addEventListener('error', function() {
    if (Module.firstFrameAt === undefined) {
      showMessage('Puppy Day could not start. Check the connection and reload the page.');
    }
  });

  Promise.all([downloads.js.promise, downloads.data.promise]).then(function(arrived) {
    var first = bundle.packages[0];
    Module.assetPackages.first = {files: first.files, bytes: new Uint8Array(arrived[1]), received: first.size};
    // The script runs from its own address, not from the bytes downloaded (a blob: script needs
    // a looser policy): the browser has it in its cache by now, under a name kept for good.
    var script = document.createElement('script');
    script.src = files.js.name;
    document.body.appendChild(script);
  });

  // --- Over the game ---------------------------------------------------------------------------
  var canvas = document.getElementById('canvas');
  canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
  document.getElementById('play-here').addEventListener('click', function() {
    if (Module.playHere) Module.playHere();
  });

  // A phone (a finger is its pointer) held upright gets a picture asking to turn it; the game
  // waits under it. A desktop window of that shape keeps its letterboxed game.
  var fingers = window.matchMedia ? window.matchMedia('(pointer: coarse)') : null;
  var turn = document.getElementById('turn');
  function followShape() {
    var upright = !!(fingers && fingers.matches) && window.innerHeight > window.innerWidth;
    turn.hidden = !upright;
    Module.covers.upright = upright;
    if (Module.cover) Module.cover('upright', upright);
  }
  window.addEventListener('resize', followShape);
  window.addEventListener('orientationchange', followShape);
  if (fingers && fingers.addEventListener) fingers.addEventListener('change', followShape);
  followShape();

  // On a phone, the first tap asks for the whole screen and then for landscape, where the
  // browser allows them (many allow the lock in full screen only); a refusal changes nothing.
  function wholeScreen() {
    if (!fingers || !fingers.matches) return;
    window.removeEventListener('pointerup', wholeScreen, true);
    window.removeEventListener('touchend', wholeScreen, true);
    var lock = function() {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function() {});
    };
    var root = document.documentElement;
    var ask = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!ask || document.fullscreenElement || document.webkitFullscreenElement) {
      lock();
      return;
    }
    try {
      Promise.resolve(ask.call(root, {navigationUI: 'hide'})).then(lock, lock);
    } catch (e) {
      lock();
    }
  }
  window.addEventListener('pointerup', wholeScreen, true);
  window.addEventListener('touchend', wholeScreen, true);

  // The later packages start once the first three files are here, so they never slow the start.
  Promise.all([downloads.js.promise, downloads.wasm.promise, downloads.data.promise]).then(function() {
    fetchLater(0);
  });

  // --- Offline -------------------------------------------------------------------------------
  // The worker keeps this build for visits without the network; a new build on the server
  // replaces it on the next visit that reaches the server. Registered after the first frame and
  // the last package, so it never competes with the game's own downloads.
  var workerAsked = false;
  function registerWorker() {
    if (!firstFrameDrawn || !allArrived || workerAsked) return;
    workerAsked = true;
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(function(error) {
      console.warn('puppyday: this browser will not keep the game for offline play: ' + (error && error.message || error));
    });
  }

  // For tests and curious people: how far the downloads are.
  window.puppydayLoader = {
    progress: function() { return Number(bar.getAttribute('aria-valuenow')); },
    failed: function() { return failed.map(function(d) { return d.role; }); },
  };
})();
