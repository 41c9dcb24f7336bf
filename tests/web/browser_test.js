// The web game in a real browser: Debian's chromium, headless, driven by puppeteer-core at a
// phone's viewport (360 × 640 CSS pixels, device pixel ratio 2, touch).
//   node tests/web/browser_test.js SITE_DIR NATIVE_TARNVELT [--seed S]
// NATIVE_TARNVELT is the native game, whose driver draws the same seed's screens (the tutorial
// counted as done, the main menu's play button pressed, house ads) for the page to match.
// Checks: the first frame appears; the opening board, the pause panel with the colour-blind
// palette switched on, and a chain held on the board (its rims, line and the tiles' pips) look
// as natively; a touch chain and a mouse chain merge; a panel opens and closes; sound plays;
// the board survives a reload; a second visit plays offline, the home screen's icons
// included; a wide window's bars are dotted and dimmed by a panel's shade; a full storage is reported once and the game goes on; no page error. Prints the
// start-up figures it saw.
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { serve } = require('../../scripts/serve_web.js');
const { launchBrowser, phonePage, probe, settle, enterGame, equalPair, mergeOnce, waitFor, sleep, tap, touchChain } =
  require('./browser.js');

const args = process.argv.slice(2);
const [siteDir, nativeGame] = args;
const seedAt = args.indexOf('--seed');
const kSeed = seedAt >= 0 ? Number(args[seedAt + 1]) : 5;
if (!siteDir || !nativeGame) {
  console.error('usage: node tests/web/browser_test.js SITE_DIR NATIVE_TARNVELT [--seed S]');
  process.exit(2);
}
// How close a screen must be to the native one: the share of pixels that have no pixel of
// like colour (within 64 of 255 in every channel) within kReach pixels in the native picture
// (a shape, icon or glyph missing or misplaced; the rims of a held chain alone are 0.3 %), and
// the mean difference (anti-aliasing, glyph rendering and resampling stay well under both).
const kReach = 2, kFarShare = 0.001, kMeanDifference = 3;
// The page's CSS pixels to the native game's logical ones (1080 × 1920 on a 360 × 640 page).
const kNativePerCss = 3;

// The native driver's pictures of the same seed: the opening board; the pause panel after its
// colour-blind switch; back in play, a chain held through `points` (the tiles' centres in CSS pixels).
function nativeScreens(points) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tarnvelt-native-'));
  const at = (p) => `${Math.round(p.x * kNativePerCss)} ${Math.round(p.y * kNativePerCss)}`;
  const script = ['pref isStartTutorial int 1', 'frames 40', 'click Canvas/MainMenuPanel/PlayGame', 'frames 240',
    `screenshot ${scratch}/board.png`,
    'click Canvas/GamePlayPanel/PauseBtn', 'frames 60', 'click Canvas/PausePanel/ColorBlindBtn', 'frames 60',
    `screenshot ${scratch}/pause.png`,
    'click Canvas/PausePanel/ResumeBtn', 'frames 60',
    `down ${at(points[0])}`, 'frames 2', ...points.slice(1).flatMap((p) => [`move ${at(p)}`, 'frames 2']), 'frames 60',
    `screenshot ${scratch}/chain.png`, 'quit', ''].join('\n');
  try {
    const answers = execFileSync(nativeGame, ['--headless', '--no-analytics', '--ads', 'house', '--seed', String(kSeed),
      '--data-dir', path.join(scratch, 'data')], { input: script, stdio: ['pipe', 'pipe', 'ignore'] }).toString();
    const refused = answers.split('\n').filter((line) => line && !JSON.parse(line).ok);
    assert.deepStrictEqual(refused, [], 'the native driver refused a command');
    const read = (name) => fs.readFileSync(path.join(scratch, name));
    return { board: read('board.png'), pause: read('pause.png'), chain: read('chain.png') };
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

// How far a screen of the page is from the native one: both drawn at the page's device size.
async function compareWithNative(page, webPng, nativePng) {
  return page.evaluate(async (web, native, reach) => {
    const load = (data) => new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => resolve(image);
      image.onerror = reject;
      image.src = 'data:image/png;base64,' + data;
    });
    const [a, b] = await Promise.all([load(web), load(native)]);
    const w = a.naturalWidth, h = a.naturalHeight;
    const pixels = (image) => {
      const canvas = document.createElement('canvas');
      canvas.width = w;
      canvas.height = h;
      const ctx = canvas.getContext('2d');
      ctx.imageSmoothingQuality = 'high';
      ctx.drawImage(image, 0, 0, w, h);
      return ctx.getImageData(0, 0, w, h).data;
    };
    const p = pixels(a), q = pixels(b);
    const difference = (i, j) => Math.max(Math.abs(p[i] - q[j]), Math.abs(p[i + 1] - q[j + 1]), Math.abs(p[i + 2] - q[j + 2]));
    // Like colour nearby: edges a pixel or two apart are the same picture.
    const matched = (x, y) => {
      const i = (y * w + x) * 4;
      for (let v = Math.max(0, y - reach); v <= Math.min(h - 1, y + reach); ++v) {
        for (let u = Math.max(0, x - reach); u <= Math.min(w - 1, x + reach); ++u) {
          if (difference(i, (v * w + u) * 4) <= 64) return true;
        }
      }
      return false;
    };
    let far = 0, total = 0;
    for (let y = 0; y < h; ++y) {
      for (let x = 0; x < w; ++x) {
        const i = (y * w + x) * 4;
        const d = difference(i, i);
        total += d;
        if (d > 64 && !matched(x, y)) ++far;
      }
    }
    return { farShare: far / (w * h), meanDifference: total / (w * h), size: [w, h], nativeSize: [b.naturalWidth, b.naturalHeight] };
  }, webPng.toString('base64'), nativePng.toString('base64'), kReach);
}

