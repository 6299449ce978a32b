// The page's host: what the Java host is on the desktop, for the browser. The bridge calls its
// classes by the same names ("org/beatling/host/NuGameProperty") and methods, and it calls the
// game back through the same native callbacks, queued and run at the frame's host-queue stage.
//
//   property store   /data/properties.txt (IndexedDB through IDBFS), the desktop's format,
//                    written to a temporary file and renamed, then synced to IndexedDB
//   content          fetched from the content base the page names (same origin by default),
//                    checked against the catalog's size and the MD5 checksum, kept under /data
//   song audio       Web Audio; the position follows the AudioContext's clock less its output
//                    latency, or the frame clock in fixed-step runs
//   message boxes    page dialogs
//   the rest         answered as a device without that service would (false, empty, nothing)
'use strict';

(function () {
  const DATA = '/data';
  const CONTENT = DATA + '/content';
  const PROPERTIES = DATA + '/properties.txt';
  const HEADER = 'beatling-properties 1';
  const DONE = 2, PROGRESS = 1, ALREADY_PRESENT = 3, CANCELLED = 4, FAILED = 5, UNREACHABLE = 6;

  // ---- MD5 (the catalog's checksums), on bytes ---------------------------------------------
  const K = new Int32Array(64);
  for (let i = 0; i < 64; ++i) K[i] = Math.floor(Math.abs(Math.sin(i + 1)) * 4294967296) | 0;
  const R = [7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20,
    5, 9, 14, 20, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10,
    15, 21, 6, 10, 15, 21];
  function md5(bytes) {
    const n = bytes.length;
    const padded = new Uint8Array(((n + 8) >> 6) * 64 + 64);
    padded.set(bytes);
    padded[n] = 0x80;
    const bits = n * 8;
    const view = new DataView(padded.buffer);
    view.setUint32(padded.length - 8, bits >>> 0, true);
    view.setUint32(padded.length - 4, Math.floor(bits / 4294967296), true);
    let a0 = 0x67452301, b0 = 0xefcdab89 | 0, c0 = 0x98badcfe | 0, d0 = 0x10325476;
    const M = new Int32Array(16);
    for (let off = 0; off < padded.length; off += 64) {
      for (let j = 0; j < 16; ++j) M[j] = view.getInt32(off + j * 4, true);
      let a = a0, b = b0, c = c0, d = d0;
      for (let i = 0; i < 64; ++i) {
        let f, g;
        if (i < 16) { f = (b & c) | (~b & d); g = i; }
        else if (i < 32) { f = (d & b) | (~d & c); g = (5 * i + 1) & 15; }
        else if (i < 48) { f = b ^ c ^ d; g = (3 * i + 5) & 15; }
        else { f = c ^ (b | ~d); g = (7 * i) & 15; }
        const t = d;
        d = c;
        c = b;
        const x = (a + f + K[i] + M[g]) | 0;
        b = (b + ((x << R[i]) | (x >>> (32 - R[i])))) | 0;
        a = t;
      }
      a0 = (a0 + a) | 0; b0 = (b0 + b) | 0; c0 = (c0 + c) | 0; d0 = (d0 + d) | 0;
    }
    let hex = '';
    for (const w of [a0, b0, c0, d0])
      for (let k = 0; k < 4; ++k) hex += ((w >>> (8 * k)) & 0xff).toString(16).padStart(2, '0');
    return hex;
  }
  const utf8 = (s) => new TextEncoder().encode(s);

  function create(Module, config) {
    const FS = () => Module.FS;
    const queue = [];
    const log = (tag, text) => console.log('[' + tag + '] ' + text);
    const contentBase = new URL(config.content || 'content/', document.baseURI).href.replace(/\/?$/, '/');
    const urlPrefix = config.contentUrlPrefix || 'http://content.beatling.org/appdata/drumfest/';

    // ---- the host queue and the game's callbacks ---------------------------------------------
    function post(fn) { queue.push(fn); }
    function drain() {
      const pending = queue.splice(0, queue.length);
      for (const fn of pending) {
        try { fn(); } catch (error) { console.error('[HostQueue] callback failed: ' + (error.stack || error)); }
      }
      return pending.length;
    }
    // Calls a native callback by its JNI name with arguments typed by the JNI signature.
    function native(cls, method, signature, args) {
      const fn = Module['_Java_' + cls.replace(/\//g, '_') + '_' + method];
      if (!fn) throw new Error('no native callback ' + cls + '.' + method);
      const types = signature.slice(1, signature.indexOf(')')).match(/L[^;]*;|./g) || [];
      const made = [];
      const values = [Module._beatling_web_env(), 0];
      types.forEach((t, i) => {
        const v = args[i];
        if (t[0] === 'L') {
          const n = Module.lengthBytesUTF8(String(v)) + 1;
          const p = Module._malloc(n);
          Module.stringToUTF8(String(v), p, n);
          const s = Module._beatling_web_string(p);
          Module._free(p);
          made.push(s);
          values.push(s);
        } else if (t === 'J') {
          const x = Math.max(0, Math.floor(Number(v) || 0));
          values.push(x % 4294967296 | 0, Math.floor(x / 4294967296) | 0);
        } else if (t === 'Z') {
          values.push(v ? 1 : 0);
        } else {
          values.push(Number(v) || 0);
        }
      });
      try {
        const r = fn.apply(null, values);
        if (signature.endsWith(')Ljava/lang/String;')) {
          const text = r ? Module.UTF8ToString(Module._beatling_web_string_utf8(r)) : '';
          if (r) Module._beatling_web_release(r);
          return text;
        }
        return r;
      } finally {
        for (const s of made) Module._beatling_web_release(s);
      }
    }

    // ---- files ---------------------------------------------------------------------------------
    function exists(path) {
      try { return FS().isFile(FS().stat(path).mode); } catch (e) { return false; }
    }
    function readText(path) {
      try { return FS().readFile(path, { encoding: 'utf8' }); } catch (e) { return null; }
    }
    let syncing = false, syncAgain = false;
    // Writes into IndexedDB what the data folder holds; one sync at a time, and one more after
    // it when something was written meanwhile.
    function sync() {
      if (syncing) { syncAgain = true; return; }
      syncing = true;
      FS().syncfs(false, (error) => {
        syncing = false;
        if (error) console.error('[NuGameProperty] cannot keep the data in IndexedDB: ' + error);
        if (syncAgain) { syncAgain = false; sync(); } else if (host.onSynced) host.onSynced();
      });
    }
    // The file replaced whole: a temporary file beside it, renamed over it.
    function writeAtomically(path, data) {
      const temp = path + '.tmp';
      FS().writeFile(temp, data);
      FS().rename(temp, path);
      sync();
    }

    // ---- the property store ------------------------------------------------------------------
    const store = new Map();  // key -> [type, value]
    const escape = (t) => t.replace(/[\\\t\n\r]/g, (c) => ({ '\\': '\\\\', '\t': '\\t', '\n': '\\n', '\r': '\\r' })[c]);
    const unescape = (t) => t.replace(/\\(.)/g, (m, c) => ({ t: '\t', n: '\n', r: '\r' })[c] || c);
    function loadStore() {
      const text = readText(PROPERTIES);
      if (text === null) return;
      const lines = text.replace(/^\ufeff/, '').split('\n');
      let skipped = 0;
      lines.forEach((raw, i) => {
        const line = raw.replace(/\r$/, '');
        if ((i === 0 && line === HEADER) || line === '') return;
        const parts = line.split('\t');
        if (parts.length !== 3 || !['bool', 'string', 'int', 'double'].includes(parts[0])) { ++skipped; return; }
        store.set(unescape(parts[1]), [parts[0], unescape(parts[2])]);
      });
      if (skipped) console.error('[NuGameProperty] skipped ' + skipped + ' broken lines of ' + PROPERTIES);
    }
    function saveStore() {
      let text = HEADER + '\n';
      for (const key of [...store.keys()].sort())
        text += store.get(key)[0] + '\t' + escape(key) + '\t' + escape(store.get(key)[1]) + '\n';
      writeAtomically(PROPERTIES, text);
    }
    function setValue(type, key, value) {
      key = key === null ? '' : key;
      const old = store.get(key);
      if (old && old[0] === type && old[1] === value) return;
      store.set(key, [type, value]);
      saveStore();
    }
    function getValue(type, key) {
      const e = store.get(key === null ? '' : key);
      return e && e[0] === type ? e[1] : null;
    }
    function progressJson() {
      const out = {};
      for (const key of [...store.keys()].sort()) {
        const [type, value] = store.get(key);
        if (type === 'bool') out[key] = value === '1';
        else if ((type === 'int' || type === 'double') && value !== '' && isFinite(Number(value))) out[key] = Number(value);
        else out[key] = value;
      }
      return out;
    }
    const formatDouble = (v) => {
      if (Number.isInteger(v)) return v.toFixed(1);
      return String(v);
    };

    // ---- content -------------------------------------------------------------------------------
    function extensionOf(url) {
      const path = url.split('?')[0].split('#')[0];
      const dot = path.lastIndexOf('.'), slash = path.lastIndexOf('/');
      if (dot < 0 || dot < slash) return '';
      const ext = path.slice(dot + 1);
      return /^[A-Za-z0-9]{1,5}$/.test(ext) ? ext.toLowerCase() : '';
    }
    // A URL's file in the store: named by the MD5 of the URL, so no server name becomes a path.
    function fileFor(url) {
      if (!url) return null;
      const ext = extensionOf(url);
      return CONTENT + '/' + md5(utf8(url)) + (ext ? '.' + ext : '');
    }
    function presentFile(url) { const f = fileFor(url); return f && exists(f) ? f : null; }
    function isValid(url, checksum) {
      const f = presentFile(url);
      if (!f) return false;
      if (!checksum) return true;
      return md5(FS().readFile(f)) === checksum.trim().toLowerCase();
    }
    // Where a catalog URL is fetched from: under the content base, or null when it leaves it.
    function addressFor(url) {
      let rest = url;
      if (url.startsWith(urlPrefix)) rest = url.slice(urlPrefix.length);
      else if (/^[a-z]+:/i.test(url) || url.startsWith('/')) return /^https?:/i.test(url) ? url : null;
      const address = new URL(rest, contentBase).href;
      return address.startsWith(contentBase) ? address : null;
    }
    let catalogSizes = null, sizesOf = null;
    function catalogSize(url) {
      const catalog = listConfig || readText(CONTENT + '/catalog.json') || '';
      if (catalog !== sizesOf) {
        catalogSizes = new Map();
        const walk = (node) => {
          if (Array.isArray(node)) node.forEach(walk);
          else if (node && typeof node === 'object') {
            if (typeof node.url === 'string' && typeof node.size === 'number' && node.size > 0)
              catalogSizes.set(node.url, Math.max(node.size, catalogSizes.get(node.url) || 0));
            Object.values(node).forEach(walk);
          }
        };
        try { walk(JSON.parse(catalog)); } catch (e) { /* no catalog yet: no sizes */ }
        sizesOf = catalog;
      }
      return catalogSizes.has(url) ? catalogSizes.get(url) : -1;
    }
    // One transfer: answers the final state; `progress(done, total)` as bytes arrive.
    async function transfer(job, progress) {
      const address = addressFor(job.url);
      if (!address) { log('NuGameContentProxy', 'refusing ' + job.url + ': outside the content base'); return FAILED; }
      let response;
      try {
        response = await fetch(address, { signal: job.abort.signal, cache: 'no-store' });
      } catch (error) {
        return job.cancelled ? CANCELLED : UNREACHABLE;
      }
      if (!response.ok) { log('NuGameContentProxy', 'HTTP ' + response.status + ' for ' + job.url); return FAILED; }
      const length = Number(response.headers.get('content-length') || -1);
      if (job.size >= 0 && length > job.size) return FAILED;
      job.total = length;
      const limit = job.size >= 0 ? job.size : 1 << 30;
      const chunks = [];
      try {
        const reader = response.body.getReader();
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          if (job.cancelled) return CANCELLED;
          chunks.push(value);
          job.done += value.length;
          if (job.done > limit) { log('NuGameContentProxy', 'more bytes than promised: ' + job.url); return FAILED; }
          progress(job.done, job.total);
        }
      } catch (error) {
        return job.cancelled ? CANCELLED : UNREACHABLE;
      }
      if (job.cancelled) return CANCELLED;
      if (job.total >= 0 && job.done !== job.total) return FAILED;
      const bytes = new Uint8Array(job.done);
      let at = 0;
      for (const c of chunks) { bytes.set(c, at); at += c.length; }
      if (job.checksum && md5(bytes) !== job.checksum.trim().toLowerCase()) {
        log('NuGameContentProxy', 'checksum mismatch for ' + job.url);
        return FAILED;
      }
      if (job.total < 0) job.total = job.done;
      writeAtomically(fileFor(job.url), bytes);
      return DONE;
    }
    const running = new Map();  // url -> job
    function newJob(url, checksum, size) {
      return { url, checksum: checksum || '', size, done: 0, total: -1, cancelled: false, abort: new AbortController() };
    }
    function report(url, done, total, state) {
      post(() => native('org/beatling/host/NuGameContentProxy', 'onNuGameContentProxyDownloadState',
        '(Ljava/lang/String;JJI)V', [url, done, Math.max(total, 0), state]));
    }

    // ---- the patcher -----------------------------------------------------------------------------
    let listConfig = '';
    let patching = false;
    function shapeProblem(root) {
      if (!root || typeof root !== 'object' || Array.isArray(root)) return 'the catalog is not a JSON object';
      if (!Array.isArray(root.item_list)) return 'the catalog has no "item_list" array';
      if (!root.item_list.length) return 'the catalog lists no songs';
      for (let i = 0; i < root.item_list.length; ++i) {
        const item = root.item_list[i];
        if (!item || typeof item !== 'object' || Array.isArray(item)) return 'item ' + i + ' of the catalog is not an object';
        if (typeof item.id !== 'string' || !item.id) return 'item ' + i + ' of the catalog has no id';
      }
      return null;
    }
    async function patch() {
      const P = 'org/beatling/host/NuGamePatcher';
      try {
        let catalog = null, fresh = false;
        try {
          const response = await fetch(new URL(config.catalogName || 'catalog.json', contentBase).href, { cache: 'no-store' });
          if (!response.ok) throw new Error('HTTP ' + response.status);
          const text = await response.text();
          const wrong = shapeProblem(JSON.parse(text));
          if (wrong) throw new Error(wrong);
          catalog = text;
          fresh = true;
          writeAtomically(CONTENT + '/catalog.json', text);
        } catch (error) {
          console.error('[NuGamePatcher] cannot get the catalog, using the last good copy: ' + error.message);
          catalog = readText(CONTENT + '/catalog.json');
        }
        listConfig = catalog || '';
        if (catalog) {
          const answer = await new Promise((resolve) => post(() => {
            try { resolve(native(P, 'onCheckToBeUpdatedFile', '(Ljava/lang/String;)Ljava/lang/String;', [catalog])); }
            catch (error) { resolve(''); throw error; }
          }));
          if (fresh) {
            let files = [];
            try { files = (JSON.parse(answer || '[]') || []).filter((f) => f && typeof f.url === 'string' && f.url); }
            catch (error) { console.error('[NuGamePatcher] the file selection is not JSON'); }
            const total = files.length;
            post(() => native(P, 'onNotiDownloadStatus', '(II)V', [0, total]));
            let done = 0;
            for (const f of files) {
              if (!isValid(f.url, f.checksum || '')) {
                const state = await transfer(newJob(f.url, f.checksum, typeof f.size === 'number' && f.size > 0 ? f.size : -1), () => {});
                if (state !== DONE) log('NuGamePatcher', 'could not refresh ' + f.url + ' (state ' + state + ')');
              }
              const reached = ++done;
              post(() => native(P, 'onNotiDownloadStatus', '(II)V', [reached, total]));
            }
          }
        }
      } catch (error) {
        console.error('[NuGamePatcher] patching failed: ' + (error.stack || error));
      } finally {
        patching = false;
        post(() => native(P, 'onPatchComplete', '()V', []));
      }
    }

    // ---- song audio ---------------------------------------------------------------------------
    const audio = {
      ctx: null, buffer: null, source: null, gain: null, file: '', loop: false, paused: false,
      startedAt: 0, offset: 0, virtual: !!config.fixedStep, virtualTime: 0, volume: 1, loaded: false, token: 0,
    };
    function audioContext() {
      if (!audio.ctx) {
        const AC = window.AudioContext || window.webkitAudioContext;
        if (!AC) return null;
        audio.ctx = new AC();
        audio.gain = audio.ctx.createGain();
        audio.gain.connect(audio.ctx.destination);
      }
      return audio.ctx;
    }
    function stopSource() {
      if (audio.source) { try { audio.source.stop(); } catch (e) { /* not started */ } audio.source.disconnect(); audio.source = null; }
    }
    function startSource(at) {
      const ctx = audio.ctx;
      if (!ctx || !audio.buffer || audio.paused) return;
      stopSource();
      const s = ctx.createBufferSource();
      s.buffer = audio.buffer;
      s.loop = audio.loop;
      s.connect(audio.gain);
      s.start(0, Math.min(at, audio.buffer.duration));
      audio.source = s;
      audio.startedAt = ctx.currentTime - at;
    }
    function audioPosition() {
      if (!audio.loaded) return 0;
      if (audio.virtual) return audio.virtualTime;
      if (!audio.buffer || !audio.ctx) return 0;
      if (audio.paused || !audio.source) return audio.offset;
      const latency = audio.ctx.outputLatency || audio.ctx.baseLatency || 0;
      let t = audio.ctx.currentTime - audio.startedAt - latency;
      if (audio.loop) t %= audio.buffer.duration;
      return Math.max(0, Math.min(t, audio.buffer.duration));
    }

    // ---- message boxes --------------------------------------------------------------------------
    let buttons = [];
    function showBox(title, message, seqId, input) {
      const dialog = document.createElement('dialog');
      dialog.className = 'beatling-box';
      const h = document.createElement('h2'); h.textContent = title || ''; dialog.appendChild(h);
      const p = document.createElement('p'); p.textContent = message || ''; dialog.appendChild(p);
      let field = null;
      if (input) { field = document.createElement('input'); dialog.appendChild(field); }
      const row = document.createElement('div');
      (buttons.length ? buttons : ['OK']).forEach((label, index) => {
        const b = document.createElement('button');
        b.textContent = label;
        b.onclick = () => {
          dialog.close();
          dialog.remove();
          const M = 'org/beatling/host/NuGameMsgBox';
          if (input) post(() => native(M, 'onNuGameMsgInputBoxResult', '(IILjava/lang/String;)V', [seqId, index, field.value]));
          else post(() => native(M, 'onNuGameMsgBoxResult', '(II)V', [seqId, index]));
        };
        row.appendChild(b);
      });
      dialog.appendChild(row);
      document.body.appendChild(dialog);
      dialog.showModal();
    }

    // ---- movies: the page's video element, over the canvas while it plays ------------------------
    // The movie's clock is the frame clock, as on the desktop: it ends when its duration (the
    // file's own, read from its header) has passed in frames, so fixed-step runs end it on the same
    // frame as the desktop; the video element shows it meanwhile.
    const movie = { video: null, url: null, duration: 0, time: 0, playing: false, owed: false };
    function movieFile(name) {
      if (!name || name.includes('/') || name.includes('..')) return null;
      for (const dir of ['movies/', '']) if (exists('/assets/' + dir + name)) return '/assets/' + dir + name;
      return null;
    }
    // The duration of an MP4 file in seconds from its movie header (moov/mvhd), or 0.
    function mp4Duration(bytes) {
      const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
      const find = (from, to, type) => {
        for (let at = from; at + 8 <= to;) {
          let size = view.getUint32(at);
          const name = String.fromCharCode(bytes[at + 4], bytes[at + 5], bytes[at + 6], bytes[at + 7]);
          let header = 8;
          if (size === 1) { size = Number(view.getBigUint64(at + 8)); header = 16; } else if (size === 0) size = to - at;
          if (size < header) return null;
          if (name === type) return [at + header, at + size];
          at += size;
        }
        return null;
      };
      const moov = find(0, bytes.length, 'moov');
      const mvhd = moov && find(moov[0], moov[1], 'mvhd');
      if (!mvhd) return 0;
      const at = mvhd[0];
      const v1 = bytes[at] === 1;
      const scale = view.getUint32(at + (v1 ? 20 : 12));
      const length = v1 ? Number(view.getBigUint64(at + 24)) : view.getUint32(at + 16);
      return scale > 0 ? length / scale : 0;
    }
    function stopMovie() {
      movie.playing = false;
      if (movie.video) { movie.video.pause(); movie.video.remove(); movie.video = null; }
      if (movie.url) { URL.revokeObjectURL(movie.url); movie.url = null; }
    }
    function finishMovie(ok) {
      if (!movie.owed) return;
      movie.owed = false;
      const M = 'org/beatling/media/MoviePlayerProxy';
      post(() => native(M, ok ? 'nativeNotifyOnMoviePlayerComplete' : 'nativeNotifyOnMoviePlayerError', '()V', []));
    }

    const pad = (n) => String(n).padStart(2, '0');
    const stamp = (d) => d.getFullYear() + pad(d.getMonth() + 1) + pad(d.getDate()) + pad(d.getHours()) + pad(d.getMinutes()) + pad(d.getSeconds());
    function parseStamp(t) {
      if (!/^\d{14}$/.test(t || '')) return null;
      return new Date(+t.slice(0, 4), +t.slice(4, 6) - 1, +t.slice(6, 8), +t.slice(8, 10), +t.slice(10, 12), +t.slice(12, 14));
    }
    const notHere = (what) => () => { log('web', what + ' is not on this platform'); return false; };

    const classes = {
      'org/beatling/host/NuGameProperty': {
        setBool: (k, v) => setValue('bool', k, v ? '1' : '0'),
        setString: (k, v) => setValue('string', k, v === null ? '' : v),
        setInt: (k, v) => setValue('int', k, String(v | 0)),
        setDouble: (k, v) => setValue('double', k, formatDouble(v)),
        getBool: (k, d) => { const v = getValue('bool', k); return v === null ? d : v === '1'; },
        getString: (k, d) => { const v = getValue('string', k); return v === null ? d : v; },
        getInt: (k, d) => { const v = getValue('int', k); return v === null ? d : parseInt(v, 10); },
        getDouble: (k, d) => { const v = getValue('double', k); return v === null ? d : parseFloat(v); },
        dumpJson: () => JSON.stringify(progressJson(), null, 2),
      },
      'org/beatling/host/NuGamePatcher': {
        initPatcher: () => { if (!patching) { patching = true; patch(); } },
        isPatchFileExist: (url) => presentFile(url) !== null,
        getPatchFilePath: (url) => presentFile(url) || '',
        getListConfig: () => listConfig || readText(CONTENT + '/catalog.json') || '',
        showEvents: () => {},
        getTextDataFromUrl: (url) => { const f = presentFile(url); return (f && readText(f)) || ''; },
        calcMD5: (path) => (path && exists(path) ? md5(FS().readFile(path)) : ''),
        setStartWithoutVersionInfo: () => {},
      },
      'org/beatling/host/NuGameContentProxy': {
        download: (url, checksum) => {
          if (!url) return false;
          const previous = running.get(url);
          if (previous && !previous.cancelled) return true;
          if (checksum && isValid(url, checksum)) {
            const size = FS().stat(presentFile(url)).size;
            report(url, size, size, ALREADY_PRESENT);
            return true;
          }
          const job = newJob(url, checksum, catalogSize(url));
          running.set(url, job);
          const run = async () => {
            let last = 0;
            const state = await transfer(job, (done, total) => {
              const now = performance.now();
              if (now - last >= 100) { last = now; report(url, done, total, PROGRESS); }
            });
            if (running.get(url) === job) running.delete(url);
            report(url, job.done, job.total, state);
          };
          job.ended = (previous ? previous.ended : Promise.resolve()).then(run);
          return true;
        },
        cancelDownload: (url) => {
          const job = running.get(url);
          if (!job) return false;
          job.cancelled = true;
          job.abort.abort();
          return true;
        },
        cancelAllDownloads: () => { for (const job of running.values()) { job.cancelled = true; job.abort.abort(); } return true; },
        deleteFile: (url) => { const f = presentFile(url); if (!f) return false; FS().unlink(f); sync(); return true; },
        getFilePathFromUrl: (url) => presentFile(url) || '',
        getContentSize: (url) => {
          const job = running.get(url);
          if (job) return Math.max(job.total, 0);
          const f = presentFile(url);
          return f ? FS().stat(f).size : 0;
        },
        getDonwloadedSize: (url) => {
          const job = running.get(url);
          if (job) return job.done;
          const f = presentFile(url);
          return f ? FS().stat(f).size : 0;
        },
        setHandlerCallbackFrequency: () => {},
        // The browser's storage quota is not known without asking asynchronously: a tablet's.
        getFreeSpace: () => 1 << 30,
        checkFreeSpace: (bytes) => bytes <= (1 << 30),
      },
      'org/beatling/host/NuGameAudioPlayer': {
        playAudio: (file, repeat) => {
          stopSource();
          audio.buffer = null; audio.loaded = false; audio.offset = 0; audio.virtualTime = 0; audio.paused = false;
          const token = ++audio.token;
          if (!file || !exists(file)) { log('NuGameAudioPlayer', 'no such sound: ' + file); return; }
          audio.file = file; audio.loop = !!repeat; audio.loaded = true;
          const ctx = audioContext();
          if (!ctx) return;
          const bytes = FS().readFile(file);
          ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength)).then((buffer) => {
            if (token !== audio.token) return;
            audio.buffer = buffer;
            startSource(audio.virtual ? audio.virtualTime : 0);
          }, (error) => log('NuGameAudioPlayer', 'cannot decode ' + file + ': ' + error));
        },
        release: () => { stopSource(); audio.token++; audio.buffer = null; audio.loaded = false; },
        pause: () => {
          if (!audio.loaded || audio.paused) return;
          audio.offset = audioPosition();
          audio.paused = true;
          stopSource();
        },
        resume: () => {
          if (!audio.loaded || !audio.paused) return;
          audio.paused = false;
          startSource(audio.virtual ? audio.virtualTime : audio.offset);
        },
        getTotalPlayTime: () => (audio.loaded && audio.buffer ? audio.buffer.duration : -1),
        getCurrentPlayTime: () => audioPosition(),
        setVolume: (v) => { audio.volume = v; if (audio.gain) audio.gain.gain.value = v; },
      },
      'org/beatling/host/NuGameMsgBox': {
        reset: () => { buttons = []; },
        addBtn: (label) => { buttons.push(label || ''); },
        showMsgBox: (title, message, seqId) => showBox(title, message, seqId, false),
        showMsgInputBox: (title, message, seqId) => showBox(title, message, seqId, true),
      },
      'org/beatling/host/NuGameUtils': {
        getTimeZoneOffsetInSec: () => -new Date().getTimezoneOffset() * 60,
        getLocalTimeWithDelta: (delta) => stamp(new Date(Date.now() + delta * 1000)),
        getTimeWithDelta: (time, delta) => { const d = parseStamp(time); return d ? stamp(new Date(d.getTime() + delta * 1000)) : ''; },
        convertTimeFrom1970Time: (seconds) => stamp(new Date(seconds * 1000)),
        getElapsedTimeInSec: (from, to) => { const a = parseStamp(from), b = parseStamp(to); return a && b ? Math.round((b - a) / 1000) : 0; },
        timeFrom1970: () => Date.now() / 1000,
        getNetworkState: () => (navigator.onLine === false ? 0 : 1),
        terminateApp: () => { host.exitRequested = true; },
        getAppVersion: () => config.appVersion || '0.1.0',
        sendCSEmail: notHere('e-mail'),
        getDevice: () => 'web ' + (navigator.platform || ''),
        getOSVersion: () => navigator.userAgent,
        getUniqueDeviceId: () => {
          const file = DATA + '/device-id';
          let id = (readText(file) || '').trim();
          if (!id) {
            id = (crypto.randomUUID ? crypto.randomUUID() : String(Math.random()).slice(2));
            writeAtomically(file, id);
          }
          return id;
        },
        openWebPage: (url) => { window.open(url, '_blank', 'noopener'); },
        getIsTVMode: () => false,
        getCountryCode: () => ((navigator.language || '').split('-')[1] || ''),
      },
      'org/beatling/host/NuGameAppLaunch': {
        // A browser cannot see or start the device's apps: store and app links open as new tabs.
        getProperPkgName: (name) => name || '',
        isInstalled: () => false,
        runApp: (pkg) => { if (config.storeLink) window.open(config.storeLink + encodeURIComponent(pkg || ''), '_blank', 'noopener'); return false; },
        installApp: (pkg) => { if (config.storeLink) window.open(config.storeLink + encodeURIComponent(pkg || ''), '_blank', 'noopener'); },
      },
      'org/beatling/media/MoviePlayerProxy': {
        startMoviePlayer: () => {},
        endMoviePlayer: () => { movie.owed = false; stopMovie(); },
        play: () => {
          if (!movie.owed || !movie.video) return;
          movie.playing = true;
          movie.time = 0;
          movie.video.currentTime = 0;
          movie.video.style.display = 'block';
          movie.video.play().catch(() => { movie.video.muted = true; movie.video.play().catch(() => {}); });
        },
        pause: () => {}, seek: () => {}, setViewMode: () => {},
        loadMovie: (name) => {
          stopMovie();
          movie.owed = true;
          const path = movieFile(name || '');
          const bytes = path ? FS().readFile(path) : null;
          movie.duration = bytes ? mp4Duration(bytes) : 0;
          if (!bytes || !(movie.duration > 0)) {
            log('MoviePlayerProxy', 'cannot load the movie ' + name);
            finishMovie(false);
            return;
          }
          movie.url = URL.createObjectURL(new Blob([bytes], { type: 'video/mp4' }));
          movie.video = document.createElement('video');
          movie.video.className = 'beatling-movie';
          movie.video.playsInline = true;
          movie.video.preload = 'auto';
          movie.video.src = movie.url;
          movie.video.style.display = 'none';
          document.body.appendChild(movie.video);
          post(() => native('org/beatling/media/MoviePlayerProxy', 'nativeNotifyOnPrepareComplete', '(ZII)V', [true, 0, 0]));
        },
        loadMovieNPK: () => { movie.owed = true; finishMovie(false); },
      },
    };
    // Services a browser has no counterpart of answer as a device without them.
    for (const [name, methods] of Object.entries({
      NuGameIServiceAPI: ['isLoggedIn', 'playerLogout', 'getPlayerName', 'playerRegisterToRealm', 'playerRegisterToKakao',
        'playerRegisterToFacebook', 'playerGetLocalMetaByKey', 'clearLocalMeta', 'playerGetMetaByKey', 'playerSetMetaByKey',
        'playerSetMetaExtensionByKey', 'playerClearMetaByKey', 'playerGetMetaByKakaoId', 'playerGetMetaByFacebookId',
        'counter', 'eventList', 'eventApply'],
      NuGameKakaoLink: ['addMetaData', 'clearAppLaunchData', 'clearMetaDatas', 'getAppLaunchData', 'getIsInstalled',
        'getIsStoryInstalled', 'openAppLink', 'openAppLinkWithMsgBox', 'openStoryLink', 'setStoryUrlInfo'],
      NuGamePush: ['registerPush', 'setBadgeCnt', 'setPushConnectWithPlayer', 'unregisterPush'],
      NuGameLocalPush: ['addLocalPush', 'removeAllLocalPushes', 'removeLocalPush'],
      NuGameBoard: ['hideBoardPage', 'showBoardPage'],
      NuGameWebLog: ['addLogArgs', 'sendLog'],
      NuGameImagePicker: ['pickImageToFile'],
      NuGameMediaPlayer: ['initPlayer', 'playMovie', 'releasePlayer'],
    })) {
      const table = {};
      for (const m of methods) table[m] = () => null;
      classes['org/beatling/host/' + name] = table;
    }

    const host = {
      classes,
      exitRequested: false,
      onSynced: null,
      hasMethod(cls, method) {
        const c = classes[cls];
        return !!c && (method === null || typeof c[method] === 'function');
      },
      call(cls, method, args) {
        if (config.trace) console.log('[host] ' + cls.slice(cls.lastIndexOf('/') + 1) + '.' + method + '(' + JSON.stringify(args).slice(1, -1) + ')');
        return classes[cls][method].apply(null, args);
      },
      drain,
      post,
      advance(seconds) {
        if (movie.playing) {
          if (seconds > 0) movie.time += seconds;
          // Sums of 1/60 fall a hair short of round durations; a nanosecond is not a frame.
          if (movie.time >= movie.duration - 1e-9) { stopMovie(); finishMovie(true); }
        }
        if (audio.virtual && audio.loaded && !audio.paused) {
          audio.virtualTime += seconds;
          const total = audio.buffer ? audio.buffer.duration : Infinity;
          if (audio.loop && isFinite(total)) audio.virtualTime %= total;
          else if (audio.virtualTime > total) audio.virtualTime = total;
        }
      },
      resumeAudio() { const ctx = audioContext(); if (ctx && ctx.state !== 'running') ctx.resume(); },
      suspendAudio() { if (audio.ctx && audio.ctx.state === 'running') audio.ctx.suspend(); },
      progress: progressJson,
      isSyncing: () => syncing || syncAgain,
      md5,
      start() {
        try { FS().mkdir(CONTENT); } catch (e) { /* already there */ }
        loadStore();
      },
    };
    return host;
  }

  window.BeatlingHost = { create, md5 };
})();
