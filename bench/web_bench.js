// The web build's figures, run by `make bench`: what a player downloads (gzipped, with the content),
// how soon the first level is on screen after the page starts loading from localhost, and the
// moving frame in headless Chromium against a clear-and-swap page of the same size in the same run.
// Usage: node bench/web_bench.js BUILD_WEB_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { openBrowser, waitFor, sleep } = require('../tests/web/browser.js');

const root = process.argv[2] || 'build-web';
const kDownloadAimMb = 6;
const kFirstLevelAimMs = 2000;
const kSizes = [[540, 960], [1080, 1920]];
const kFrames = 300;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
}
function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))] : NaN;
}

function downloadSize() {
  let raw = 0, gz = 0;
  const rows = [];
  for (const file of ['index.html', 'kerf-page.js', 'kerf.js', 'kerf.wasm', 'kerf.data']) {
    const bytes = fs.readFileSync(path.join(root, file));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gz += packed;
    rows.push(`${file} ${(bytes.length / 1e6).toFixed(2)} MB (${(packed / 1e6).toFixed(2)} MB gzipped)`);
  }
  console.log(`download: ${(gz / 1e6).toFixed(2)} MB gzipped, ${(raw / 1e6).toFixed(2)} MB as served ` +
              `(aim <= ${kDownloadAimMb} MB gzipped): ${rows.join('; ')}`);
}

// From the start of the page's loading (navigation start) to the first picture with the board.
async function firstLevelOnScreen(browser, url) {
  const times = [];
  for (let run = 0; run < 3; ++run) {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction('kerfPage.firstPictureMs !== null', { timeout: 60000 });
    times.push(await page.evaluate('kerfPage.firstPictureMs'));
    await page.close(); // lets the next tab take the writer's place
    await sleep(300);
  }
  console.log(`first level on screen: ${median(times).toFixed(0)} ms after the page starts loading ` +
              `(median of ${times.length}: ${times.map((t) => t.toFixed(0)).join(', ')}; aim <= ${kFirstLevelAimMs} ms)`);
}

// Each frame from the start of the page's frame callback until the GPU has finished its drawing.
const kTimeFrames = `
  window.kerfFrames = [];
  window.kerfTimeFrame = (gl, work) => {
    const t0 = performance.now();
    work();
    gl.finish();
    window.kerfFrames.push(performance.now() - t0);
  };`;

async function clearAndSwap(browser, width, height) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  await page.setContent(`<canvas id="c" style="position:fixed;inset:0;width:100vw;height:100vh"></canvas>
    <script>${kTimeFrames}
    const c = document.getElementById('c');
    c.width = ${width}; c.height = ${height};
    const gl = c.getContext('webgl2', { alpha: false, antialias: false, preserveDrawingBuffer: true });
    const frame = () => {
      kerfTimeFrame(gl, () => { gl.clearColor(0.3, 0.3, 0.5, 1); gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT); });
      if (kerfFrames.length < ${kFrames + 30}) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);</script>`);
  await page.waitForFunction(`kerfFrames.length >= ${kFrames + 30}`, { timeout: 120000 });
  const frames = (await page.evaluate('kerfFrames')).slice(30);
  await page.close();
  return frames;
}

// The game at a fixed 1/60 s a frame, with a swipe every 30 frames, up and down in turn (level 1's
// brick slides along its column and never reaches the hole).
async function movingFrame(browser, url, width, height) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(kTimeFrames);
  await page.goto(url + '?frames=1000000');
  await page.waitForFunction('kerfPage.firstPictureMs !== null', { timeout: 60000 });
  await waitFor(page, (s) => s.state === 'Home' && s.level === 1, 'home over level 1');
  await sleep(2500); // the board drops in
  await page.evaluate(() => {
    const gl = Module.canvas.getContext('webgl2');
    let t0 = 0;
    Module.preMainLoop = () => { t0 = performance.now(); };
    Module.postMainLoop = () => { gl.finish(); window.kerfFrames.push(performance.now() - t0); };
  });
  for (let swipe = 0; (await page.evaluate('kerfFrames.length')) < kFrames; ++swipe) {
    const dy = swipe % 2 ? 1 : -1;
    await page.mouse.move(width / 2, height / 2 - dy * width / 8);
    await page.mouse.down();
    for (let i = -1; i <= 3; ++i) await page.mouse.move(width / 2, height / 2 + dy * i * width / 16);
    await page.mouse.up();
    await page.waitForFunction(`kerfFrames.length >= ${(swipe + 1) * 30}`, { timeout: 60000 });
  }
  const frames = await page.evaluate('kerfFrames');
  const played = await page.evaluate(() => {
    const text = Module._kerf_describe(Module.kerfGame);
    const state = JSON.parse(Module.UTF8ToString(text));
    Module._free(text);
    return state.state;
  });
  await page.close();
  if (played !== 'Ingame') throw new Error(`the swipes did not play the level (the game is at ${played})`);
  return frames;
}

(async () => {
  downloadSize();
  const { browser, url, close } = await openBrowser(root);
  try {
    await firstLevelOnScreen(browser, url);
    for (const [w, h] of kSizes) {
      const floor = await clearAndSwap(browser, w, h);
      const moving = await movingFrame(browser, url, w, h);
      console.log(`web ${w}x${h}: clear-and-swap ${median(floor).toFixed(2)} ms; moving frame ` +
                  `${median(moving).toFixed(2)} ms (p90 ${percentile(moving, 0.9).toFixed(2)} ms, ` +
                  `${(median(moving) / median(floor)).toFixed(1)} times), ${moving.length} frames`);
    }
  } finally {
    await close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
