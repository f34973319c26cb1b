// The web platform's page side, run before the game's module starts (emcc --pre-js):
// the preference store, waking the game's loop on input, pausing it while the tab is
// hidden, and starting the sound on the first tap or key, as browsers require.
/* global Module, addRunDependency, removeRunDependency */

// ---- preferences ------------------------------------------------------------------------
// One IndexedDB record per key. A write (or a group of them) is first kept in local
// storage as a pending entry, synchronously, then committed to IndexedDB, which removes
// the entry: a tab closed before IndexedDB finished still has the write at the next start,
// when pending entries are applied again. Other tabs hear of every write on a broadcast
// channel and update their copy, key by key.
Module.quillfenStore = (function () {
  const DB = 'quillfen', STORE = 'prefs', PENDING = 'quillfen.pending.';
  const values = new Map();
  const tab = Math.random().toString(36).slice(2, 10);
  let db = null, seq = 0, depth = 0, group = [];
  const unsent = [];  // writes made before the database was open
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('quillfen-prefs') : null;

  function apply(ops) {
    for (const op of ops) {
      if (op[0] === 'set') values.set(op[1], op[2]);
      else if (op[0] === 'delete') values.delete(op[1]);
      else if (op[0] === 'clear') values.clear();
    }
  }
  function storage() {
    try { return window.localStorage; } catch (e) { return null; }
  }
  function commit(ops, id) {
    if (!db) { unsent.push([ops, id]); return; }
    let tx;
    try {
      tx = db.transaction(STORE, 'readwrite', { durability: 'strict' });
    } catch (e) {
      tx = db.transaction(STORE, 'readwrite');
    }
    const store = tx.objectStore(STORE);
    for (const op of ops) {
      if (op[0] === 'set') store.put(op[2], op[1]);
      else if (op[0] === 'delete') store.delete(op[1]);
      else if (op[0] === 'clear') store.clear();
    }
    tx.oncomplete = () => { const ls = storage(); if (ls && id) ls.removeItem(id); };
    tx.onerror = () => console.warn('quillfen: a preference write waits for the next start:', tx.error);
  }
  function write(ops) {
    apply(ops);
    const ls = storage();
    // Sorted by time, then by tab and order within the tab.
    const id = PENDING + String(Date.now()).padStart(15, '0') + '.' + tab + '.' + String(seq++).padStart(9, '0');
    let kept = false;
    if (ls) {
      try { ls.setItem(id, JSON.stringify(ops)); kept = true; } catch (e) { /* full or refused */ }
    }
    if (channel) channel.postMessage(ops);
    commit(ops, kept ? id : null);
  }
  function record(ops) {
    if (depth > 0) { apply(ops); group.push(...ops); } else write(ops);
  }
  if (channel) channel.onmessage = (event) => apply(event.data);

  function open() {
    return new Promise((resolve) => {
      if (typeof indexedDB === 'undefined') { resolve(); return; }
      const request = indexedDB.open(DB, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(STORE);
      request.onerror = () => { console.warn('quillfen: no IndexedDB; preferences last for this visit only'); resolve(); };
      request.onsuccess = () => {
        const opened = request.result;
        const tx = opened.transaction(STORE, 'readonly');
        const store = tx.objectStore(STORE);
        const keys = store.getAllKeys(), all = store.getAll();
        tx.oncomplete = () => {
          keys.result.forEach((k, i) => values.set(k, all.result[i]));
          db = opened;
          // Writes of an earlier visit that IndexedDB may not have finished, oldest first.
          const ls = storage();
          if (ls) {
            const pending = [];
            for (let i = 0; i < ls.length; ++i) {
              const k = ls.key(i);
              if (k && k.startsWith(PENDING)) pending.push(k);
            }
            pending.sort();
            for (const k of pending) {
              let ops = null;
              try { ops = JSON.parse(ls.getItem(k)); } catch (e) { /* unreadable: dropped */ }
              if (Array.isArray(ops)) { apply(ops); commit(ops, k); } else ls.removeItem(k);
            }
          }
          // (No destructuring here: emscripten's JavaScript optimiser would drop it.)
          for (const write of unsent.splice(0)) commit(write[0], write[1]);
          resolve();
        };
        tx.onerror = () => { db = opened; resolve(); };
      };
    });
  }

  return {
    open,
    get: (key) => values.get(key),
    set: (key, value) => record([['set', key, value]]),
    remove: (key) => record([['delete', key]]),
    clear: () => record([['clear']]),
    all: () => Object.fromEntries(values),
    beginGroup: () => { ++depth; },
    endGroup: () => {
      if (depth > 0 && --depth === 0 && group.length) write(group.splice(0));
    },
  };
})();

// The stored preferences, key -> value (tests read what was saved).
window.quillfenPrefs = () => Module.quillfenStore.all();

Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  addRunDependency('quillfen-prefs');
  Module.quillfenStore.open().then(() => removeRunDependency('quillfen-prefs'));
});

// ---- the loop, visibility, sound --------------------------------------------------------
(function () {
  const call = (name, ...args) => { const f = Module['_' + name]; if (f && Module.calledRun) f(...args); };
  const wake = () => call('quillfen_wake');
  // Capture: the game's own handlers (SDL's) see the event as well; a sleeping loop wakes.
  for (const type of ['pointerdown', 'pointerup', 'pointermove', 'touchstart', 'touchend', 'touchmove',
                      'mousedown', 'mouseup', 'mousemove', 'wheel', 'keydown', 'keyup', 'resize']) {
    window.addEventListener(type, wake, { capture: true, passive: true });
  }
  document.addEventListener('visibilitychange', () => {
    call('quillfen_set_hidden', document.hidden ? 1 : 0);
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio) (document.hidden ? audio.suspend() : audio.resume()).catch(() => {});
  });
  window.addEventListener('pagehide', (event) => { if (!event.persisted) call('quillfen_page_hide'); });

  // Browsers start an audio context suspended until the page is touched or a key pressed.
  const unlock = () => {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (!audio) return;
    if (audio.state === 'suspended' && !document.hidden) audio.resume().catch(() => {});
    if (audio.state === 'running') {
      for (const type of ['pointerup', 'touchend', 'keydown']) window.removeEventListener(type, unlock, true);
    }
  };
  for (const type of ['pointerup', 'touchend', 'keydown']) window.addEventListener(type, unlock, true);
})();
