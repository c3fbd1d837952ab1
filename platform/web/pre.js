// Runs inside the game's module before it starts (--pre-js): takes this tab's turn to play and
// brings the saved files back from IndexedDB before main() runs, pauses the game under what the
// page lays over it, turns the browser's back gesture into the back key, and gives tests and
// curious people a look at the running game through window.puppyday.

var puppydayScriptStart = (typeof window !== 'undefined' && window['puppydayScriptStart'] !== undefined)
    ? window['puppydayScriptStart'] : performance.now();

if (!Module['preRun']) Module['preRun'] = [];
if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
if (!Module['postRun']) Module['postRun'] = [];
if (typeof Module['postRun'] === 'function') Module['postRun'] = [Module['postRun']];

// What lies over the whole game (the picture asking to turn the phone, the one saying the game
// plays in another tab): the game waits in the background while any of them shows.
var PdCover = {
  reasons: Module['covers'] || {},  // the page's own (an upright phone) since before the game came
  set: function(reason, on) {
    PdCover.reasons[reason] = !!on;
    PdCover.apply();
  },
  any: function() {
    for (var r in PdCover.reasons) if (PdCover.reasons[r]) return true;
    return false;
  },
  apply: function() {
    if (runtimeInitialized && Module['_puppyday_cover']) Module['_puppyday_cover'](PdCover.any() ? 1 : 0);
  },
};
Module['cover'] = PdCover.set;

// One tab plays at a time, so two tabs never write over each other's saves: the tab holding the
// browser's lock plays; a tab opened meanwhile shows that the puppy plays elsewhere, with a
// button to play here. The button asks the playing tab to hand over: it pauses, lets its last
// saves land, shows the same picture and lets go of the lock; the new tab then reads the saves
// and starts. A tab that hands over and is wanted back reloads, so it starts from what the
// other tab saved. A browser without locks plays in every tab (each file is still saved on its
// own, so none is ever deleted by another tab).
var PdTurn = {
  kLock: 'puppyday-play',
  kChannel: 'puppyday-tabs',
  kAgainKey: 'puppyday-play-here',
  // A reload lets go of the lock a moment after the new page asks for it: wait that long before
  // saying another tab plays.
  kGraceMs: 1500,
  // A playing tab that does not hand over by then (frozen, or busy) has the lock taken from it.
  kHandOverMs: 3000,
  channel: null,
  release: null,  // lets go of the lock, while this tab holds it
  start: null,    // starts the game, until it has started
  asking: false,  // the play-here button was tapped and the lock is not here yet

  begin: function(start) {
    PdTurn.start = start;
    var locks = typeof navigator !== 'undefined' && navigator.locks;
    if (!locks || !locks.request) {
      start();
      return;
    }
    if (typeof BroadcastChannel === 'function') {
      PdTurn.channel = new BroadcastChannel(PdTurn.kChannel);
      PdTurn.channel.onmessage = function(event) {
        if (event.data === 'play-here' && PdTurn.release) PdTurn.handOver();
      };
    }
    if (PdTurn.wantedAgain()) {
      PdTurn.ask();
      return;
    }
    var grace = typeof AbortController === 'function' ? new AbortController() : null;
    var timer = setTimeout(function() { if (grace) grace.abort(); }, PdTurn.kGraceMs);
    locks.request(PdTurn.kLock, grace ? {signal: grace.signal} : {ifAvailable: true}, function(lock) {
      clearTimeout(timer);
      if (!lock) {
        PdTurn.elsewhere(true);
        return undefined;
      }
      return PdTurn.hold();
    }).catch(PdTurn.refused);
  },

  // A request that ends in an error: the lock was taken from this tab while it played (another
  // tab stole it), or the wait for it was given up.
  refused: function(error) {
    if (PdTurn.release) PdTurn.lost();
    else if (error && error.name === 'AbortError' && !PdTurn.asking) PdTurn.elsewhere(true);
  },

  // Asked once by a tab that handed over and was then wanted back (it reloaded to get here).
  wantedAgain: function() {
    try {
      var wanted = sessionStorage.getItem(PdTurn.kAgainKey) !== null;
      sessionStorage.removeItem(PdTurn.kAgainKey);
      return wanted;
    } catch (e) {
      return false;  // no session storage: the button is tapped once more
    }
  },

  // Holds the lock until handOver() lets it go; starts the game (once).
  hold: function() {
    PdTurn.elsewhere(false);
    return new Promise(function(release) {
      PdTurn.release = release;
      var start = PdTurn.start;
      PdTurn.start = null;
      if (start) start();
    });
  },

  // The "play here" button.
  ask: function() {
    if (!PdTurn.start) {
      // This tab played and handed over: it starts again from what was saved since.
      try {
        sessionStorage.setItem(PdTurn.kAgainKey, '1');
      } catch (e) {
        // the button is tapped once more after the reload
      }
      location.reload();
      return;
    }
    if (PdTurn.asking) return;
    PdTurn.asking = true;
    if (PdTurn.channel) PdTurn.channel.postMessage('play-here');
    var locks = navigator.locks;
    var waiting = typeof AbortController === 'function' ? new AbortController() : null;
    var take = function() {
      PdTurn.asking = false;
      return PdTurn.hold();
    };
    locks.request(PdTurn.kLock, waiting ? {signal: waiting.signal} : {}, take).catch(PdTurn.refused);
    setTimeout(function() {
      if (!PdTurn.asking || !waiting) return;
      waiting.abort();
      locks.request(PdTurn.kLock, {steal: true}, take).catch(PdTurn.refused);
    }, PdTurn.kHandOverMs);
  },

  handOver: function() {
    var release = PdTurn.release;
    PdTurn.release = null;
    PdTurn.elsewhere(true);
    // Paused first: going to the background may save, and those saves land before the lock goes.
    PdStore.stop(function() { release(); });
  },

  // The lock was taken without a hand-over (this tab did not answer in time): it stops saving
  // at once, whatever it still had to write.
  lost: function() {
    PdTurn.release = null;
    PdTurn.elsewhere(true);
    PdStore.stop(function() {});
    err('puppyday: another tab took the game over without waiting for this one');
  },

  elsewhere: function(shown) {
    PdCover.set('elsewhere', shown);
    if (Module['onElsewhere']) Module['onElsewhere'](shown);
  },
};
Module['playHere'] = function() { PdTurn.ask(); };

