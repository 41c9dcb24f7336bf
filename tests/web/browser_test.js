// The web game in a real browser: Debian's chromium, headless, driven by puppeteer-core at a
// phone's viewport (360 × 640 CSS pixels, device pixel ratio 2, touch).
//   node tests/web/browser_test.js SITE_DIR NATIVE_SCREENSHOT.png [--seed S]
// NATIVE_SCREENSHOT is the native driver's screenshot of the same seed's opening board (the
// tutorial counted as done, the main menu's play button pressed, house ads).
// Checks: the first frame appears; a touch chain and a mouse chain merge; a panel opens and
// closes; sound plays; the board survives a reload; a second visit plays offline; a full
// storage is reported once and the game goes on; the board looks like the native one; no page
// error. Prints the start-up figures it saw.
'use strict';
const assert = require('assert');
const fs = require('fs');
const { serve } = require('../../scripts/serve_web.js');
const { launchBrowser, phonePage, probe, settle, enterGame, mergeOnce, waitFor, sleep, tap } = require('./browser.js');

const args = process.argv.slice(2);
const [siteDir, nativeShot] = args;
const seedAt = args.indexOf('--seed');
const kSeed = seedAt >= 0 ? Number(args[seedAt + 1]) : 5;
if (!siteDir || !nativeShot) {
  console.error('usage: node tests/web/browser_test.js SITE_DIR NATIVE_SCREENSHOT.png [--seed S]');
  process.exit(2);
}

// How far the browser's board is from the native one: both drawn at the page's device size.
async function compareWithNative(page, webPng, nativePng) {
  return page.evaluate(async (web, native) => {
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
    let far = 0, total = 0;
    for (let i = 0; i < p.length; i += 4) {
      const d = Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2]));
      total += d;
      if (d > 64) ++far;
    }
    return { farShare: far / (w * h), meanDifference: total / (w * h), size: [w, h], nativeSize: [b.naturalWidth, b.naturalHeight] };
  }, webPng.toString('base64'), nativePng.toString('base64'));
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

    // The opening board, against the native driver's picture of the same seed.
    const shot = await page.screenshot({ type: 'png' });
    const likeness = await compareWithNative(page, shot, fs.readFileSync(nativeShot));
    console.log(`against the native screenshot: ${(100 * likeness.farShare).toFixed(2)} % of pixels far apart, mean difference ${likeness.meanDifference.toFixed(2)} of 255`);
    assert.deepStrictEqual(likeness.size, [720, 1280], 'the canvas fills the phone at its pixel ratio');
    assert.ok(likeness.farShare < 0.03 && likeness.meanDifference < 6, 'the board looks as it does natively');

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
    await page.setOfflineMode(false);
    await page.close();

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
