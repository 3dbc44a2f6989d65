// Debian's Chromium, headless, with the page of the web build served on 127.0.0.1: what the browser
// tests and the web benchmark share.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve.js');

const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

// A browser with a profile of its own (its storage starts empty and lasts until `close`), and the
// page's files served from `root`.
async function openBrowser(root, { width = 540, height = 960, scale = 1, args = [] } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kerf-chromium-'));
  const { server, url } = await serve(root);
  // SwiftShader draws WebGL 2 without a GPU; --use-gl=swiftshader would stop the GPU process instead.
  const browser = await puppeteer.launch({
    executablePath: chromium,
    userDataDir: profile,
    args: ['--headless', '--enable-unsafe-swiftshader', '--no-sandbox', '--no-first-run',
           `--window-size=${width},${height}`, ...args],
    defaultViewport: { width, height, deviceScaleFactor: scale },
  });
  const close = async () => {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, url, close };
}

// Counts the sounds the page starts and keeps its audio contexts, from before the page's own scripts.
function listenToAudio() {
  window.kerfAudio = { contexts: [], started: 0 };
  const Real = window.AudioContext;
  window.AudioContext = function (...options) {
    const context = new Real(...options);
    window.kerfAudio.contexts.push(context);
    return context;
  };
  window.AudioContext.prototype = Real.prototype;
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...when) {
    window.kerfAudio.started++;
    return start.apply(this, when);
  };
}

// Opens the game and waits for its first picture; the page's console goes to `log`.
async function openGame(browser, url, log = []) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(listenToAudio);
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.goto(url);
  await page.waitForFunction('kerfPage.firstPictureMs !== null || kerfPage.stopped !== null',
                             { timeout: 60000 });
  return page;
}

// What the game says of itself (the dump of `kerf script`).
async function describe(page) {
  return page.evaluate(() => {
    const text = Module._kerf_describe(Module.kerfGame);
    const json = Module.UTF8ToString(text);
    Module._free(text);
    return JSON.parse(json);
  });
}

async function waitFor(page, test, what, timeoutMs = 20000) {
  const start = Date.now();
  for (;;) {
    const state = await describe(page);
    if (test(state)) return state;
    if (Date.now() - start > timeoutMs)
      throw new Error(`timed out waiting for ${what}; the game says ${JSON.stringify(state).slice(0, 400)}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

module.exports = { openBrowser, openGame, describe, waitFor, sleep };
