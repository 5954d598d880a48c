// The page around the game (bundled before the game's script): the canvas, the first "tap to
// start" (audio unlock, motion permission, full screen), tilt from device orientation, pausing when
// the page is hidden, the browser's language for the game, and a log the page's test can read.
var Module = typeof Module !== 'undefined' ? Module : {};
(function() {
  var page = Module.zibberPage = {log: [], started: false, tilt: 'unknown', firstFrameMs: null,
                                  mouseDowns: 0, touchStarts: 0};
  var loadStarted = (typeof performance !== 'undefined') ? performance.now() : 0;
  Module.canvas = document.getElementById('canvas');
  function keep(line) {
    page.log.push(line);
    if (page.log.length > 200) page.log.shift();
  }
  Module.print = function(text) { keep(text); console.log(text); };
  Module.printErr = function(text) { keep(text); console.warn(text); };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function() {
    // The game reads the system language from LANG, as on a desktop ("ko_KR.UTF-8").
    var language = (navigator.languages && navigator.languages[0]) || navigator.language || 'en-US';
    ENV.LANG = language.replace('-', '_') + '.UTF-8';
  });

  // Counted so the test can tell that a tap arrived as a touch and not also as a mouse click.
  Module.canvas.addEventListener('mousedown', function() { page.mouseDowns++; }, true);
  Module.canvas.addEventListener('touchstart', function() { page.touchStarts++; }, {capture: true, passive: true});

  // The game starts once the saves are loaded from IndexedDB; nothing reaches it before.
  function gameReady() { return page.running && page.gameStarted === true; }

  // Tilt: the device's orientation as the gravity it feels, in units of standard gravity with
  // -z lying face up, as the engine's accelerometer reads it.
  function onOrientation(event) {
    if (event.beta === null || event.gamma === null || !gameReady()) return;
    var beta = event.beta * Math.PI / 180, gamma = event.gamma * Math.PI / 180;
    page.tilt = 'on';
    Module._zibber_web_tilt(Math.cos(beta) * Math.sin(gamma), -Math.sin(beta), -Math.cos(beta) * Math.cos(gamma));
  }
  function startTilt() {
    if (typeof DeviceOrientationEvent === 'undefined') {
      page.tilt = 'none';
      return Promise.resolve();
    }
    var ask = typeof DeviceOrientationEvent.requestPermission === 'function'
        ? DeviceOrientationEvent.requestPermission() : Promise.resolve('granted');
    return ask.then(function(answer) {
      if (answer !== 'granted') {
        page.tilt = 'refused';
        return;
      }
      window.addEventListener('deviceorientation', onOrientation);
      if (page.tilt === 'unknown') page.tilt = 'waiting';
    }, function() { page.tilt = 'refused'; });
  }

  function unlockAudio() {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== 'running') context.resume();
  }

  var overlay = document.getElementById('start');
  function tapToStart(event) {
    if (!gameReady()) return;
    event.preventDefault();
    overlay.hidden = true;
    unlockAudio();
    // All three need the gesture: ask for them before anything else awaits.
    startTilt().then(function() { Module._zibber_web_tilt_status(page.tilt === 'refused' || page.tilt === 'none' ? 0 : 1); });
    var root = document.documentElement;
    var full = root.requestFullscreen || root.webkitRequestFullscreen;
    if (full) {
      try {
        var asked = full.call(root);
        if (asked && asked.catch) asked.catch(function() {});
      } catch (e) {}
    }
    page.started = true;
    Module.canvas.focus();
  }
  overlay.addEventListener('touchend', tapToStart);
  overlay.addEventListener('click', tapToStart);

  // A hidden page holds the run; showing it again leaves the run held until the player resumes.
  document.addEventListener('visibilitychange', function() {
    if (gameReady()) Module._zibber_web_visibility(document.hidden ? 1 : 0);
  });

  Module.onRuntimeInitialized = function() {
    page.running = true;
    overlay.classList.remove('loading');
    document.getElementById('start-text').textContent = 'Tap to start';
    document.getElementById('start-note').textContent = 'Tilt, the pad or the arrows steer the hero';
    requestAnimationFrame(function firstFrame() {
      if (Module._zibber_web_frames && Module._zibber_web_frames() > 0) {
        page.firstFrameMs = performance.now() - loadStarted;
        return;
      }
      requestAnimationFrame(firstFrame);
    });
  };
  Module.zibberState = function() {
    return gameReady() ? JSON.parse(UTF8ToString(Module._zibber_web_state())) : null;
  };
})();
