// Runs inside the game's module before it starts: the data folder on IndexedDB, the settings
// the desktop reads from its environment, and the saves synced as soon as they are made.
(function () {
  'use strict';
  var DATA = '/home/web_user/.local/share/net.puckmerge.game';
  var page = new URLSearchParams(typeof location === 'object' ? location.search : '');
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // The desktop's conventions: LANGUAGE is the priority list of the player's languages.
    var languages = (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en']);
    ENV.LANGUAGE = languages.map(function (l) { return l.replace('-', '_'); }).join(':');
    ENV.PUCKMERGE_ASSETS = '/assets';  // packed into puckmerge.data
    if (page.has('config')) ENV.PUCKMERGE_CONFIG_HOST = page.get('config');
    if (page.has('trace')) ENV.PUCKMERGE_TRACE = '1';
    if (page.has('renderer')) ENV.PUCKMERGE_RENDERER = page.get('renderer');
    FS.mkdirTree(DATA);
    var store = Module.storage = { persistent: false, syncing: false, again: false, syncs: 0, failures: 0 };
    // ?storage=off plays without keeping anything (a kiosk).
    if (page.get('storage') === 'off') {
      console.log('Page: storage is off (?storage=off); progress is not kept');
      return;
    }
    try {
      if (typeof indexedDB !== 'object' || !indexedDB) throw new Error('IndexedDB is missing');
      FS.mount(IDBFS, {}, DATA);
    } catch (e) {
      if (Module.onStorageLost) Module.onStorageLost(String(e.message || e));
      return;
    }
    addRunDependency('puckmerge-data');
    FS.syncfs(true, function (error) {
      if (error) {
        if (Module.onStorageLost) Module.onStorageLost(String(error.message || error));
      } else {
        store.persistent = true;
        watchSaves(store);
      }
      removeRunDependency('puckmerge-data');
    });
  });

  // A page whose timers run while it gets no animation frames (a headless screenshot on virtual
  // time, which runs ahead of the compositor) takes the game's frames from a timer instead.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    var ticksWithoutFrame = 0;
    (function frame() { ticksWithoutFrame = 0; requestAnimationFrame(frame); })();
    var watch = setInterval(function () {
      if (document.visibilityState !== 'visible' || ++ticksWithoutFrame < 8) return;
      clearInterval(watch);
      console.log('Page: the browser gives no animation frames; the game runs on a timer');
      _emscripten_set_main_loop_timing(0 /* EM_TIMING_SETTIMEOUT */, 16);
    }, 100);
  });

  // Every save (a rename over the old file, an append, a removal, a database write) is written
  // to IndexedDB right after the frame that made it, in one transaction: a closed tab keeps the
  // old or the new file, never a piece of one.
  function watchSaves(store) {
    function inData(path) { return path && path.indexOf(DATA + '/') === 0; }
    function sync() {
      if (store.syncing) { store.again = true; return; }
      store.syncing = true;
      FS.syncfs(false, function (error) {
        store.syncing = false;
        store.syncs++;
        if (error) { store.failures++; console.warn('Saving to the browser\'s storage failed: ' + error); }
        if (store.again) { store.again = false; schedule(); }
      });
    }
    var pending = false;
    function schedule() {
      if (pending) return;
      pending = true;
      setTimeout(function () { pending = false; sync(); }, 0);
    }
    // A timer runs after the frame that wrote: a file written and renamed within a frame is
    // stored whole, SQLite's open database after its transaction.
    function watch(name, pathOf) {
      var original = FS[name];
      FS[name] = function () {
        var result = original.apply(this, arguments);
        if (inData(pathOf.apply(null, arguments))) schedule();
        return result;
      };
    }
    watch('write', function (stream) { return stream && stream.path; });
    watch('rename', function (from, to) { return to; });
    watch('unlink', function (path) { return path; });
    watch('rmdir', function (path) { return path; });
  }
})();
