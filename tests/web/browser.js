// Driving the web game in Debian's chromium with puppeteer-core, for the browser test and the
// measurements: the browser, a phone-sized page, the game's probe, chains by touch or mouse.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const { neighbours } = require('./board.js');

// The browser on PATH unless a setting names another.
function findChromium() {
  if (process.env.TARNVELT_CHROMIUM) return process.env.TARNVELT_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (set TARNVELT_CHROMIUM)');
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitFor(what, test, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(50);
  }
}

const probe = (page, object = '') => page.evaluate((path) => Module.probe(path), object);

// Settled: every tile in place and nothing drawn for a while (a still screen draws nothing).
async function settle(page) {
  await waitFor('the game to start', () => page.evaluate(() => typeof Module !== 'undefined' && Module.calledRun === true));
  let last = -1, still = 0;
  await waitFor('the board to settle', async () => {
    const state = await probe(page);
    still = state.values.length === 40 && state.drawn === last ? still + 1 : 0;
    last = state.drawn;
    return still >= 8;
  }, 15000);
  return probe(page);
}

// From the main menu into the game, if the menu shows.
async function enterGame(page) {
  const menu = await settle(page);
  if (!menu.panels.includes('Canvas/MainMenuPanel')) return menu;
  const play = await probe(page, 'Canvas/MainMenuPanel/PlayGame');
  await tap(page, play.object);
  // With an interstitial ready, Play shows it first; the player closes it, once.
  let closed = false;
  await waitFor('the game screen', async () => {
    if (!(await probe(page)).panels.includes('Canvas/MainMenuPanel')) return true;
    const close = closed ? null : (await probe(page, 'HouseAdCard/CloseBtn')).object;
    if (close && close.visible) {
      closed = true;
      await tap(page, close);
    }
    return false;
  });
  return settle(page);
}

function equalPair(values, skip = 0) {
  for (let slot = 0; slot < values.length; ++slot) {
    for (const next of neighbours(slot)) {
      if (next > slot && values[next] === values[slot] && skip-- <= 0) return [slot, next];
    }
  }
  throw new Error('no equal neighbours on the board');
}

// A few steps per link from each point to the next, as a hand would move.
function stepsThrough(points) {
  const steps = [];
  for (let i = 1; i < points.length; ++i) {
    for (let k = 1; k <= 4; ++k) {
      steps.push({ x: points[i - 1].x + (points[i].x - points[i - 1].x) * k / 4, y: points[i - 1].y + (points[i].y - points[i - 1].y) * k / 4 });
    }
  }
  return steps;
}

// A finger down on the first point and moved through the rest, still down.
async function touchChain(page, points) {
  await page.touchscreen.touchStart(points[0].x, points[0].y);
  for (const p of stepsThrough(points)) {
    await sleep(20);
    await page.touchscreen.touchMove(p.x, p.y);
  }
}

// Drags through the tiles with a finger or the mouse.
async function drag(page, tiles, chain, input) {
  const points = chain.map((slot) => tiles[slot]);
  if (input === 'touch') {
    await touchChain(page, points);
    await sleep(40);
    await page.touchscreen.touchEnd();
  } else {
    await page.mouse.move(points[0].x, points[0].y);
    await page.mouse.down();
    for (const p of stepsThrough(points)) {
      await sleep(20);
      await page.mouse.move(p.x, p.y);
    }
    await sleep(40);
    await page.mouse.up();
  }
}

async function mergeOnce(page, input, skip) {
  const before = await settle(page);
  const chain = equalPair(before.values, skip);
  const sum = 2n * BigInt(before.values[chain[0]]);
  await drag(page, before.tiles, chain, input);
  const after = await waitFor(`the ${input} chain to score`, async () => {
    const state = await probe(page);
    return BigInt(state.score) >= BigInt(before.score) + sum ? state : null;
  });
  return { before, after, chain };
}

async function tap(page, point) {
  await page.touchscreen.tap(point.x, point.y);
}

// A headless chromium with a fresh profile (remove `profile` when done).
async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tarnvelt-chromium-'));
  const flags = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--mute-audio'];
  // Chromium refuses to start as root without it; our users are not root.
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args: flags, userDataDir: profile });
  return { browser, profile };
}

// A phone: 360 × 640 CSS pixels at a device pixel ratio of 2, with touch. The guided
// tutorial counts as done (as the native tests have it), unless the page says otherwise.
async function phonePage(context) {
  const page = await context.newPage();
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.evaluateOnNewDocument(() => {
    try {
      if (localStorage.getItem('tarnvelt/isStartTutorial') === null) localStorage.setItem('tarnvelt/isStartTutorial', 'i:1');
    } catch (e) { /* a storage that refuses: the test of it says so */ }
  });
  return page;
}

module.exports = { launchBrowser, phonePage, probe, settle, enterGame, equalPair, drag, touchChain, mergeOnce, waitFor, sleep, tap };
