// The page around the game: loads the code and the font with a progress bar, keeps the
// saved game in the browser's storage, owns the pointer (the first finger aims and drops),
// tells the game when the page is hidden or left, and turns the back gesture during a
// match into a pause. With ?driver in the address it boots nothing by itself and waits
// for tools/web/mergefall-page to run a driver script through window.mfRunDriver.
'use strict';

(() => {
  const params = new URLSearchParams(location.search);
  const driverMode = params.has('driver');
  // The data dir lives in localStorage, one key a file: the store and the copies it kept
  // aside. A file is kept as a string of its bytes (one char a byte), so even a damaged
  // one comes back exactly as it was.
  const KEY = 'mergefall:';
  const STORE_FILE = /^prefs\.json(\.damaged-\d+)?$/;
  const PLAY_DATA_DIR = '/data';
  const LOCK = 'mergefall-store';

  const loading = document.getElementById('loading');
  const fill = loading && loading.querySelector('.fill');
  const words = loading && loading.querySelector('.words');
  const canvas = document.getElementById('canvas');
  const stats = { frames: 0, work: [], firstMenuFrameAt: null, bootedAt: null };
  window.mfStats = stats;

  function say(text) {
    if (words) words.textContent = text;
  }

  // --- loading ------------------------------------------------------------------------

  async function fetchBytes(url, expected, onBytes) {
    const res = await fetch(url);
    if (!res.ok) throw new Error(`${url}: ${res.status} ${res.statusText}`);
    if (!res.body || !res.body.getReader) {
      const all = new Uint8Array(await res.arrayBuffer());
      onBytes(all.length);
      return all;
    }
    const reader = res.body.getReader();
    const parts = [];
    let got = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      got += value.length;
      onBytes(value.length);
    }
    const all = new Uint8Array(got);
    let at = 0;
    for (const p of parts) {
      all.set(p, at);
      at += p.length;
    }
    return all;
  }

  function loadScript(url) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = url;
      s.onload = resolve;
      s.onerror = () => reject(new Error(`cannot load ${url}`));
      document.head.appendChild(s);
    });
  }

  // The code and the font, fetched side by side; the bar counts their bytes (the sizes
  // come from files.json, written with the page).
  async function loadGameFiles() {
    let sizes = {};
    try {
      sizes = await (await fetch('files.json')).json();
    } catch (e) {
      // Only the bar's scale is lost.
    }
    const total = (sizes['mergefall.wasm'] || 4e6) + (sizes['mergefall.ttf'] || 1e5) +
                  (sizes['mergefall.js'] || 3e5);
    let done = 0;
    const step = (n) => {
      done += n;
      if (fill) fill.style.width = `${Math.min(100, (100 * done) / total).toFixed(1)}%`;
    };
    const [wasm, font] = await Promise.all([
      fetchBytes('mergefall.wasm', sizes['mergefall.wasm'], step),
      fetchBytes('mergefall.ttf', sizes['mergefall.ttf'], step),
      loadScript('mergefall.js').then(() => step(sizes['mergefall.js'] || 3e5)),
    ]);
    return { wasm, font };
  }

  // --- storage ------------------------------------------------------------------------

  function bytesToText(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return s;
  }
  function textToBytes(text) {
    const b = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) b[i] = text.charCodeAt(i) & 0xff;
    return b;
  }

  function storedFiles() {
    const out = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const k = localStorage.key(i);
      if (k.startsWith(KEY) && STORE_FILE.test(k.slice(KEY.length)))
        out[k.slice(KEY.length)] = localStorage.getItem(k);
    }
    return out;
  }

  // Before the game opens its store: the stored files into the data dir.
  function seedDataDir(FS, dir) {
    FS.mkdirTree(dir);
    for (const [name, text] of Object.entries(storedFiles())) FS.writeFile(`${dir}/${name}`, textToBytes(text));
  }

  function exists(FS, path) {
    try {
      FS.stat(path);
      return true;
    } catch (e) {
      return false;
    }
  }

  // After the store wrote or kept aside a file: the data dir's store files into storage,
  // each a whole value (a reader never sees half a record). False when the browser
  // refused (full, or storage switched off): the store then retries on its next change.
  function mirrorDataDir(FS, storePath) {
    const dir = storePath.slice(0, storePath.lastIndexOf('/')) || '/';
    let ok = true;
    const names = new Set(['prefs.json']);
    try {
      for (const n of FS.readdir(dir)) if (STORE_FILE.test(n)) names.add(n);
    } catch (e) {
      return false;
    }
    for (const name of Object.keys(storedFiles())) names.add(name);
    for (const name of names) {
      const path = `${dir}/${name}`;
      try {
        if (exists(FS, path)) {
          const text = bytesToText(FS.readFile(path));
          if (localStorage.getItem(KEY + name) !== text) localStorage.setItem(KEY + name, text);
        } else {
          localStorage.removeItem(KEY + name);
        }
      } catch (e) {
        console.warn(`mergefall: the browser did not store ${name}: ${e}`);
        if (name === 'prefs.json') ok = false;
      }
    }
    return ok;
  }

  // One tab saves: the first to hold the lock, for as long as it is open. Without the
  // Web Locks API (an address that is not secure), a heartbeat in storage stands in.
  function holdStoreLock() {
    if (navigator.locks && navigator.locks.request) {
      return new Promise((resolve) => {
        navigator.locks
          .request(LOCK, { ifAvailable: true }, (lock) => {
            resolve(!!lock);
            return lock ? new Promise(() => {}) : undefined;  // held until the page goes
          })
          .catch(() => resolve(true));
      });
    }
    const me = `${Date.now()}-${Math.random()}`;
    const beatKey = `${KEY}owner`;
    let other = null;
    try {
      other = JSON.parse(localStorage.getItem(beatKey) || 'null');
    } catch (e) {
      other = null;
    }
    if (other && other.id !== me && Date.now() - other.at < 3000) return Promise.resolve(false);
    const beat = () => {
      try {
        localStorage.setItem(beatKey, JSON.stringify({ id: me, at: Date.now() }));
      } catch (e) {
        // A tab that cannot beat stops claiming the store; the next one may save.
      }
    };
    beat();
    setInterval(beat, 1000);
    window.addEventListener('pagehide', () => localStorage.removeItem(beatKey));
    return Promise.resolve(true);
  }

  // --- the game -----------------------------------------------------------------------

  async function boot(files, extra) {
    const game = await window.createMergefall(Object.assign({
      wasmBinary: files.wasm,
      canvas,
      print: (t) => console.log(t),
      printErr: (t) => console.warn(t),
      preRun: [(m) => {
        m.FS.mkdirTree('/fonts');
        m.FS.writeFile('/fonts/mergefall.ttf', files.font);
      }],
    }, extra));
    game.mfStoreChanged = (path) => mirrorDataDir(game.FS, path);
    game.mfShare = (text) => share(text);
    return game;
  }

  function share(text) {
    const url = location.href.split('#')[0].split('?')[0];
    if (navigator.share) {
      navigator.share({ title: 'Merge Fall', text, url }).catch(() => {});
    } else if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(`${text} ${url}`).catch(() => {});
    }
  }

  function resumeSound(game) {
    const ctx = game.SDL2 && game.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume().catch(() => {});
  }

  function safeArea() {
    const el = document.getElementById('safe');
    const css = getComputedStyle(el);
    const k = canvasScale();
    return [Math.round(parseFloat(css.paddingTop) * k) || 0,
            Math.round(parseFloat(css.paddingBottom) * k) || 0];
  }

  // Canvas pixels per CSS pixel: the device's pixel ratio, as SDL sizes the canvas (also
  // before it has).
  function canvasScale() {
    return window.devicePixelRatio || 1;
  }

  // The first finger (or the mouse's left button) owns the aim and the drop; other
  // fingers are ignored until it lifts. A mouse also moves without a button, as on the
  // desktop.
  function takePointer(game) {
    let owner = null;
    const send = (phase, e) => {
      const r = canvas.getBoundingClientRect();
      const kx = r.width > 0 ? canvas.width / r.width : 1;
      const ky = r.height > 0 ? canvas.height / r.height : 1;
      game._mf_web_pointer(phase, (e.clientX - r.left) * kx, (e.clientY - r.top) * ky);
    };
    canvas.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      resumeSound(game);
      if (owner !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
      owner = e.pointerId;
      try {
        canvas.setPointerCapture(e.pointerId);
      } catch (err) {
        // Capture is a comfort: moves outside the canvas still come to the window.
      }
      canvas.focus({ preventScroll: true });
      send(0, e);
    });
    canvas.addEventListener('pointermove', (e) => {
      if (e.pointerId === owner || (owner === null && e.pointerType === 'mouse')) send(1, e);
    });
    const lift = (e) => {
      if (e.pointerId !== owner) return;
      owner = null;
      send(2, e);
    };
    canvas.addEventListener('pointerup', lift);
    canvas.addEventListener('pointercancel', lift);
    // No long-press menu, magnifier, double-tap zoom or pinch on the game.
    for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick'])
      canvas.addEventListener(type, (e) => e.preventDefault(), { passive: false });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    document.addEventListener('gesturestart', (e) => e.preventDefault(), { passive: false });
    window.addEventListener('keydown', () => resumeSound(game), true);
  }

  function key(game, name) {
    game.ccall('mf_web_key', null, ['string'], [name]);
  }

  // Hidden (tab switch, screen off, app switch): the store written, sound paused, a
  // match paused, as on a phone. Visible again: sound resumes; the match stays paused.
  function followLifecycle(game) {
    document.addEventListener('visibilitychange', () => {
      game._mf_web_hidden(document.hidden ? 1 : 0);
      if (!document.hidden) resumeSound(game);
    });
    window.addEventListener('pagehide', () => {
      game._mf_web_hidden(1);
      game._mf_web_flush();
    });
    window.addEventListener('pageshow', (e) => {
      if (e.persisted) game._mf_web_hidden(document.hidden ? 1 : 0);
    });
    window.addEventListener('resize', () => {
      const [top, bottom] = safeArea();
      game._mf_web_safe_area(top, bottom);
    });
  }

  // During a match the page holds one extra history entry: the back gesture takes it and
  // the game hears its back key (pause) instead of the page being left.
  function guardBack(game) {
    let armed = false;
    window.addEventListener('popstate', () => {
      if (!armed) return;
      armed = false;
      if (game._mf_web_in_match()) {
        key(game, 'back');
        history.pushState({ mergefall: 'match' }, '');
        armed = true;
      }
    });
    return () => {
      if (!armed && game._mf_web_in_match()) {
        history.pushState({ mergefall: 'match' }, '');
        armed = true;
      }
    };
  }

  function hasScene(game, name) {
    return game.ccall('mf_web_has_scene', 'number', ['string'], [name]) === 1;
  }

  async function play() {
    say('');
    let files;
    try {
      files = await loadGameFiles();
    } catch (e) {
      say(`The game could not load (${e.message}). Reload to try again.`);
      throw e;
    }
    const saves = await holdStoreLock();
    const game = await boot(files, {});
    game.mfStoreHeldElsewhere = !saves;
    seedDataDir(game.FS, PLAY_DATA_DIR);
    const [top, bottom] = safeArea();
    const args = ['--data-dir', PLAY_DATA_DIR, '--safe-area', `${top},${bottom}`];
    const lang = params.get('lang');
    if (lang === 'en' || lang === 'zh') args.push('--lang', lang);
    // The bot plays through the real input path: a demo, and the page's figures.
    // The phone's ads as in-game stand-ins (?ads=stand-in), or none, as on the desktop.
    const ads = params.get('ads');
    if (ads === 'free' || ads === 'stand-in' || ads === 'nofill') args.push('--ads', ads);
    const bot = params.get('autoplay');
    if (bot === 'normal' || bot === 'dragon') args.push('--autoplay', bot);
    window.mfGame = game;

    const armBack = guardBack(game);
    let menuShown = false;
    let workStart = 0;
    game.preMainLoop = () => {
      workStart = performance.now();
      if (!menuShown && stats.firstMenuFrameAt === null) menuShown = hasScene(game, 'startScene') && !hasScene(game, 'loadScene');
    };
    game.postMainLoop = () => {
      const now = performance.now();
      stats.frames += 1;
      stats.work.push(now - workStart);
      if (stats.work.length > 3600) stats.work.splice(0, stats.work.length - 3600);
      if (stats.frames === 1 && loading) {
        loading.classList.add('gone');
        setTimeout(() => loading.remove(), 400);
      }
      if (menuShown && stats.firstMenuFrameAt === null) stats.firstMenuFrameAt = now;
      if (stats.frames % 15 === 0) armBack();
    };
    game.callMain(args);  // returns once the browser owns the frame loop
    document.title = 'Merge Fall';  // the window's title, as the logo spells it, is SDL's
    game._mf_web_take_pointer();
    takePointer(game);
    followLifecycle(game);
    stats.bootedAt = performance.now();
  }

  // --- the driver ---------------------------------------------------------------------

  function toBase64(bytes) {
    return btoa(bytesToText(bytes));
  }
  function fromBase64(text) {
    return textToBytes(atob(text));
  }

  // The page's own: its devices, the font, and the home of a run without --data-dir.
  const SKIP_DIRS = new Set(['/dev', '/proc', '/fonts', '/home/web_user']);
  function listFiles(FS, dir, out) {
    let names;
    try {
      names = FS.readdir(dir);
    } catch (e) {
      return out;
    }
    for (const n of names) {
      if (n === '.' || n === '..') continue;
      const path = dir === '/' ? `/${n}` : `${dir}/${n}`;
      if (SKIP_DIRS.has(path)) continue;
      const st = FS.lstat(path);
      if (FS.isDir(st.mode)) listFiles(FS, path, out);
      else if (FS.isFile(st.mode)) out.set(path, `${st.mtime.getTime()}:${st.size}`);
    }
    return out;
  }

  function resolvePath(cwd, p) {
    const parts = (p.startsWith('/') ? p : `${cwd}/${p}`).split('/');
    const out = [];
    for (const part of parts) {
      if (part === '' || part === '.') continue;
      if (part === '..') out.pop();
      else out.push(part);
    }
    return `/${out.join('/')}`;
  }

  // Runs the game's main with the driver's flags: `dirs` (the folders that exist beside
  // the driver) and `files` (path: base64) are laid into the page's file system first, `storage` (file name: bytes as text) is the stored data
  // dir. Returns the exit code, what the game printed, the files it wrote (but the store's,
  // which come back through storage) and the storage at the end.
  async function runDriver({ args, cwd, dirs, files, storage }) {
    const out = [];
    const err = [];
    for (const name of Object.keys(storedFiles())) localStorage.removeItem(KEY + name);
    for (const [name, text] of Object.entries(storage || {})) localStorage.setItem(KEY + name, text);
    const loaded = await loadGameFiles();
    const marks = [];  // when the bot's memory lines came, for the page's figures
    const game = await boot(loaded, {
      print: (t) => out.push(t),
      printErr: (t) => {
        err.push(t);
        const m = /^autoplay: memory at frame (\d+)/.exec(t);
        if (m) marks.push([Number(m[1]), performance.now()]);
      },
    });
    const FS = game.FS;
    for (const d of dirs || []) FS.mkdirTree(d);
    FS.mkdirTree(cwd);
    FS.chdir(cwd);
    for (const [path, data] of Object.entries(files || {})) {
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')) || '/');
      FS.writeFile(path, fromBase64(data));
    }
    let dataDir = null;
    for (let i = 0; i + 1 < args.length; ++i) if (args[i] === '--data-dir') dataDir = args[i + 1];
    // Without --data-dir the game takes the page's own home ($HOME is /home/web_user).
    dataDir = dataDir !== null ? resolvePath(cwd, dataDir) : '/home/web_user/.local/share/mergefall';
    if (Object.keys(storage || {}).length > 0) {
      try {
        seedDataDir(FS, dataDir);
      } catch (e) {
        // A data dir the page cannot make: the game reports it as the desktop would.
      }
    }
    const before = listFiles(FS, '/', new Map());
    let code;
    const started = performance.now();
    try {
      code = game.callMain(args);
    } catch (e) {
      err.push(`mergefall-page: the game stopped: ${e}`);
      code = 1;
    }
    const written = {};
    for (const [path, stamp] of listFiles(FS, '/', new Map())) {
      if (before.get(path) === stamp) continue;
      const dir = path.slice(0, path.lastIndexOf('/')) || '/';
      const name = path.slice(path.lastIndexOf('/') + 1);
      if (dir === dataDir && STORE_FILE.test(name)) continue;  // storage tells
      written[path] = toBase64(FS.readFile(path));
    }
    const mainMs = performance.now() - started;
    return { code, out, err, files: written, storage: storedFiles(), dataDir, mainMs, marks };
  }

  if (driverMode) {
    window.mfRunDriver = runDriver;
    say('driver');
  } else {
    play().catch((e) => console.error(e));
  }
})();
