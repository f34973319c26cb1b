// The game's page in headless Chromium: the first frame, play by clicks and touch, saved
// progress across reloads, tabs and browser restarts, offline play, pausing while hidden,
// and scenarios giving what the desktop runner gives. Run by scripts/test-web.sh (part of
// scripts/test.sh) after scripts/build-web.sh.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { changed, click, distinctColours, expect, expectChanged, expectSame, launch, openGame, openPage, pixels, repo, sleep, startServer, tap, waitForStill } from './harness.js';

// Places on the game's 540 x 960 screen (as the desktop game lays it out at that size).
const COLLECT = [270, 712];        // the daily bonus popup's button
const SOUND = [66, 860];           // home: the sound switch
const MUSIC = [156, 860];          // home: the music switch
const PLAY = [270, 698];           // home: Play
const LEVEL1 = [270, 542];         // map: level 1
const LEVEL2_NODE = [330, 326, 100, 100];  // map: level 2 (a padlock at first)
const HOME = [60, 894];            // map: back home
const START = [270, 694];          // level 1's popup: Play
const CELLS = { x: 61, y: 313, step: 69.33, n: 7 };  // the centres of level 1's 7 x 7 cells
const MOVES = [20, 20, 120, 115];  // the moves counter

let server;
before(async () => { server = await startServer(); });
after(() => server.stop());

// The first screen is up with its daily bonus popup (which writes the day at once).
async function firstScreen(page) {
  await page.waitForFunction(() => quillfenPrefs().daily_bonus_day === 1, { timeout: 15000 });
  return waitForStill(page);
}

