// The game's page: the canvas laid out in the game's shape, the full-screen button, the
// service worker, and the start of the game's module (quillfen.js) or, with
// ?scenario=PATH, of a scenario run that prints what `quillfen scenario PATH` prints.
'use strict';

var Module = (function () {
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const params = new URLSearchParams(location.search);
  const scenario = params.get('scenario');

  const button = document.getElementById('fullscreen');
  const root = document.documentElement;
  const requestFullscreen = root.requestFullscreen || root.webkitRequestFullscreen;
  const standalone = window.matchMedia && window.matchMedia('(display-mode: standalone)').matches;
  const fullscreen = () => document.fullscreenElement || document.webkitFullscreenElement;
  const offerFullscreen = () => requestFullscreen && !scenario && !standalone && !fullscreen();
  const STRIP = 36;  // the full-screen button's strip where the game leaves no bars

  // Portrait fills the viewport; a wider window keeps the game's 9:16 between bars. The
  // full-screen button sits in a bar, or where there are none, in a strip above the game.
  function layout() {
    const vw = window.innerWidth, vh = window.innerHeight;
    const wide = Math.round(vh * 9 / 16);
    const bars = vw > wide ? (vw - wide) / 2 : 0;
    const strip = offerFullscreen() && bars < 56 ? STRIP : 0;
    const h = vh - strip;
    const w = bars >= 56 || vw * 16 > h * 9 ? Math.min(vw, Math.round(h * 9 / 16)) : vw;
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = Math.round((vw - w) / 2) + 'px';
    canvas.style.top = strip + 'px';
    button.style.display = offerFullscreen() ? 'block' : 'none';
    button.style.top = strip ? '0px' : '';
    button.style.bottom = strip ? '' : '8px';
    button.style.height = strip ? STRIP + 'px' : '';
  }
  // Before the game's own resize handler, which reads the canvas's new size.
  window.addEventListener('resize', layout);
  for (const type of ['fullscreenchange', 'webkitfullscreenchange']) {
    document.addEventListener(type, () => { layout(); window.dispatchEvent(new Event('resize')); });
  }
  layout();

  if (requestFullscreen && !scenario) {
    button.addEventListener('click', () => {
      const asked = requestFullscreen.call(root);
      if (asked && asked.catch) asked.catch(() => {});
      canvas.focus();
    });
  }


  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('quillfen: no offline copy:', e.message));
  }

  const module = {
    canvas,
    // ?seed=N fixes the random generators, as --seed does (tests and bug reports).
    arguments: ['--assets', '/assets'].concat(/^\d+$/.test(params.get('seed') || '') ? ['--seed', params.get('seed')] : []),
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
    setStatus: (text) => { if (text && status) status.textContent = text; },
    // The game's first frame is up (the web platform calls this).
    onFirstFrame: () => {
      window.quillfenFirstFrameAt = performance.now();
      if (status) status.style.display = 'none';
    },
    preRun: [],
  };

  // The game speaks the browser's languages (as LANGUAGE names them to gettext); a
  // language chosen in the game's settings comes first, as on the desktop.
  if (!scenario) {
    module.preRun.push(() => {
      const languages = (navigator.languages || [navigator.language || '']).filter(Boolean);
      if (languages.length) module.ENV.LANGUAGE = languages.map((l) => l.replace('-', '_')).join(':');
    });
  }

  if (scenario) {
    // The scenario and the level files it names (beside it) are fetched into the module's
    // files at the same relative places, then the runner reads them as it does natively.
    const out = [], errors = [];
    module.noInitialRun = true;
    module.print = (line) => { out.push(line); console.log(line); };
    module.printErr = (line) => { errors.push(line); console.warn(line); };
    module.preRun.push(() => {
      const FS = module.FS;
      module.addRunDependency('scenario');
      fetchScenario(FS, scenario).finally(() => module.removeRunDependency('scenario'));
    });
    module.onRuntimeInitialized = () => {
      let code;
      try {
        module.FS.chdir('/page');
        code = module.callMain(['--assets', '/assets', 'scenario', scenario]);
      } catch (e) {
        errors.push(String(e));
        code = 1;
      }
      if (module._fflush) module._fflush(0);
      const output = out.map((line) => line + '\n').join('');
      const pre = document.getElementById('output');
      pre.textContent = output + errors.map((line) => line + '\n').join('');
      pre.style.display = 'block';
      status.style.display = 'none';
      window.quillfenScenario = { done: true, status: code, output, errors: errors.join('\n') };
    };
  }
  return module;

  async function fetchScenario(FS, path) {
    const write = (file, bytes) => {
      const parts = file.split('/').filter(Boolean);
      let dir = '';
      for (const part of parts.slice(0, -1)) {
        dir += '/' + part;
        try { FS.mkdir(dir); } catch (e) { /* already there */ }
      }
      FS.writeFile(file, bytes);
    };
    const get = async (url) => {
      try {
        const response = await fetch(url, { cache: 'no-store' });
        return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
      } catch (e) {
        return null;
      }
    };
    try { FS.mkdir('/page'); } catch (e) { /* already there */ }
    const url = new URL(path, location.href);
    const bytes = await get(url);
    if (!bytes) return;  // the runner says the file cannot be read, as natively
    const file = normalise('/page/' + path);
    write(file, bytes);
    const folder = file.slice(0, file.lastIndexOf('/') + 1);
    const wanted = new Set();
    for (const raw of new TextDecoder().decode(bytes).split('\n')) {
      const words = raw.replace(/#.*/, '').trim().split(/\s+/);
      // "level FILE" and "open FILE" name level files (a number names a level of the game).
      if ((words[0] === 'level' || words[0] === 'open') && words[1] && !/^-?\d+$/.test(words[1])) wanted.add(words[1]);
    }
    await Promise.all([...wanted].map(async (name) => {
      const level = await get(new URL(name, url));
      if (level) write(normalise(folder + name), level);
    }));
  }

  function normalise(file) {
    const parts = [];
    for (const part of file.split('/')) {
      if (part === '..') parts.pop();
      else if (part && part !== '.') parts.push(part);
    }
    return '/' + parts.join('/');
  }
})();
