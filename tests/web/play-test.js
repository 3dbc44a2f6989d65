// The web build played as a player would, in headless Chromium: level 1 by a real drag on the canvas,
// the finish screen, Next, a reload that finds level 2 and the crystals kept; a second tab is told
// that the first one plays; the first level's picture is the desktop build's within a small tolerance.
// Usage: node play-test.js BUILD_WEB_DIR OUT_DIR [DESKTOP_FIRST_FRAME.png]
'use strict';
const fs = require('fs');
const path = require('path');
const { openBrowser, openGame, describe, waitFor, sleep } = require('./browser.js');

const [root, out, desktopShot] = process.argv.slice(2);
const level1 = JSON.parse(fs.readFileSync(path.join(__dirname, '../../content/levels/Classic/001.json')));
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// A drag across the middle of the canvas, in steps, with the real mouse.
async function drag(page, direction) {
  const d = { R: [1, 0], L: [-1, 0], U: [0, -1], D: [0, 1] }[direction];
  const vp = page.viewport();
  const cx = vp.width / 2, cy = vp.height / 2, step = vp.width / 16;
  await page.mouse.move(cx - 2 * step * d[0], cy - 2 * step * d[1]);
  await page.mouse.down();
  for (let i = -1; i <= 3; ++i) {
    await page.mouse.move(cx + i * step * d[0], cy + i * step * d[1]);
    await sleep(16);
  }
  await page.mouse.up();
}

// Mean difference per channel (0-255) and share of pixels that differ by more than a quarter, over
// two pictures of the same size, compared in the page's own canvas.
async function comparePictures(page, a, b) {
  const toUrl = (file) => 'data:image/png;base64,' + fs.readFileSync(file).toString('base64');
  return page.evaluate(async (ua, ub) => {
    const load = (u) => new Promise((resolve) => { const i = new Image(); i.onload = () => resolve(i); i.src = u; });
    const [ia, ib] = await Promise.all([load(ua), load(ub)]);
    if (ia.width !== ib.width || ia.height !== ib.height)
      return { sizes: `${ia.width}x${ia.height} against ${ib.width}x${ib.height}` };
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    let sum = 0, far = 0;
    for (let i = 0; i < pa.length; i += 4) {
      let most = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(pa[i + c] - pb[i + c]);
        sum += d;
        most = Math.max(most, d);
      }
      if (most > 64) far++;
    }
    const n = pa.length / 4;
    return { mean: sum / (n * 3), farShare: far / n };
  }, toUrl(a), toUrl(b));
}

// A swipe by touch, through the browser's own touch events, in CSS pixels of the page.
async function touchSwipe(page, direction) {
  const d = { R: [1, 0], L: [-1, 0], U: [0, -1], D: [0, 1] }[direction];
  const vp = page.viewport();
  const cx = vp.width / 2, cy = vp.height / 2, step = vp.width / 16;
  const cdp = await page.createCDPSession();
  const at = (i) => [{ x: cx + i * step * d[0], y: cy + i * step * d[1], id: 7 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(-2) });
  for (let i = -1; i <= 3; ++i) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i) });
    await sleep(16);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// A phone's page (390 x 844 points at three device pixels each, touch only) plays level 1 by touch;
// the canvas's drawing buffer is the page's size in device pixels.
async function playsByTouchOnAPhone() {
  const { browser, url, close } = await openBrowser(root, { width: 390, height: 844, scale: 3 });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.goto(url);
    await page.waitForFunction('kerfPage.firstPictureMs !== null', { timeout: 60000 });
    await waitFor(page, (s) => s.state === 'Home' && s.level === 1, 'home over level 1');
    const buffer = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(buffer[0] === 1170 && buffer[1] === 2532, `the phone's canvas draws at 1170 x 2532 (${buffer})`);
    await sleep(2000);
    await page.screenshot({ path: path.join(out, 'web-phone-home.png') });
    for (const d of level1.solution) {
      await touchSwipe(page, d);
      await sleep(600);
    }
    const state = await waitFor(page, (s) => s.state === 'LevelFinished', 'the finish screen after a touch swipe');
    await sleep(1500);
    await page.screenshot({ path: path.join(out, 'web-phone-finished.png') });
    check(state.state === 'LevelFinished', 'a touch swipe plays level 1 on a phone');
    // Turned on its side, the page's new size is the canvas's.
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await sleep(1500);
    const turned = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    await page.screenshot({ path: path.join(out, 'web-phone-landscape.png') });
    check(turned[0] === 2532 && turned[1] === 1170, `turned, the canvas draws at 2532 x 1170 (${turned})`);
  } finally {
    await close();
  }
}

// Storage that refuses every write (as a full one, or some private windows): the game plays on and
// says on screen that progress is not kept.
async function saysWhenStorageIsBlocked() {
  const { browser, url, close } = await openBrowser(root);
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
    });
    await page.goto(url);
    await page.waitForFunction('kerfPage.firstPictureMs !== null', { timeout: 60000 });
    await waitFor(page, (s) => s.state === 'Home', 'home');
    const notice = (s) => Object.values(s.labels).find((t) => /progress/i.test(t) && /not|cannot/i.test(t));
    await sleep(1000);
    await page.screenshot({ path: path.join(out, 'web-storage-blocked.png') });
    const said = notice(await describe(page));
    check(said !== undefined, `blocked storage is said on screen ("${said}")`);
    await sleep(2000);
    for (const d of level1.solution) {
      await drag(page, d);
      await sleep(600);
    }
    const state = await waitFor(page, (s) => s.state === 'LevelFinished', 'the finish screen without storage');
    check(state.state === 'LevelFinished', 'the game stays playable without storage');
  } finally {
    await close();
  }
}

