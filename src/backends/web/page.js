// The page around the game: the device services the C++ side calls (seed, log, network,
// wake lock, addresses, vibration, storage), and the events it is told of (size, pointer,
// visibility). Fonts and icons are loaded before main() runs, so the first frame has them.
Module.tarnveltPage = (() => {
  const params = new URLSearchParams(location.search);
  let online = navigator.onLine;
  addEventListener('online', () => { online = true; });
  addEventListener('offline', () => { online = false; });
  let wakeLock = null;
  const log = [];
  // In the order of engine::HapticKind: selection, success, warning, failure, light, rigid, soft.
  const patterns = [8, [15, 60, 25], [30, 50, 30], [40, 40, 40, 40, 60], 10, 25, 15];
  // Newlines and backslashes escaped, so that "key\nvalue\n" pairs can be split safely.
  const escape = (text) => text.replace(/\\/g, '\\\\').replace(/\n/g, '\\n');

  return {
    // A seed only from a plain decimal number in the address (tests and replays).
    seed: () => (/^[0-9]{1,15}$/.test(params.get('seed') || '') ? Number(params.get('seed')) : -1),
    log(level, message) {
      log.push({ level: ['info', 'warning', 'error'][level] || 'info', message });
      (level >= 2 ? console.error : level === 1 ? console.warn : console.info)('[tarnvelt] ' + message);
    },
    logLines: log,
    online: () => online,
    keepAwake(awake) {
      if (!awake) {
        if (wakeLock) wakeLock.release();
        wakeLock = null;
      } else if (navigator.wakeLock && document.visibilityState === 'visible') {
        navigator.wakeLock.request('screen').then((lock) => { wakeLock = lock; }, () => {});
      }
    },
    // Without a handle back to us; with noopener the browser returns no window to check.
    open(address) {
      window.open(address, '_blank', 'noopener,noreferrer');
      return true;
    },
    vibrate(kind) {
      if (navigator.vibrate && patterns[kind] !== undefined) navigator.vibrate(patterns[kind]);
    },
    storeReadAll(prefix) {
      try {
        let text = '';
        for (let i = 0; i < localStorage.length; ++i) {
          const key = localStorage.key(i);
          if (key.startsWith(prefix)) text += escape(key.slice(prefix.length)) + '\n' + escape(localStorage.getItem(key)) + '\n';
        }
        return text;
      } catch (e) {
        return null;
      }
    },
    storeWrite(key, value) {
      try {
        localStorage.setItem(key, value);
        return true;
      } catch (e) {
        return false;
      }
    },
    storeClear(prefix) {
      try {
        const ours = [];
        for (let i = 0; i < localStorage.length; ++i) {
          if (localStorage.key(i).startsWith(prefix)) ours.push(localStorage.key(i));
        }
        for (const key of ours) localStorage.removeItem(key);
        return true;
      } catch (e) {
        return false;
      }
    },
  };
})();

Module.canvas = document.getElementById('game');

(() => {
  const canvas = Module.canvas;
  let ready = false;
  let pointer = null;  // the id of the pointer that plays: the mouse or the first finger

  function resize() {
    if (!ready) return;
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, Math.round(box.width * ratio));
    canvas.height = Math.max(1, Math.round(box.height * ratio));
    Module._tarnvelt_resize(box.width, box.height, canvas.width, canvas.height);
  }

  function send(kind, event) {
    const box = canvas.getBoundingClientRect();
    Module._tarnvelt_pointer(kind, event.clientX - box.left, event.clientY - box.top);
  }

  canvas.addEventListener('pointerdown', (event) => {
    Module.tarnveltAudio.unlock();
    event.preventDefault();
    if (!ready || pointer !== null || !event.isPrimary || event.button > 0) return;
    pointer = event.pointerId;
    canvas.setPointerCapture(pointer);
    send(0, event);
  });
  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerId === pointer) send(1, event);
  });
  for (const name of ['pointerup', 'pointercancel']) {
    canvas.addEventListener(name, (event) => {
      if (event.pointerId !== pointer) return;
      send(2, event);
      pointer = null;
    });
  }
  addEventListener('keydown', (event) => {
    Module.tarnveltAudio.unlock();
    if (ready && event.key === 'Escape') Module._tarnvelt_back();
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  document.addEventListener('visibilitychange', () => {
    if (!ready) return;
    Module.tarnveltAudio.suspend(document.hidden);
    Module._tarnvelt_visibility(document.hidden ? 1 : 0);
  });
  new ResizeObserver(resize).observe(canvas);

  // Fonts and icons load while the module compiles; main() waits for both.
  const assets = Promise.all([
    document.fonts.load('700 32px "Tarnvelt Sans"'),
    document.fonts.load('400 32px "Tarnvelt Sans"'),
    Module.tarnveltCanvas.loadIcons(Module.tarnveltIcons),
  ]);
  Module.preRun = [() => {
    addRunDependency('tarnvelt-assets');
    assets.then(() => {
      performance.mark('tarnvelt-assets-ready');
      removeRunDependency('tarnvelt-assets');
    });
  }];
  // Marks for measurements: fonts and icons ready (above), the module compiled, main() done,
  // then the first frame (canvas.js).
  Module.onRuntimeInitialized = () => performance.mark('tarnvelt-runtime-ready');
  Module.postRun = [() => {
    performance.mark('tarnvelt-main-done');
    ready = true;
    resize();
  }];
  // For tests and measurements: the game's state, and where the object at `path` is.
  Module.probe = (path = '') => {
    const bytes = lengthBytesUTF8(path) + 1;
    const text = Module._malloc(bytes);
    stringToUTF8(path, text, bytes);
    const answer = JSON.parse(UTF8ToString(Module._tarnvelt_probe(text)));
    Module._free(text);
    return answer;
  };

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('[tarnvelt] no offline cache: ' + e));
  }
})();
