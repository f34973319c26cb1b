// What the browser tests and the benchmark share: the page's server (scripts/serve-web.sh),
// Debian's Chromium driven by puppeteer-core, and a few ways to look at the canvas.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Chromium from CHROMIUM, else the first chromium on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const file = path.join(dir, name);
      if (dir && existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH (Debian: apt-get install chromium), or set CHROMIUM');
}

// Serves build/web/dist, with the repository's scenarios beside the page at /scenarios/.
export async function startServer() {
  const server = spawn(path.join(repo, 'scripts/serve-web.sh'),
    ['--port', '0', '--mount', '/scenarios=' + path.join(repo, 'tests/scenarios')],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    server.once('exit', (code) => reject(new Error('serve-web.sh ended with ' + code)));
    server.stdout.once('data', (d) => resolve(d.toString().trim()));
  });
  return { url, stop: () => server.kill() };
}

// A headless Chromium on a profile of its own (kept when userDataDir is given, so that a
// test can start the browser again on it). WebGL runs on the CPU (SwiftShader).
export async function launch(userDataDir) {
  const own = !userDataDir;
  const dir = userDataDir || mkdtempSync(path.join(tmpdir(), 'quillfen-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
    '--autoplay-policy=user-gesture-required'];
  // Chromium refuses to start as root with its sandbox; users' runs keep it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // Local times (the scenarios' clock) mean the same instant as in the desktop runs.
  const env = { ...process.env, TZ: 'UTC' };
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, userDataDir: dir, args, env });
  return { browser, dir, close: async () => { await browser.close(); if (own) rmSync(dir, { recursive: true, force: true }); } };
}

// A tab whose console errors and uncaught exceptions are collected in `errors`. Given a
// browser, it has a storage of its own (a new player); given a browser context (the
// profile's own: browser.defaultBrowserContext()) or another tab, it shares theirs.
export async function openPage(within, viewport = { width: 1000, height: 960 }) {
  let context = within;
  if (typeof within.browserContext === 'function') context = within.browserContext();
  else if (typeof within.createBrowserContext === 'function') context = await within.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ deviceScaleFactor: 1, hasTouch: true, ...viewport });
  page.errors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', (e) => page.errors.push(e.message));
  return page;
}

// Loads the game and waits for its first frame.
export async function openGame(page, url, query = '') {
  await page.goto(url + 'index.html' + query);
  await page.waitForFunction(() => window.quillfenFirstFrameAt, { timeout: 30000 });
}

// Where the canvas is on the page, and a place on it given in the game's 540 x 960 pixels.
export async function canvasBox(page) {
  return page.$eval('#canvas', (c) => { const r = c.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; });
}
export async function at(page, x, y) {
  const box = await canvasBox(page);
  return { x: box.x + x * box.width / 540, y: box.y + y * box.height / 960 };
}
export async function click(page, x, y) {
  const p = await at(page, x, y);
  await page.mouse.click(p.x, p.y, { delay: 40 });
}
export async function tap(page, x, y) {
  const p = await at(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
}

// The pixels of the page in a rectangle (game pixels), as the screen shows them.
export async function pixels(page, x = 0, y = 0, w = 540, h = 960) {
  const a = await at(page, x, y), b = await at(page, x + w, y + h);
  const png = await page.screenshot({ clip: { x: a.x, y: a.y, width: b.x - a.x, height: b.y - a.y }, encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    return { width: c.width, height: c.height, data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
  }, png);
}
// A rectangle of a picture.
export function crop(p, x, y, w, h) {
  const data = [];
  for (let row = y; row < y + h; ++row) data.push(...p.data.slice((row * p.width + x) * 4, (row * p.width + x + w) * 4));
  return { width: w, height: h, data };
}
export function distinctColours(p) {
  const seen = new Set();
  for (let i = 0; i < p.data.length; i += 4) seen.add((p.data[i] << 16) | (p.data[i + 1] << 8) | p.data[i + 2]);
  return seen.size;
}
// The share of pixels that differ clearly between two pictures of one size.
export function changed(a, b) {
  let n = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    const d = Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]);
    if (d > 48) ++n;
  }
  return n / (a.data.length / 4);
}

// Asserts that two pictures differ in more than `least` of their pixels (or, with
// `most`, in at most that share); a failure keeps a screenshot in build/web/test-failures/.
export async function expectChanged(page, a, b, least, message) {
  const share = changed(a, b);
  if (share <= least) await fail(page, `${message} (${(share * 100).toFixed(1)} % of the pixels changed)`);
}
export async function expectSame(page, a, b, most, message) {
  const share = changed(a, b);
  if (share > most) await fail(page, `${message} (${(share * 100).toFixed(1)} % of the pixels changed)`);
}
export async function expect(page, ok, message) {
  if (!ok) await fail(page, message);
}
async function fail(page, message) {
  const dir = path.join(repo, 'build/web/test-failures');
  mkdirSync(dir, { recursive: true });
  const file = path.join(dir, message.replace(/[^a-z0-9]+/gi, '-').slice(0, 60) + '.png');
  await page.screenshot({ path: file }).catch(() => {});
  throw new Error(message + ' (screenshot: ' + path.relative(repo, file) + ')');
}

// Waits until the screen stops changing (but for small idle animations, under `tolerance`
// of its pixels between two looks 300 ms apart), after at least `least` ms.
export async function waitForStill(page, { least = 400, tolerance = 0.05, timeout = 15000 } = {}) {
  await sleep(least);
  const end = Date.now() + timeout;
  let last = await pixels(page);
  while (Date.now() < end) {
    await sleep(300);
    const now = await pixels(page);
    if (changed(last, now) < tolerance) return now;
    last = now;
  }
  throw new Error('the screen did not come to rest');
}
