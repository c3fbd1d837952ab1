// Runs inside the game's module before it starts (--pre-js): brings the saved settings back
// from IndexedDB before main() runs, turns the browser's back gesture into the back key, and
// gives tests and curious people a look at the running game through window.puppyday.

var puppydayScriptStart = (typeof window !== 'undefined' && window['puppydayScriptStart'] !== undefined)
    ? window['puppydayScriptStart'] : performance.now();

if (!Module['preRun']) Module['preRun'] = [];
if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
if (!Module['postRun']) Module['postRun'] = [];
if (typeof Module['postRun'] === 'function') Module['postRun'] = [Module['postRun']];

// The writable directory lives in IndexedDB. main() waits until its files are back in place,
// so the first read of the settings sees what the last visit wrote. A browser without
// IndexedDB (some private windows) still plays, only without memory between visits.
Module['preRun'].push(function() {
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('puppyday-persist');
  var started = false;
  var go = function(error) {
    if (started) return;
    started = true;
    if (error) err('puppyday: the saved settings cannot be read from this browser (' + error + '); starting without them');
    removeRunDependency('puppyday-persist');
  };
  try {
    FS.syncfs(true, go);
  } catch (e) {
    go(e);
  }
});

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