async function assertLooksNative(page, what, nativePng) {
  const likeness = await compareWithNative(page, await page.screenshot({ type: 'png' }), nativePng);
  console.log(`${what} against the native screenshot: ${(100 * likeness.farShare).toFixed(3)} % of pixels unlike any ` +
    `within ${kReach} px, mean difference ${likeness.meanDifference.toFixed(2)} of 255`);
  assert.deepStrictEqual(likeness.size, [720, 1280], 'the canvas fills the phone at its pixel ratio');
  assert.ok(likeness.farShare < kFarShare && likeness.meanDifference < kMeanDifference, what + ' looks as it does natively');
}

// Nothing drawn for a while: the screen is still.
async function still(page) {
  let last = -1, count = 0;
  await waitFor('a still screen', async () => {
    const drawn = (await probe(page)).drawn;
    count = drawn === last ? count + 1 : 0;
    last = drawn;
    return count >= 8;
  });
}

// Each home-screen icon of the manifest, fetched (offline: from the service worker's cache)
// and decoded at the size the manifest gives.
async function manifestIcons(page) {
  return page.evaluate(async () => {
    const manifest = await (await fetch('manifest.webmanifest')).json();
    const icons = [];
    for (const icon of manifest.icons.filter((i) => i.type === 'image/png')) {
      const response = await fetch(icon.src);
      const image = await createImageBitmap(await response.blob());
      icons.push({ src: icon.src, purpose: icon.purpose, sizes: icon.sizes, type: response.headers.get('content-type'),
        decoded: `${image.width}x${image.height}` });
    }
    return icons;
  });
}

function watchErrors(page, errors, allowed = () => false) {
  page.on('pageerror', (error) => errors.push('page error: ' + error.message));
  page.on('console', (message) => {
    if (message.type() === 'error' && !allowed(message.text())) errors.push('console error: ' + message.text());
  });
}

