// The web page's figures in headless Chromium (scripts/bench-web.sh): page weight
// compressed, by file; navigation to the first frame; frame times on a board at rest and
// while it cascades (median, 95th percentile); animation frames asked for at rest (while the
// board's hint breathes, and after it); the page's memory. Each figure is printed beside its
// goal.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { changed, click, launch, openPage, pixels, repo, sleep, startServer, waitForStill } from './harness.js';

const dist = path.join(repo, 'build/web/dist');
const MiB = 1024 * 1024;
const kB = (n) => (n / 1024).toFixed(1).padStart(8) + ' kB';
const ms = (n) => n.toFixed(2).padStart(7) + ' ms';
const verdict = (ok) => (ok ? 'ok' : 'MISSED');
function quantile(values, q) {
  const v = [...values].sort((a, b) => a - b);
  if (!v.length) return NaN;
  return v[Math.min(v.length - 1, Math.floor(q * v.length))];
}
const median = (v) => quantile(v, 0.5);

// ---- page weight -------------------------------------------------------------------------
console.log('== page weight (what a first visit downloads)');
let gzTotal = 0, brTotal = 0, rawTotal = 0;
for (const file of readdirSync(dist).sort()) {
  const full = path.join(dist, file);
  if (!statSync(full).isFile()) continue;
  const data = readFileSync(full);
  const gz = gzipSync(data, { level: 9 }).length;
  const br = brotliCompressSync(data, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  rawTotal += data.length; gzTotal += gz; brTotal += br;
  console.log(`${file.padEnd(22)} ${kB(data.length)} raw ${kB(gz)} gzip ${kB(br)} brotli`);
}
console.log(`${'total'.padEnd(22)} ${kB(rawTotal)} raw ${kB(gzTotal)} gzip ${kB(brTotal)} brotli` +
  `   goal <= 5 MiB compressed: ${verdict(gzTotal <= 5 * MiB)} (gzip ${(gzTotal / MiB).toFixed(2)} MiB)`);

// Every animation frame the page asks for, and how long each callback runs.
const probe = () => {
  window.quillfenFrames = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    const start = performance.now();
    callback(t);
    window.quillfenFrames.push({ at: start, work: performance.now() - start });
  });
};

const server = await startServer();
const chromium = await launch();
try {
  // ---- first frame -----------------------------------------------------------------------
  console.log('\n== navigation to the first frame (a first visit, fresh profile each time)');
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const page = await openPage(chromium.browser);
    await page.goto(server.url + 'index.html');
    await page.waitForFunction(() => window.quillfenFirstFrameAt, { timeout: 30000 });
    firsts.push(await page.evaluate(() => window.quillfenFirstFrameAt));
    await page.browserContext().close();
  }
  console.log(`runs ${firsts.map((v) => v.toFixed(0)).join(', ')} ms; median ${ms(median(firsts))}` +
    `   goal <= 2 s: ${verdict(median(firsts) <= 2000)}`);

  // ---- frames ----------------------------------------------------------------------------
  const page = await openPage(chromium.browser);
  await page.evaluateOnNewDocument(probe);
  await page.goto(server.url + 'index.html?seed=1');
  await page.waitForFunction(() => window.quillfenFirstFrameAt, { timeout: 30000 });
  await page.waitForFunction(() => quillfenPrefs().daily_bonus_day === 1);
  await waitForStill(page);
  await click(page, 270, 712);  // Collect
  await waitForStill(page);
  await click(page, 270, 698);  // Play
  await waitForStill(page);
  await click(page, 270, 542);  // level 1
  await waitForStill(page);
  await click(page, 270, 694);  // its popup's Play
  await sleep(2600);            // the goals show, then play starts

  const frames = () => page.evaluate(() => window.quillfenFrames.splice(0));
  const counts = () => page.evaluate(() => [Module._quillfen_frames_run(), Module._quillfen_frames_drawn()]);
  // Turns links until some make lines; the frames from each turn until the board rests
  // are the cascading ones.
  const moves = () => pixels(page, 20, 20, 120, 115);
  let cascading = [];
  let turns = 0, made = 0;
  for (let i = 0, cell = 0; i < 150 && made < 4; ++i) {
    const before = await moves();
    cell = (cell + 17) % 49;  // every cell in turn, in a scattered order
    const c = cell % 7, r = Math.floor(cell / 7);
    await frames();
    await click(page, 61 + c * 69.33, 313 + r * 69.33);
    ++turns;
    await sleep(700);
    if (changed(before, await moves()) > 0.02) {
      ++made;
      await waitForStill(page, { least: 500, tolerance: 0.05 });
      cascading = cascading.concat(await frames());
    }
  }
  const work = cascading.map((f) => f.work);
  const gaps = cascading.slice(1).map((f, i) => f.at - cascading[i].at).filter((g) => g < 100);
  console.log(`\n== a board cascading (${made} moves of ${turns} turns, ${cascading.length} frames)`);
  console.log(`frame work (the frame's callback)  median ${ms(median(work))}  p95 ${ms(quantile(work, 0.95))}` +
    `   goal median <= 8 ms, p95 <= 16.7 ms: ${verdict(median(work) <= 8 && quantile(work, 0.95) <= 16.7)}`);
  console.log(`frame to frame                     median ${ms(median(gaps))}  p95 ${ms(quantile(gaps, 0.95))}`);

  await waitForStill(page, { least: 300, tolerance: 0.05 });
  // The board's hint shows once, six seconds after play rests: it breathes three times, an
  // idle animation drawn from timers at the idle rate (12 frames a second). The first
  // window holds it, the second one the board with nothing moving at all.
  await sleep(3000);
  await frames();
  const measure = async (seconds) => {
    const [run0, drawn0] = await counts();
    await sleep(seconds * 1000);
    const asked = (await frames()).length;
    const [run1, drawn1] = await counts();
    return { asked, run: run1 - run0, drawn: drawn1 - drawn0 };
  };
  const hintSeconds = 10, restSeconds = 3;
  const hint = await measure(hintSeconds);
  const rest = await measure(restSeconds);
  console.log('\n== a board at rest (level 1 after its lesson and the moves above)');
  console.log(`in ${hintSeconds} s with its hint: ${hint.asked} animation frames asked for, ${hint.run} frames run ` +
    `(timed wake-ups), ${hint.drawn} drawn   goal: no animation frames, the hint at most 12 drawn a second: ` +
    verdict(hint.asked === 0 && hint.drawn > 0 && hint.drawn <= 12 * hintSeconds));
  console.log(`in ${restSeconds} s after it: ${rest.asked} animation frames asked for, ${rest.run} frames run, ` +
    `${rest.drawn} drawn   goal: a still page asks for no frames and draws nothing: ` +
    verdict(rest.asked === 0 && rest.drawn === 0));

  // ---- memory ----------------------------------------------------------------------------
  const memory = await page.evaluate(() => ({ wasm: Module.HEAPU8.length, js: performance.memory ? performance.memory.usedJSHeapSize : 0 }));
  const metrics = await page.metrics();
  console.log('\n== memory of the page (after play)');
  console.log(`wasm memory ${(memory.wasm / MiB).toFixed(1)} MiB, JavaScript heap ${(metrics.JSHeapUsedSize / MiB).toFixed(1)} MiB` +
    ` (of ${(metrics.JSHeapTotalSize / MiB).toFixed(1)} MiB), ${metrics.Nodes} DOM nodes`);
} finally {
  await chromium.close();
  server.stop();
}
