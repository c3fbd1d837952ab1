// The browser side of the web host: Web Audio voices, the IndexedDB store of the writable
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

    // Decodes `bytes` (an ArrayBuffer) as the sound `name`; its waiting voices start then.
    decode: function(name, bytes) {
      var sound = PdAudio.sounds[name];
      sound.expected = false;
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

    // The file of a sound asked for before it came has arrived.
    arrived: function(name, bytes) {
      var sound = PdAudio.sounds[name];
      if (sound && sound.expected) PdAudio.decode(name, bytes.slice().buffer);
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
    PdAudio.sounds[name] = {buffer: null, failed: false, reason: '', waiting: []};
    PdAudio.decode(name, HEAPU8.slice(dataPtr, dataPtr + length).buffer);
  },

  // A sound whose file is still on its way: its voices wait until the file has come and is
  // decoded (PdAssets hands it over).
  pd_audio_expect__deps: ['$PdAudio'],
  pd_audio_expect: function(namePtr) {
    PdAudio.sounds[UTF8ToString(namePtr)] = {buffer: null, failed: false, reason: '', waiting: [], expected: true};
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

  // The game's assets, written into the file system as their packages arrive (the page's loader
  // downloads them one after another, the first before the game starts, the rest while it
  // runs). A package's files lie end to end in the order of its list; each is written as soon
  // as its last byte is here and reads as still arriving until then, so the game can wait for
  // a screen's files with a bar rather than find them missing. A package downloaded again after
  // a failure starts from nothing: the files already written stay as they are.
  $PdAssets__deps: ['$FS', '$PdAudio'],
  $PdAssets: {
    arriving: {},  // name -> true until the file is written
    // `stream`: {files: [[name, size], ...], bytes: Uint8Array of the whole package or null
    // (all written), received: how many of its bytes have arrived, in order}.
    follow: function(stream) {
      stream.written = 0;
      stream.offset = 0;
      stream.files.forEach(function(file) { PdAssets.arriving[file[0]] = true; });
      PdAssets.take(stream);
    },
    take: function(stream) {
      while (stream.written < stream.files.length) {
        var file = stream.files[stream.written];
        var end = stream.offset + file[1];
        if (!stream.bytes || end > stream.received) return;
        var bytes = stream.bytes.subarray(stream.offset, end);
        FS.writeFile('/' + file[0], bytes);
        delete PdAssets.arriving[file[0]];
        PdAudio.arrived(file[0], bytes);
        stream.offset = end;
        stream.written++;
      }
      stream.bytes = null;  // the file system holds a copy of each file now
    },
    isArriving: function(name) {
      return Object.prototype.hasOwnProperty.call(PdAssets.arriving, name);
    },
  },

  pd_web_asset_arriving__deps: ['$PdAssets'],
  pd_web_asset_arriving: function(namePtr) {
    return PdAssets.isArriving(UTF8ToString(namePtr)) ? 1 : 0;
  },

  // The writable directory's files in IndexedDB, one record a file, each written when the game
  // writes it. Nothing is ever written back wholesale, so no file another tab (or an earlier
  // visit) wrote is ever deleted or overwritten by a stale copy. The records keep the layout
  // earlier builds used (database "/persist", store "FILE_DATA", a record per path with its
  // time, mode and contents), so their saves are read as they are.
  //
  // The store opens before main() (pre.js): when the browser has no IndexedDB, refuses it,
  // fails or gives no answer within kOpenMs, the game plays without saving and the page shows
  // so (Module.onSaving(false)). Writes then do nothing.
  $PdStore__deps: ['$FS'],
  $PdStore: {
    kDatabase: '/persist',
    kStore: 'FILE_DATA',
    kVersion: 21,
    kDir: '/persist/',
    kOpenMs: 3000,
    db: null,
    state: 'closed',  // 'opening', 'on', 'off' (no saving), 'stopped' (another tab plays)
    pending: 0,
    failing: false,  // the last save failed
    writes: 0,
    failures: 0,

    // Opens the database and puts its files into the writable directory; calls done() once,
    // with or without them, within kOpenMs. Late answers are ignored.
    open: function(done) {
      PdStore.state = 'opening';
      var finished = false;
      var finish = function(db, records, why) {
        if (finished) {
          if (db) db.close();
          return;
        }
        finished = true;
        clearTimeout(timer);
        if (PdStore.state === 'stopped') {
          // Another tab took over while this one was still opening: it starts with nothing to save.
          if (db) db.close();
        } else if (!db) {
          PdStore.off('the saved games cannot be read in this browser (' + why + '); playing without saving');
        } else {
          PdStore.db = db;
          PdStore.state = 'on';
          // A newer build in another tab upgrading the database: step aside rather than block it.
          db.onversionchange = function() {
            db.close();
            PdStore.off('a newer version of the game took over the saved games');
          };
          records.forEach(function(record) {
            try {
              FS.writeFile(record.path, record.contents);
            } catch (e) {
              err('puppyday: the saved file ' + record.path + ' cannot be put back (' + e + '); left out');
            }
          });
        }
        done();
      };
      var timer = setTimeout(function() {
        finish(null, null, 'no answer in ' + PdStore.kOpenMs / 1000 + ' s');
      }, PdStore.kOpenMs);
      var reason = function(error, fallback) { return (error && (error.message || error.name)) || fallback; };
      try {
        var idb = typeof indexedDB !== 'undefined' ? indexedDB : null;
        if (!idb) {
          finish(null, null, 'no IndexedDB');
          return;
        }
        var request = idb.open(PdStore.kDatabase, PdStore.kVersion);
        request.onupgradeneeded = function() {
          var db = request.result;
          var store = db.objectStoreNames.contains(PdStore.kStore) ? request.transaction.objectStore(PdStore.kStore)
                                                                   : db.createObjectStore(PdStore.kStore);
          if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', {unique: false});
        };
        request.onerror = function(event) {
          if (event && event.preventDefault) event.preventDefault();
          finish(null, null, reason(request.error, 'refused'));
        };
        request.onsuccess = function() {
          var db = request.result;
          PdStore.readAll(db, function(records, error) {
            if (error) {
              db.close();
              finish(null, null, error);
            } else {
              finish(db, records);
            }
          });
        };
      } catch (e) {
        finish(null, null, reason(e, 'refused'));
      }
    },

    // The records that are files of the writable directory (bare names only: a record is
    // outside input, and no name in it may reach outside the folder).
    readAll: function(db, done) {
      var records = [];
      try {
        var cursor = db.transaction([PdStore.kStore], 'readonly').objectStore(PdStore.kStore).openCursor();
        cursor.onsuccess = function() {
          var at = cursor.result;
          if (!at) {
            done(records);
            return;
          }
          var path = String(at.primaryKey);
          var name = path.substring(PdStore.kDir.length);
          var value = at.value;
          // Earlier builds stored some files as other typed arrays (Int8Array): any view will do.
          var contents = value && value.contents;
          if (path.indexOf(PdStore.kDir) === 0 && /^[^\/\\\0]+$/.test(name) && name !== '.' && name !== '..' &&
              ArrayBuffer.isView(contents)) {
            var bytes = new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength);
            records.push({path: path, contents: bytes});
          }
          at.continue();
        };
        cursor.onerror = function(event) {
          if (event && event.preventDefault) event.preventDefault();
          done(null, (cursor.error && cursor.error.message) || 'cannot read');
        };
      } catch (e) {
        done(null, e.message || String(e));
      }
    },

    off: function(why) {
      if (PdStore.state === 'off') return;
      PdStore.state = 'off';
      err('puppyday: ' + why);
      if (Module['onSaving']) Module['onSaving'](false);
    },

    // Runs `change(store)` in a write transaction of its own. Transactions run in the order
    // they are made, so the last write of a file always lands last.
    write: function(what, change) {
      if (PdStore.state !== 'on') {
        if (PdStore.state === 'stopped') err('puppyday: ' + what + ' after another tab took over; not saved');
        return;
      }
      PdStore.pending++;
      // A save that fails (the browser's quota, its storage going away) shows the picture until
      // a later one lands again: the game goes on playing either way.
      var settle = function(error) {
        PdStore.pending--;
        var wasFailing = PdStore.failing;
        PdStore.failing = !!error;
        if (error) {
          PdStore.failures++;
          err('puppyday: saving ' + what + ' to the browser failed: ' + error);
        } else {
          PdStore.writes++;
        }
        if (PdStore.failing !== wasFailing && Module['onSaving']) Module['onSaving'](!PdStore.failing);
      };
      try {
        var transaction = PdStore.db.transaction([PdStore.kStore], 'readwrite');
        change(transaction.objectStore(PdStore.kStore));
        transaction.oncomplete = function() { settle(null); };
        transaction.onabort = function() { settle((transaction.error && transaction.error.message) || 'aborted'); };
      } catch (e) {
        settle(e.message || String(e));
      }
    },

    record: function(path) {
      var stat = FS.stat(path);
      return {timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)};
    },

    put: function(name) {
      var path = PdStore.kDir + name;
      PdStore.write(name, function(store) { store.put(PdStore.record(path), path); });
    },

    rename: function(from, to) {
      PdStore.write(from + ' as ' + to, function(store) {
        store.put(PdStore.record(PdStore.kDir + to), PdStore.kDir + to);
        store.delete(PdStore.kDir + from);
      });
    },

    // Another tab is taking over: calls done() once every write made so far has landed; later
    // writes are refused.
    stop: function(done) {
      var db = PdStore.state === 'on' ? PdStore.db : null;
      PdStore.state = 'stopped';
      PdStore.db = null;
      var wait = function() {
        if (PdStore.pending > 0) {
          setTimeout(wait, 20);
          return;
        }
        // Closing waits for the transactions still running, so nothing already asked for is lost.
        if (db) db.close();
        done();
      };
      wait();
    },
  },

  pd_web_persist_put__deps: ['$PdStore'],
  pd_web_persist_put: function(namePtr) {
    PdStore.put(UTF8ToString(namePtr));
  },

  pd_web_persist_rename__deps: ['$PdStore'],
  pd_web_persist_rename: function(fromPtr, toPtr) {
    PdStore.rename(UTF8ToString(fromPtr), UTF8ToString(toPtr));
  },

  pd_web_persist_idle__deps: ['$PdStore'],
  pd_web_persist_idle: function() {
    return PdStore.pending === 0 ? 1 : 0;
  },

  pd_web_persist_saving__deps: ['$PdStore'],
  pd_web_persist_saving: function() {
    return PdStore.state === 'on' && !PdStore.failing ? 1 : 0;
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
