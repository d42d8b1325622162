// The page around the game: the checks a browser must pass, the loading bar, the fullscreen
// button, and the messages a player needs when something is missing.
(function () {
  'use strict';
  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var statusText = loading.querySelector('.status');
  var message = document.getElementById('message');
  var fullscreen = document.getElementById('fullscreen');

  function say(text, fatal) {
    message.textContent = text;
    message.className = fatal ? 'fatal' : '';
    message.hidden = false;
    console.warn('Page: ' + text);
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    loading.hidden = true;
    say('Puckmerge needs WebAssembly, which this browser does not offer or has switched off. ' +
        'Please open the game in a current browser.', true);
    return;
  }

  function progress(fraction, text) {
    var percent = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    if (text) statusText.textContent = text;
  }

  // A headless screenshot on virtual time (--virtual-time-budget) runs the page on a clock that
  // jumps ahead to the next timer whenever the page is idle, while WebAssembly compiles and
  // IndexedDB answers in real time: the budget would be spent on the loading screen. A chain of
  // messages keeps the page from being idle until the first frame. In a player's browser it only
  // interleaves with the loading; it ends in a hidden tab, and after half a minute for a page that
  // never starts.
  var awake = { channel: typeof MessageChannel === 'function' ? new MessageChannel() : null, done: false };
  function stayAwake() {
    if (!awake.channel) return;
    var started = performance.now();
    awake.channel.port1.onmessage = function () {
      if (awake.done || document.hidden || performance.now() - started > 30000) { awake.done = true; return; }
      awake.channel.port2.postMessage(0);
    };
    awake.channel.port2.postMessage(0);
  }
  function letSleep() { awake.done = true; }
  stayAwake();

  window.Module = {
    canvas: document.getElementById('canvas'),
    print: function (line) { console.log(line); },
    printErr: function (line) { console.warn(line); },
    // Emscripten reports the data download as "Downloading data... (done/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) progress(Number(m[1]) / Number(m[2]), 'Loading… ' + Math.round(Number(m[2]) / 1048576 * 10) / 10 + ' MB');
      else if (text) statusText.textContent = text;
    },
    onStorageLost: function (why) {
      say('Your progress cannot be kept: this browser does not allow the game to store data here (' + why + ').');
    },
    onGameShown: function () {
      letSleep();
      progress(1);
      loading.hidden = true;
      if (document.fullscreenEnabled) fullscreen.hidden = false;
      window.puckmergeShown = performance.now();
    },
    onAbort: function (what) {
      letSleep();
      loading.hidden = true;
      say('The game stopped with an error: ' + what + '. Reloading the page starts it again.', true);
    }
  };

  fullscreen.addEventListener('click', function () {
    if (document.fullscreenElement) { document.exitFullscreen(); return; }
    document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      // Phones keep the field upright where the browser allows it.
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('portrait').catch(function () {});
    }).catch(function (e) { say('Fullscreen was refused: ' + e.message); });
  });
  // A rotation is a resize for the game; some browsers report it only as an orientation change.
  window.addEventListener('orientationchange', function () { window.dispatchEvent(new Event('resize')); });

  var script = document.createElement('script');
  script.src = 'puckmerge.js';
  script.onerror = function () { letSleep(); loading.hidden = true; say('The game could not be loaded. Please check the connection and reload.', true); };
  document.body.appendChild(script);
})();