// The assets: the first package (here before this script runs) is written into the file system
// before main(); the later ones as they stream in, each file once its last byte is here.
Module['preRun'].push(function() {
  var packages = Module['assetPackages'];
  if (!packages) return;
  PdAssets.follow(packages.first);
  packages.later.forEach(PdAssets.follow);
  Module['assetBytes'] = PdAssets.take;
});

// The writable directory is filled from IndexedDB before main() runs, so the first read of the
// settings sees what the last visit saved; this waits for the tab's turn first. A browser
// without IndexedDB (some private windows), or one that refuses it or never answers, still plays
// after at most PdStore.kOpenMs, only without saving.
Module['preRun'].push(function() {
  FS.mkdir(PdStore.kDir);
  addRunDependency('puppyday-persist');
  PdTurn.begin(function() {
    PdStore.open(function() { removeRunDependency('puppyday-persist'); });
  });
});

// The game starts under whatever already lies over the page.
Module['postRun'].push(function() { PdCover.apply(); });

// The browser's back gesture: one extra history entry is kept on top, so going back stays on
// the page and reaches the game as the back key. When that key ends the game, the page lets
// the browser go back for real.
Module['postRun'].push(function() {
  if (typeof history === 'undefined' || !history.pushState) return;
  history.pushState({puppyday: 'back'}, '');
  window.addEventListener('popstate', function() {
    if (Module['_puppyday_ended']()) return;
    Module['_puppyday_back']();
    if (Module['_puppyday_ended']()) history.back();
    else history.pushState({puppyday: 'back'}, '');
  });
});

if (typeof window !== 'undefined') {
  window['puppyday'] = {
    // The running game as the headless runner reports it: scene, stack, globals, settings,
    // sounds and the frame clock. Null until the game has started.
    'state': function() {
      if (!runtimeInitialized || !Module['_puppyday_state']) return null;
      var ptr = Module['_puppyday_state']();
      return ptr ? JSON.parse(UTF8ToString(ptr)) : null;
    },
    // With ?record: ends the recording and offers it as a download. True when it did.
    'downloadRecording': function() {
      return runtimeInitialized && !!Module['_puppyday_download_recording'] && Module['_puppyday_download_recording']() === 1;
    },
    // Milliseconds since navigation started: when this script ran and when the first frame
    // was drawn (null until then).
    'timing': function() {
      return {
        'scriptStart': puppydayScriptStart,
        'firstFrame': Module['firstFrameAt'] === undefined ? null : Module['firstFrameAt'],
      };
    },
  };
}

// With ?record the page offers the session as a download: a button over the game's corner.
// The download ends the recording (the file's last line expects the screen it ended on).
if (typeof window !== 'undefined' && new URLSearchParams(location.search).has('record')) {
  var addDownloadButton = function() {
    var button = document.createElement('button');
    button.id = 'download-recording';
    button.type = 'button';
    button.textContent = 'Download the recording';
    button.style.cssText = 'position:fixed;right:8px;bottom:8px;z-index:10;font:14px sans-serif;padding:6px 10px;opacity:0.85';
    button.addEventListener('click', function() {
      if (window['puppyday']['downloadRecording']()) button.remove();
    });
    document.body.appendChild(button);
  };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', addDownloadButton);
  else addDownloadButton();
}
