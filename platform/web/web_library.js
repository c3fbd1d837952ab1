// The browser side of the web host: Web Audio voices, the IndexedDB sync of the writable
// directory, picture downloads and the page's messages. Linked with --js-library; the C++
// side declares these functions in platform/web/WebBrowser.h.

mergeInto(LibraryManager.library, {
  // Decoded sounds by asset name and the voices playing them. A voice's position is kept
  // as the context time it would have started at from 0, so pausing only has to remember
  // an offset and stop its source (a source cannot be restarted).
  $PdAudio__postset: 'PdAudio.listenForGesture();',
  $PdAudio: {
    ctx: null,
    sounds: {},  // name -> {buffer, failed, reason, waiting: [voice ids]}
    voices: {},  // id -> {name, loop, volume, source, gain, startedAt, offset, paused, ended, failed}

    context: function() {
      if (PdAudio.ctx) return PdAudio.ctx;
      var Ctor = window.AudioContext || window.webkitAudioContext;
      if (!Ctor) return null;
      try {
        PdAudio.ctx = new Ctor();
      } catch (e) {
        return null;
      }
      return PdAudio.ctx;
    },

    // Browsers keep a context suspended until the page is touched or a key is pressed.
    listenForGesture: function() {
      if (typeof window === 'undefined') return;
      var wake = function() {
        var ctx = PdAudio.ctx;
        if (ctx && (ctx.state === 'suspended' || ctx.state === 'interrupted')) ctx.resume();
      };
      ['pointerdown', 'mousedown', 'touchend', 'keydown'].forEach(function(type) {
        window.addEventListener(type, wake, true);
      });
    },

    position: function(v, duration) {
      var played = PdAudio.ctx.currentTime - v.startedAt;
      if (v.loop) return duration > 0 ? played % duration : 0;
      return Math.min(Math.max(played, 0), duration);
    },

    begin: function(v, buffer) {
      var ctx = PdAudio.ctx;
      // A one-shot sound asked for before the first touch would otherwise play late, all
      // at once, when the page is first touched: it is dropped instead. Music waits.
      if (!v.loop && ctx.state !== 'running' && v.offset === 0) {
        v.ended = true;
        return;
      }
      var source = ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = v.loop;
      var gain = ctx.createGain();
      gain.gain.value = v.volume;
      source.connect(gain);
      gain.connect(ctx.destination);
      source.onended = function() {
        if (v.source !== source) return;
        v.source = null;
        if (!v.loop && !v.paused) v.ended = true;
      };
      var offset = v.loop && buffer.duration > 0 ? v.offset % buffer.duration : Math.min(v.offset, buffer.duration);
      v.startedAt = ctx.currentTime - offset;
      v.source = source;
      v.gain = gain;
      source.start(0, offset);
    },

    halt: function(v) {
      var source = v.source;
      v.source = null;
      if (!source) return;
      source.onended = null;
      try {
        source.stop();
      } catch (e) {
        // already stopped
      }
      source.disconnect();
      if (v.gain) v.gain.disconnect();
      v.gain = null;
    },
  },

  pd_audio_available__deps: ['$PdAudio'],
  pd_audio_available: function() {
    return PdAudio.context() ? 1 : 0;
  },

  pd_audio_known__deps: ['$PdAudio'],
  pd_audio_known: function(namePtr) {
    return PdAudio.sounds[UTF8ToString(namePtr)] ? 1 : 0;
  },

  // Hands the browser a file's bytes to decode. Voices started before decoding ends wait.
  pd_audio_load__deps: ['$PdAudio'],
  pd_audio_load: function(namePtr, dataPtr, length) {
    var name = UTF8ToString(namePtr);
    var sound = {buffer: null, failed: false, reason: '', waiting: []};
    PdAudio.sounds[name] = sound;
    var ctx = PdAudio.context();
    var fail = function(reason) {
      sound.failed = true;
      sound.reason = String(reason || 'cannot decode');
      sound.waiting.forEach(function(id) {
        var v = PdAudio.voices[id];
        if (v) v.ended = v.failed = true;
      });
      sound.waiting = [];
    };
    if (!ctx) {
      fail('no Web Audio');
      return;
    }
    var bytes = HEAPU8.slice(dataPtr, dataPtr + length).buffer;
    var done = function(buffer) {
      sound.buffer = buffer;
      var waiting = sound.waiting;
      sound.waiting = [];
      waiting.forEach(function(id) {
        var v = PdAudio.voices[id];
        if (v && !v.paused && !v.ended) PdAudio.begin(v, buffer);
      });
    };
    try {
      var promise = ctx.decodeAudioData(bytes, done, function(e) { fail(e && e.message); });
      if (promise && promise.catch) promise.catch(function(e) { if (!sound.failed && !sound.buffer) fail(e && e.message); });
    } catch (e) {
      fail(e && e.message);
    }
  },

  pd_audio_start__deps: ['$PdAudio'],
  pd_audio_start: function(id, namePtr, loop, volume) {
    var name = UTF8ToString(namePtr);
    var sound = PdAudio.sounds[name];
    var v = {name: name, loop: !!loop, volume: volume, source: null, gain: null, startedAt: 0, offset: 0,
             paused: false, ended: false, failed: false};
    PdAudio.voices[id] = v;
    if (!sound || sound.failed) {
      v.ended = v.failed = true;
    } else if (sound.buffer) {
      PdAudio.begin(v, sound.buffer);
    } else {
      sound.waiting.push(id);
    }
  },

  pd_audio_stop__deps: ['$PdAudio'],
  pd_audio_stop: function(id) {
    var v = PdAudio.voices[id];
    if (!v) return;
    PdAudio.halt(v);
    delete PdAudio.voices[id];
  },

  pd_audio_pause__deps: ['$PdAudio'],
  pd_audio_pause: function(id) {
    var v = PdAudio.voices[id];
    if (!v || v.paused || v.ended) return;
    v.paused = true;
    if (v.source) {
      v.offset = PdAudio.position(v, v.source.buffer.duration);
      PdAudio.halt(v);
    }
  },

  pd_audio_resume__deps: ['$PdAudio'],
  pd_audio_resume: function(id) {
    var v = PdAudio.voices[id];
    if (!v || !v.paused || v.ended) return;
    v.paused = false;
    var sound = PdAudio.sounds[v.name];
    if (sound && sound.buffer) PdAudio.begin(v, sound.buffer);
    else if (sound && !sound.failed && sound.waiting.indexOf(id) < 0) sound.waiting.push(id);
  },

  // 0: playing, paused or waiting for its decoding; 1: finished; 2: the file could not be decoded.
  pd_audio_state__deps: ['$PdAudio'],
  pd_audio_state: function(id) {
    var v = PdAudio.voices[id];
    if (!v) return 1;
    if (v.failed) return 2;
    return v.ended ? 1 : 0;
  },

  // Why a sound could not be decoded, for the log line (a new C string the caller frees).
  pd_audio_failure__deps: ['$PdAudio', 'malloc'],
  pd_audio_failure: function(namePtr) {
    var sound = PdAudio.sounds[UTF8ToString(namePtr)];
    var text = sound && sound.reason ? sound.reason : 'cannot decode';
    var size = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(size);
    if (ptr) stringToUTF8(text, ptr, size);
    return ptr;
  },

  // Voices whose sound is going out right now (not paused, waiting or finished).
  pd_audio_sounding__deps: ['$PdAudio'],
  pd_audio_sounding: function() {
    var count = 0;
    for (var id in PdAudio.voices) {
      if (PdAudio.voices[id].source) count++;
    }
    return count;
  },

  pd_audio_context_state__deps: ['$PdAudio', 'malloc'],
  pd_audio_context_state: function() {
    var text = PdAudio.ctx ? PdAudio.ctx.state : 'none';
    var size = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(size);
    if (ptr) stringToUTF8(text, ptr, size);
    return ptr;
  },

  // Writes the writable directory back to IndexedDB. Writes that come while a sync runs are
  // folded into one more sync after it, so the last write always lands.
  $PdPersist: {busy: false, again: false, syncs: 0, failures: 0},
  pd_web_sync_persist__deps: ['$PdPersist'],
  pd_web_sync_persist: function() {
    if (PdPersist.busy) {
      PdPersist.again = true;
      return;
    }
    PdPersist.busy = true;
    FS.syncfs(false, function(error) {
      PdPersist.busy = false;
      if (error) {
        PdPersist.failures++;
        err('puppyday: saving the settings to the browser failed: ' + error);
      } else {
        PdPersist.syncs++;
      }
      if (PdPersist.again) {
        PdPersist.again = false;
        _pd_web_sync_persist();
      }
    });
  },

  pd_web_persist_idle__deps: ['$PdPersist'],
  pd_web_persist_idle: function() {
    return PdPersist.busy || PdPersist.again ? 0 : 1;
  },

  // Offers bytes as a download under a file name. The name is already a bare file name; it is
  // narrowed to plain characters once more so nothing in it can act as a path or markup.
  pd_web_download: function(namePtr, dataPtr, length) {
    var name = UTF8ToString(namePtr).replace(/[^A-Za-z0-9._-]/g, '_').replace(/^\.+/, '_') || 'picture.png';
    var type = /\.png$/i.test(name) ? 'image/png' : 'application/octet-stream';
    var blob = new Blob([HEAPU8.slice(dataPtr, dataPtr + length)], {type: type});
    var url = URL.createObjectURL(blob);
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    document.body.removeChild(link);
    setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
    if (Module['onPictureShared']) Module['onPictureShared'](name, length);
  },

  // Replaces the game with a plain message (no WebGL, or the game has ended).
  pd_web_show_message: function(textPtr) {
    var text = UTF8ToString(textPtr);
    var canvas = document.getElementById('canvas');
    if (canvas) canvas.style.display = 'none';
    var box = document.getElementById('message');
    if (box) {
      box.textContent = text;
      box.style.display = 'flex';
    }
  },

  // Notes the first frame's time and tells the page, which takes its loading screen away.
  pd_web_first_frame: function() {
    if (Module['firstFrameAt'] !== undefined) return;
    Module['firstFrameAt'] = performance.now();
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },

  // The page address's switches (?autoplay, ?record, ?seed=N) as the host reads them: -1 when
  // absent, the whole number given, or 0 for a bare switch.
  pd_web_page_option: function(namePtr) {
    var value = new URLSearchParams(location.search).get(UTF8ToString(namePtr));
    if (value === null) return -1;
    var n = Number(value);
    return value !== '' && Number.isInteger(n) && n >= 0 && n <= 4294967295 ? n : 0;
  },

  // The least level of the game's log that reaches the console, as the page set it from its
  // address (?log=debug); warnings by default.
  pd_web_log_level: function() {
    var level = Module['logLevel'];
    return typeof level === 'number' && level >= 0 && level <= 3 ? level : 2;
  },
});