async function main() {
  const server = await new Promise((resolve) => {
    const s = serve(siteDir, 0, (port) => resolve({ s, port }));
  });
  const url = `http://127.0.0.1:${server.port}/?seed=${kSeed}`;
  const { browser, profile } = await launchBrowser();
  const errors = [];
  try {
    const page = await phonePage(browser.defaultBrowserContext());
    watchErrors(page, errors);
    const started = Date.now();
    await page.goto(url, { waitUntil: 'load' });
    const firstFrameMs = await waitFor('the first frame', () => page.evaluate(() => Module.tarnveltCanvas.firstFrameAt));
    const opening = await enterGame(page);
    console.log(`first frame ${firstFrameMs.toFixed(0)} ms after navigation (load took ${Date.now() - started} ms in all)`);

    // Screens against the native driver's pictures of the same seed: the opening board, the
    // pause panel over it (its shade, switches, the colour-blind one turned on), and, in that
    // palette, a chain held (the chained tiles' rims, the line, the pips under the numbers).
    const chain = equalPair(opening.values, 0);
    const points = chain.map((slot) => opening.tiles[slot]);
    const native = nativeScreens(points);
    await assertLooksNative(page, 'the opening board', native.board);
    await tap(page, (await probe(page, 'Canvas/GamePlayPanel/PauseBtn')).object);
    await waitFor('the pause panel', async () => (await probe(page)).panels.includes('Canvas/PausePanel'));
    await still(page);
    await tap(page, (await probe(page, 'Canvas/PausePanel/ColorBlindBtn')).object);
    await sleep(200);
    await still(page);
    await assertLooksNative(page, 'the pause panel', native.pause);
    await tap(page, (await probe(page, 'Canvas/PausePanel/ResumeBtn')).object);
    await waitFor('the pause panel to close', async () => !(await probe(page)).panels.includes('Canvas/PausePanel'));
    await still(page);
    await touchChain(page, points);
    await sleep(200);
    await still(page);
    await assertLooksNative(page, 'a chain held', native.chain);
    await page.touchscreen.touchEnd();
    await waitFor('the held chain to score', async () => (await probe(page)).score !== opening.score);

    // A chain by finger, then one by mouse; the first touch also unlocks the sound.
    await mergeOnce(page, 'touch', 0);
    await mergeOnce(page, 'mouse', 1);
    const sound = await waitFor('the music', () => page.evaluate(() => {
      const audio = Module.tarnveltAudio;
      return audio.state() === 'running' && audio.started.includes('Music') ? { state: audio.state(), started: audio.started.slice() } : null;
    }));
    // The merge's sound, as the native driver hears it for a chain.
    assert.ok(sound.started.includes('Swipe'), 'the merge sound was started: ' + sound.started.join(' '));

    // A panel opens and closes: the hammer's offer or its hint, then its close button.
    const hammer = await probe(page, 'Canvas/GamePlayPanel/UseSmashPow');
    await tap(page, hammer.object);
    const opened = await waitFor('a panel to open', async () => {
      const state = await probe(page);
      return state.panels.find((p) => p !== 'Canvas/GamePlayPanel');
    });
    await sleep(600);  // its pop-in
    const close = await probe(page, opened + '/CloseBtn');
    assert.ok(close.object && close.object.visible, opened + ' has a close button');
    await tap(page, close.object);
    await waitFor(opened + ' to close', async () => !(await probe(page)).panels.includes(opened));

    // The board survives a reload (it is saved half a second after a merge).
    await sleep(1000);
    const before = await settle(page);
    const saved = before.values;
    assert.notDeepStrictEqual(saved, opening.values, 'the chains changed the board');
    await page.reload({ waitUntil: 'load' });
    const reloaded = await settle(page);
    assert.deepStrictEqual(reloaded.values, saved, 'the board after a reload');
    assert.strictEqual(reloaded.score, before.score, 'the score after a reload');

    // A second visit without the network plays from the offline cache.
    await waitFor('the offline cache', () => page.evaluate(() => navigator.serviceWorker.controller !== null));
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    const offline = await settle(page);
    assert.deepStrictEqual(offline.values, saved, 'the board offline');
    // The home screen's icons too: PNGs at their sizes, a maskable one among them.
    const icons = await manifestIcons(page);
    assert.deepStrictEqual(icons.map((i) => [i.src, i.type, i.decoded === i.sizes]),
      [['icon-192.png', 'image/png', true], ['icon-512.png', 'image/png', true], ['icon-maskable-512.png', 'image/png', true]],
      'the manifest icons offline: ' + JSON.stringify(icons));
    assert.ok(icons.some((i) => i.purpose === 'maskable'), 'a maskable icon');
    await page.setOfflineMode(false);
    await page.close();

    // A window wider than the game: the bars beside it show the background with a faint grid
    // of lighter dots (the first at half the 36 px pitch), and a panel's shade dims them too.
    const wideContext = await browser.createBrowserContext();
    const wide = await phonePage(wideContext);
    watchErrors(wide, errors);
    await wide.setViewport({ width: 900, height: 500, deviceScaleFactor: 1, hasTouch: true });
    await wide.goto(url, { waitUntil: 'load' });
    await enterGame(wide);
    const pixel = (x, y) => wide.evaluate((x, y) => Array.from(Module.canvas.getContext('2d').getImageData(x, y, 1, 1).data.slice(0, 3)), x, y);
    const [ground, dot] = [await pixel(0, 0), await pixel(18, 18)];
    assert.deepStrictEqual(dot, ground.map((c) => c + Math.floor((255 - c) / 6)), `a bar's dot on ${ground}`);
    await tap(wide, (await probe(wide, 'Canvas/GamePlayPanel/PauseBtn')).object);
    await waitFor('the pause panel', async () => (await probe(wide)).panels.includes('Canvas/PausePanel'));
    await still(wide);
    const [shadedGround, shadedDot] = [await pixel(0, 0), await pixel(18, 18)];
    const darker = (a, b) => a.every((c, i) => c <= b[i]) && a.reduce((x, y) => x + y) < b.reduce((x, y) => x + y) - 12;
    assert.ok(darker(shadedGround, ground) && darker(shadedDot, dot),
      `the shade dims the bars: ${ground} → ${shadedGround}, ${dot} → ${shadedDot}`);
    await wideContext.close();

    // Storage that refuses every write: said once, and the game plays on.
    const incognito = await browser.createBrowserContext();
    const full = await phonePage(incognito);
    const storageErrors = [];
    watchErrors(full, errors, (text) => text.includes("the browser's storage") && storageErrors.push(text));
    await full.evaluateOnNewDocument(() => {
      Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
    });
    await full.goto(url, { waitUntil: 'load' });
    await enterGame(full);
    await mergeOnce(full, 'touch', 0);
    await mergeOnce(full, 'touch', 2);
    const lines = await full.evaluate(() => Module.tarnveltPage.logLines.filter((l) => l.level === 'error').map((l) => l.message));
    assert.strictEqual(lines.length, 1, 'one report of the full storage: ' + lines.join(' | '));
    assert.strictEqual((await probe(full)).storagePersistent, false);
    await incognito.close();

    assert.deepStrictEqual(errors, [], 'no page errors');
    console.log(`browser test: opening board of seed ${kSeed} (${opening.values.length} tiles), touch and mouse chains, ` +
      `${opened} opened and closed, sound ${sound.state} (${sound.started.length} clips started), reload, offline, full storage: all as expected`);
  } finally {
    await browser.close();
    server.s.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error('browser test failed: ' + (error && error.stack ? error.stack : error));
  process.exit(1);
});