describe('the page', () => {
  let chromium;
  before(async () => { chromium = await launch(); });
  after(async () => { await chromium.close(); });

  test('shows a first frame that is not blank, within the canvas in the game\'s shape', async () => {
    const page = await openPage(chromium.browser);
    await openGame(page, server.url);
    await firstScreen(page);
    const shot = await pixels(page);
    assert.ok(distinctColours(shot) > 200, 'the first screen has pictures and text, not one colour');
    const box = await page.$eval('#canvas', (c) => [c.clientWidth, c.clientHeight, c.width, c.height]);
    assert.deepEqual(box.slice(0, 2), [540, 960], 'a wide window keeps 9:16 between bars');
    assert.deepEqual(box.slice(2), [540, 960], 'the canvas draws at the page\'s pixel size');
    // Portrait: the whole viewport but the full-screen button's strip, whatever its shape,
    // drawn at the screen's pixel size.
    await page.setViewport({ width: 400, height: 860, deviceScaleFactor: 2, hasTouch: true });
    await sleep(500);
    const portrait = await page.$eval('#canvas', (c) => [c.clientWidth, c.clientHeight, c.width, c.height]);
    assert.deepEqual(portrait, [400, 824, 800, 1648]);
    const button = await page.$eval('#fullscreen', (b) => { const r = b.getBoundingClientRect(); return [r.top, r.bottom]; });
    assert.ok(button[1] <= 36, 'the full-screen button is above the game, not on it');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('plays home -> map -> level 1 -> a move by clicks, and a tap on a link turns it', async () => {
    const page = await openPage(chromium.browser);
    await openGame(page, server.url, '?seed=1');  // the same board every time
    await firstScreen(page);
    // A browser keeps a page's sound suspended until it is touched (headless Chromium does
    // not: the test suspends it as a phone's browser would).
    const audio = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    assert.equal(await audio(), 'suspended');
    await click(page, ...COLLECT);
    await waitForStill(page);
    assert.equal(await audio(), 'running', 'the first tap starts the sound');
    const home = await pixels(page);
    await click(page, ...PLAY);
    await waitForStill(page);
    const map = await pixels(page);
    await expectChanged(page, home, map, 0.3, 'Play opens the map');
    await click(page, ...LEVEL1);
    await waitForStill(page);
    const popup = await pixels(page);
    await expectChanged(page, map, popup, 0.2, 'level 1 opens its popup');
    await click(page, ...START);
    await waitForStill(page, { least: 2800 });  // the goals show, then play starts
    const board = await pixels(page);
    await expectChanged(page, popup, board, 0.3, 'the board is up');
    const cell = (c, r) => pixels(page, CELLS.x + c * CELLS.step - 32, CELLS.y + r * CELLS.step - 32, 64, 64);
    const moves = () => pixels(page, ...MOVES);
    const movesBefore = await moves();
    // A touch tap turns a link a quarter turn. Level 1 first teaches the move: only the link
    // under its hand turns, so links are tapped in turn until one does.
    let turned = null;
    for (let i = 0; i < CELLS.n * CELLS.n && !turned; ++i) {
      const c = i % CELLS.n, r = Math.floor(i / CELLS.n);
      const before = await cell(c, r);
      await tap(page, CELLS.x + c * CELLS.step, CELLS.y + r * CELLS.step);
      await sleep(350);
      if (changed(before, await cell(c, r)) > 0.1) turned = { c, r };
    }
    await expect(page, turned, 'a touch tap turns a link');
    await waitForStill(page, { least: 1000 });
    // A move: a turn that makes a line of three (the lesson's does). Should it not, links are
    // turned by clicks one after another (each stays turned) until one makes a line.
    let moved = changed(movesBefore, await moves()) > 0.02;
    for (let i = 0; i < CELLS.n * CELLS.n && !moved; ++i) {
      const c = (i * 3) % CELLS.n, r = Math.floor(i / CELLS.n);
      await click(page, CELLS.x + c * CELLS.step, CELLS.y + r * CELLS.step);
      await sleep(700);
      moved = changed(movesBefore, await moves()) > 0.02;
    }
    await expect(page, moved, 'a turn makes a line, a move: the counter goes down');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('pauses while the tab is hidden and goes on when it is shown', async () => {
    const page = await openPage(chromium.browser);
    await openGame(page, server.url);
    await click(page, ...COLLECT);  // the popup's close moves for a while
    const frames = () => page.evaluate(() => Module._quillfen_frames_run());
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await sleep(100);
    await setHidden(true);
    const hiddenAt = await frames();
    await sleep(800);
    assert.ok(await frames() - hiddenAt <= 1, 'no frames while hidden');
    await setHidden(false);
    await sleep(400);
    assert.ok(await frames() > hiddenAt + 5, 'frames again once shown');
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe('saved progress', () => {
  test('a reload and a browser restart keep coins, stars and settings; tabs keep each other\'s values', async () => {
    const profile = mkdtempSync(path.join(tmpdir(), 'quillfen-profile-'));
    try {
      let chromium = await launch(profile);
      let page = await openPage(chromium.browser.defaultBrowserContext());  // kept in the profile
      await openGame(page, server.url);
      await firstScreen(page);
      const first = await page.evaluate(() => quillfenPrefs());
      assert.equal(first.num_coins, 200, 'a first start stores its values');
      await click(page, ...COLLECT);
      await waitForStill(page);
      await page.waitForFunction(() => quillfenPrefs().num_coins === 220);
      const soundOn = await pixels(page, SOUND[0] - 40, SOUND[1] - 40, 80, 80);
      await click(page, ...SOUND);
      await page.waitForFunction(() => quillfenPrefs().sound_enabled === 0);
      await waitForStill(page);
      const soundOff = await pixels(page, SOUND[0] - 40, SOUND[1] - 40, 80, 80);
      await expectChanged(page, soundOn, soundOff, 0.05, 'the switch shows sound off');
      await click(page, ...PLAY);
      await waitForStill(page);
      const lockedMap = await pixels(page, ...LEVEL2_NODE);
      await click(page, ...HOME);
      await waitForStill(page);
      // Stars and the next level as a won level leaves them (written through the page's store).
      await page.evaluate(() => { const s = Module.quillfenStore; s.beginGroup(); s.set('level_stars_1', 3); s.set('next_level', 2); s.endGroup(); });

      // A second tab on the same profile changes another setting; neither puts back the other's.
      const other = await openPage(page);  // the same player; the first tab is hidden now
      await openGame(other, server.url);
      await firstScreen(other);
      await click(other, ...MUSIC);
      await other.waitForFunction(() => quillfenPrefs().music_enabled === 0);
      await page.waitForFunction(() => quillfenPrefs().music_enabled === 0, { timeout: 5000 });
      await page.bringToFront();

      // Closed right after a write: the write is there next time.
      await other.evaluate(() => Module.quillfenStore.set('num_coins', 230));
      await other.close({ runBeforeUnload: false });
      await page.reload();
      await page.waitForFunction(() => window.quillfenFirstFrameAt);
      await firstScreen(page);
      let prefs = await page.evaluate(() => quillfenPrefs());
      assert.equal(prefs.num_coins, 230);
      assert.equal(prefs.sound_enabled, 0);
      assert.equal(prefs.music_enabled, 0);
      assert.equal(prefs.level_stars_1, 3);
      assert.deepEqual(page.errors, []);
      await chromium.close();

      // A new browser on the profile: the same values, and the game shows them.
      chromium = await launch(profile);
      page = await openPage(chromium.browser.defaultBrowserContext());
      await openGame(page, server.url);
      await firstScreen(page);
      prefs = await page.evaluate(() => quillfenPrefs());
      for (const [key, value] of Object.entries({ num_coins: 230, sound_enabled: 0, music_enabled: 0, level_stars_1: 3, next_level: 2 }))
        assert.equal(prefs[key], value, key);
      const soundNow = await pixels(page, SOUND[0] - 40, SOUND[1] - 40, 80, 80);
      await expectSame(page, soundOff, soundNow, 0.02, 'the switch still shows sound off');
      await click(page, ...PLAY);
      await waitForStill(page);
      await expectChanged(page, lockedMap, await pixels(page, ...LEVEL2_NODE), 0.1, 'the map shows level 2 open');
      assert.deepEqual(page.errors, []);
      await chromium.close();
    } finally {
      rmSync(profile, { recursive: true, force: true });
    }
  });
});

describe('offline', () => {
  test('after the first visit the game starts without a network', async () => {
    const chromium = await launch();
    try {
      const page = await openPage(chromium.browser);
      await openGame(page, server.url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
      assert.equal(manifest.display, 'standalone');
      assert.ok(manifest.icons.some((i) => i.sizes === '512x512'));
      await page.setOfflineMode(true);
      await page.reload();
      await page.waitForFunction(() => window.quillfenFirstFrameAt, { timeout: 30000 });
      await firstScreen(page);
      assert.ok(distinctColours(await pixels(page)) > 200);
      assert.deepEqual(page.errors, []);
    } finally {
      await chromium.close();
    }
  });
});

describe('scenarios in the page', () => {
  const native = path.join(repo, process.env.QUILLFEN_NATIVE || 'build/release/quillfen');
  const files = readdirSync(path.join(repo, 'tests/scenarios')).filter((f) => f.endsWith('.txt')).sort();
  let chromium;
  before(async () => { chromium = await launch(); });
  after(async () => { await chromium.close(); });

  test('each gives the output and status of the desktop runner', async () => {
    assert.ok(files.length > 0);
    const page = await openPage(chromium.browser);
    for (const file of files) {
      let expected, status = 0;
      try {
        expected = execFileSync(native, ['scenario', 'scenarios/' + file], { cwd: path.join(repo, 'tests'), encoding: 'utf8', env: { ...process.env, TZ: 'UTC', SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
      } catch (e) {
        expected = e.stdout;
        status = e.status;
      }
      const lines = [];
      const listener = (m) => { if (m.type() === 'log') lines.push(m.text()); };
      page.on('console', listener);
      await page.goto(server.url + 'index.html?scenario=scenarios/' + file);
      await page.waitForFunction(() => window.quillfenScenario && window.quillfenScenario.done, { timeout: 60000 });
      const run = await page.evaluate(() => window.quillfenScenario);
      page.off('console', listener);
      assert.equal(run.status, status, file);
      assert.equal(run.output, expected, file);
      assert.equal(lines.join('\n'), expected.replace(/\n$/, ''), file + ': each line goes to the console');
    }
    // A missing scenario fails as natively.
    await page.goto(server.url + 'index.html?scenario=scenarios/no-such-file.txt');
    await page.waitForFunction(() => window.quillfenScenario && window.quillfenScenario.done);
    assert.notEqual(await page.evaluate(() => window.quillfenScenario.status), 0);
    await page.close();
  });
});