// A browser without WebGL 2 gets a page that says so, not an empty canvas.
async function saysWhenWebGl2IsMissing() {
  const { browser, url, close } = await openBrowser(root, { args: ['--disable-webgl2'] });
  try {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction('kerfPage.stopped !== null || kerfPage.firstPictureMs !== null', { timeout: 30000 });
    await page.screenshot({ path: path.join(out, 'web-no-webgl2.png') });
    const stopped = await page.evaluate('kerfPage.stopped');
    check(stopped === 'Kerf needs WebGL 2', `without WebGL 2 the page says so (${stopped})`);
  } finally {
    await close();
  }
}

(async () => {
  fs.mkdirSync(out, { recursive: true });
  const { browser, url, close } = await openBrowser(root);
  const log = [];
  try {
    let page = await openGame(browser, url, log);
    check(await page.evaluate('kerfPage.stopped') === null, 'the game starts');
    let state = await waitFor(page, (s) => s.state === 'Home' && s.level === 1, 'home over level 1');
    check(state.crystals === 0, 'a fresh save has no crystals');
    await sleep(2000); // the board drops in
    await page.screenshot({ path: path.join(out, 'web-level1.png') });

    // A second tab finds the first one writing and says so.
    const second = await openGame(browser, url, log);
    const stopped = await second.evaluate('kerfPage.stopped');
    await second.screenshot({ path: path.join(out, 'web-second-tab.png') });
    check(stopped === 'Kerf is already open', `a second tab says the first plays (${stopped})`);
    await second.close();

    for (const d of level1.solution) {
      await drag(page, d);
      await sleep(600);
    }
    state = await waitFor(page, (s) => s.state === 'LevelFinished', 'the finish screen');
    await sleep(1500);
    await page.screenshot({ path: path.join(out, 'web-finished.png') });
    check(state.state === 'LevelFinished', 'the drag plays level 1 to the finish screen');
    // Browsers hold sound back until the player's first gesture; the drag was one.
    const audio = await page.evaluate(() => ({ states: kerfAudio.contexts.map((c) => c.state), started: kerfAudio.started }));
    check(audio.states.length === 1 && audio.states[0] === 'running' && audio.started > 0,
          `sound plays after the first drag (${JSON.stringify(audio)})`);
    const crystals = (await describe(page)).crystals;
    check(crystals > 0, `the level pays crystals (${crystals})`);

    // The next button sits 345 canvas units above the bottom, in the middle (1080 x 1920 reference).
    const vp = page.viewport();
    const scale = vp.width / 1080;
    const next = { x: vp.width / 2, y: vp.height - 345 * scale };
    state = null;
    for (let attempt = 0; attempt < 20 && !(state && state.level === 2); ++attempt) {
      await page.mouse.click(next.x, next.y);
      await sleep(400);
      state = await describe(page);
    }
    check(state.level === 2, `Next plays level 2 (level ${state.level}, ${state.state})`);
    await sleep(1500);
    await page.screenshot({ path: path.join(out, 'web-level2.png') });

    // The values are kept by the time their setter returns: a reload straight away finds them.
    await page.reload();
    await page.waitForFunction('kerfPage.firstPictureMs !== null || kerfPage.stopped !== null',
                               { timeout: 60000 });
    state = await waitFor(page, (s) => s.state === 'Home', 'home after the reload');
    await sleep(2000);
    await page.screenshot({ path: path.join(out, 'web-reloaded.png') });
    check(state.level === 2, `the reload finds level 2 (level ${state.level})`);
    check(state.crystals === crystals, `the reload finds the crystals kept (${state.crystals} of ${crystals})`);
    const stored = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('kerf/')).length);
    check(stored > 0, `the progress is in the page's storage (${stored} values)`);
    // The event logs are files of the data folder, kept in IndexedDB: level 1's end is still there.
    const events = await page.evaluate(() => {
      try {
        return Module.FS.readFile('/kerf/events/progress-events.jsonl', { encoding: 'utf8' });
      } catch (e) {
        return '';
      }
    });
    const lines = events.split('\n').filter((l) => l.length > 0);
    check(lines.some((l) => /complete/i.test(l) && /00001/.test(l)),
          `the progress event log kept level 1's end across the reload (${lines.length} lines)`);

    if (desktopShot) {
      // The desktop's picture is frame 300 of a run with a fixed 1/60 s a frame; the page runs the
      // same frames in a tab of its own profile (fresh saves, as the desktop's), then holds the picture.
      const { browser: other, url: otherUrl, close: closeOther } = await openBrowser(root);
      const fixed = await other.newPage();
      await fixed.goto(otherUrl + '?frames=300');
      await fixed.waitForFunction('kerfPage.framesDone !== null || kerfPage.stopped !== null', { timeout: 60000 });
      const firstFrame = path.join(out, 'web-level1-frame300.png');
      await fixed.screenshot({ path: firstFrame });
      await closeOther();
      const diff = await comparePictures(page, firstFrame, desktopShot);
      console.log(`     the first level against the desktop's: ${JSON.stringify(diff)}`);
      check(diff.mean !== undefined && diff.mean < 3 && diff.farShare < 0.01,
            'the first level looks as on the desktop (mean difference under 3 of 255, under 1% of pixels far off)');
    }
  } catch (e) {
    console.log('FAIL ' + e.message);
    failures++;
  } finally {
    fs.writeFileSync(path.join(out, 'console.log'), log.join('\n') + '\n');
    await close();
  }
  for (const part of [playsByTouchOnAPhone, saysWhenStorageIsBlocked, saysWhenWebGl2IsMissing]) {
    try {
      await part();
    } catch (e) {
      console.log(`FAIL ${part.name}: ${e.message}`);
      failures++;
    }
  }
  console.log(failures ? `${failures} failed` : 'all passed');
  process.exit(failures ? 1 : 0);
})();
