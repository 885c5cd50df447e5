// Starts the game in the page: checks for WebGL 2, takes the saves' lock, downloads the program and
// its content with a progress bar, mounts the saves on IndexedDB, and hands the canvas to the game.
'use strict';

(() => {
  const loading = document.getElementById('loading');
  const fill = loading.querySelector('.fill');
  const statusLine = loading.querySelector('.status');
  const message = document.getElementById('message');
  const notice = document.getElementById('notice');
  const canvas = document.getElementById('canvas');
  const savesFolder = '/data';
  window.snakeState = () => null;  // the game's state once it runs (below)

  function fail(text) {
    message.textContent = text;
    message.hidden = false;
    loading.classList.add('done');
  }

  function showNotice(text, seconds) {
    notice.textContent = text;
    notice.hidden = false;
    setTimeout(() => { notice.hidden = true; }, seconds * 1000);
  }

  function showProgress(share) {
    const percent = Math.round(Math.min(1, share) * 100);
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('Snake Ascent draws with WebGL 2, which this browser does not offer or has turned off. ' +
         'It runs in current Chrome, Edge, Firefox and Safari (15 or later); on some devices ' +
         'WebGL is switched on in the browser\'s settings.');
    return;
  }

  // Links and the browser tests may give the game its command line: ?args=--autoplay%20--levels%203
  const query = new URLSearchParams(location.search);
  const args = (query.get('args') || '').split(' ').filter((word) => word.length > 0);

  // The edges a notch, a rounded corner or the system's bars may hide, as the browser knows them
  // (viewport-fit=cover): the game keeps its buttons clear of them. In device pixels, from the top.
  function safeAreaInsets() {
    const probe = document.createElement('div');
    probe.style.cssText = 'position:fixed;visibility:hidden;padding:env(safe-area-inset-top) ' +
      'env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(probe);
    const style = getComputedStyle(probe);
    const edges = ['Top', 'Right', 'Bottom', 'Left'].map((edge) =>
      Math.round(parseFloat(style['padding' + edge]) * window.devicePixelRatio) || 0);
    probe.remove();
    return edges;
  }
  const insets = safeAreaInsets();
  if (!args.includes('--safe-area') && insets.some((inset) => inset > 0)) args.push('--safe-area', insets.join(','));

  if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline copy:', e.message));
  }

  // One tab at a time saves, as one run at a time does on a desktop: a second tab plays on without
  // saving. The lock is held for as long as the page lives.
  function takeSavesLock() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request('snake-ascent-saves', { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        return lock ? new Promise(() => {}) : undefined;
      });
    });
  }

  // Reads a file of the site, telling each chunk's size as it arrives.
  async function download(name, onBytes) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      length += value.length;
      onBytes(value.length);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes.buffer;
  }

  // The saves live on IndexedDB under /data. They are read before the game starts and written back
  // right after every save (the store's rename, an analytics line) and when the page is hidden.
  function mountSaves(Module) {
    const FS = Module.FS;
    let syncing = false;
    let again = false;
    let settled = [];
    function persist() {
      if (syncing) {
        again = true;
        return;
      }
      syncing = true;
      FS.syncfs(false, (error) => {
        syncing = false;
        if (error) console.warn('saving to IndexedDB failed:', error);
        if (again) {
          again = false;
          persist();
          return;
        }
        settled.forEach((resolve) => resolve());
        settled = [];
      });
    }
    // Resolves once every save made so far is on IndexedDB (the tests wait for it).
    window.snakeSavesSettled = () => (syncing ? new Promise((resolve) => settled.push(resolve)) : Promise.resolve());
    const inSaves = (path) => typeof path === 'string' && path.startsWith(savesFolder + '/');
    const rename = FS.rename;
    FS.rename = function (from, to) {
      const result = rename.apply(this, arguments);
      if (inSaves(to)) persist();
      return result;
    };
    const close = FS.close;
    FS.close = function (stream) {
      const written = stream && inSaves(stream.path) && (stream.flags & 3) !== 0;
      const result = close.apply(this, arguments);
      if (written) persist();
      return result;
    };
    const write = FS.write;
    FS.write = function (stream) {
      const result = write.apply(this, arguments);
      if (stream && inSaves(stream.path)) persist();
      return result;
    };
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') persist();
    });
    window.addEventListener('pagehide', persist);

    FS.mkdir(savesFolder);
    FS.mount(FS.filesystems.IDBFS, {}, savesFolder);
    Module.ENV.XDG_DATA_HOME = savesFolder;
    Module.addRunDependency('saves');
    FS.syncfs(true, (error) => {
      if (error) console.warn('reading the saves from IndexedDB failed:', error);
      Module.removeRunDependency('saves');
    });
  }

  async function start() {
    const [ownsSaves, site] = await Promise.all([
      takeSavesLock(),
      fetch('site.json').then((r) => r.json()),
    ]);
    const total = site.files['snake-ascent.wasm'] + site.files['snake-ascent.data'];
    let received = 0;
    const counted = (n) => {
      received += n;
      showProgress(received / total);
    };
    statusLine.textContent = 'Loading… (' + (total / 1048576).toFixed(1) + ' MB)';
    const [wasm, data] = await Promise.all([
      download('snake-ascent.wasm', counted),
      download('snake-ascent.data', counted),
    ]);
    statusLine.textContent = 'Starting…';
    const timings = { downloaded: performance.now() };
    window.snakeTimings = timings;

    const Module = {
      canvas,
      arguments: args,
      ownsSaves,
      wasmBinary: wasm,
      getPreloadedPackage: () => data,
      preRun: [() => mountSaves(Module)],
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      onRuntimeInitialized: () => {
        timings.runtimeReady = performance.now();
        running = true;
        // The window follows the page's size from here on.
        window.dispatchEvent(new Event('resize'));
        loading.classList.add('done');
        if (!ownsSaves) {
          showNotice('Snake Ascent is open in another tab: this one plays, but saves nothing.', 8);
        }
      },
      // When the first frame was drawn, in the page's clock (for the measurements in bench/web).
      postMainLoop: () => {
        if (timings.firstFrame === undefined) timings.firstFrame = performance.now();
      },
      onExit: (status) => {
        window.snakeExitStatus = status;
      },
      onAbort: (what) => fail('The game stopped: ' + what + '. Reload the page to play again.'),
    };
    window.Module = Module;
    // The game's state, the same JSON as --stats, for tests: null until the game runs.
    let running = false;
    window.snakeState = () => (running ? JSON.parse(Module.snakeStateJson()) : window.snakeFinalState || null);
    Module.onFinalState = (text) => {
      running = false;
      window.snakeFinalState = JSON.parse(text);
    };
    const script = document.createElement('script');
    script.src = 'snake-ascent.js';
    script.onerror = () => fail('The game could not be loaded. Check the connection and reload.');
    document.body.appendChild(script);
  }

  start().catch((e) => fail('The game could not be loaded (' + e.message + '). Check the connection and reload.'));
})();
