// Measures the web game in headless chromium at a phone's viewport:
//  - time from navigation to the first frame, over fresh browsers (first visits) and reloads;
//  - what a first visit transfers: what the page loads, as the browser counts it, and all that
//    the server sent until the service worker was ready (its offline cache filled, the home
//    screen's icons included), headers too (the server gzips what it can);
//  - main-thread cost per frame during a scripted minute of touch chains after start-up
//    (stepping the world, building the draw list, drawing the canvas), mean and largest;
//  - frames drawn on a still screen.
//   node bench/measure_web.js SITE_DIR [--seconds S] [--runs N]
'use strict';
const fs = require('fs');
const { serve } = require('../scripts/serve_web.js');
const { launchBrowser, phonePage, probe, settle, enterGame, equalPair, drag, waitFor, sleep } = require('../tests/web/browser.js');

const args = process.argv.slice(2);
const option = (name, fallback) => (args.indexOf(name) >= 0 ? Number(args[args.indexOf(name) + 1]) : fallback);
const siteDir = args[0];
const kSeconds = option('--seconds', 60);
const kRuns = option('--runs', 5);
if (!siteDir) {
  console.error('usage: node bench/measure_web.js SITE_DIR [--seconds S] [--runs N]');
  process.exit(2);
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Bytes the server has written, over every connection so far.
function sentCounter(server) {
  let closed = 0;
  const open = new Set();
  server.on('connection', (socket) => {
    open.add(socket);
    socket.on('close', () => {
      closed += socket.bytesWritten;
      open.delete(socket);
    });
  });
  return () => closed + [...open].reduce((sum, socket) => sum + socket.bytesWritten, 0);
}

async function firstFrame(url, reloads, sent) {
  const { browser, profile } = await launchBrowser();
  try {
    const page = await phonePage(browser.defaultBrowserContext());
    const client = await page.createCDPSession();
    await client.send('Network.enable');
    let transferred = 0;
    client.on('Network.loadingFinished', (event) => { transferred += event.encodedDataLength; });
    const sentBefore = sent();
    await page.goto(url, { waitUntil: 'load' });
    const times = [await waitFor('the first frame', () => page.evaluate(() => Module.tarnveltCanvas.firstFrameAt))];
    await settle(page);
    const firstVisitBytes = transferred;
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const firstVisitSent = sent() - sentBefore;
    for (let i = 0; i < reloads; ++i) {
      await page.reload({ waitUntil: 'load' });
      times.push(await waitFor('the first frame', () => page.evaluate(() => Module.tarnveltCanvas.firstFrameAt)));
    }
    return { times, firstVisitBytes, firstVisitSent };
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function minuteOfPlay(url) {
  const { browser, profile } = await launchBrowser();
  try {
    const page = await phonePage(browser.defaultBrowserContext());
    await page.goto(url, { waitUntil: 'load' });
    await enterGame(page);
    await waitFor('every clip', async () => (await probe(page)).clipsMade, 20000);
    await page.evaluate(() => Module._tarnvelt_reset_frame_cost());
    const end = Date.now() + kSeconds * 1000;
    let chains = 0, skip = 0;
    while (Date.now() < end) {
      const state = await probe(page);
      const panel = state.panels.filter((p) => p !== 'Canvas/GamePlayPanel').pop();
      if (panel) {
        const button = { 'Canvas/GameOverPanel': '/OnGameRestart', 'Canvas/MainMenuPanel': '/PlayGame',
          'Canvas/LostProgressPanel': '/YesBtn' }[panel] || '/CloseBtn';
        const close = await probe(page, panel + button);
        if (close.object && close.object.visible) await page.touchscreen.tap(close.object.x, close.object.y);
        await sleep(700);
        continue;
      }
      let chain;
      try {
        chain = equalPair(state.values, skip++ % 3);
      } catch (e) {
        await sleep(300);
        continue;
      }
      await drag(page, state.tiles, chain, 'touch');
      ++chains;
      await sleep(500);
    }
    const cost = (await probe(page)).frameCost;
    // A still screen: nothing moves, nothing should be drawn.
    await settle(page);
    const drawnBefore = (await probe(page)).drawn;
    await sleep(3000);
    const stillDrawn = (await probe(page)).drawn - drawnBefore;
    return { cost, chains, stillDrawn };
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  const server = await new Promise((resolve) => {
    const s = serve(siteDir, 0, (port) => resolve({ s, port }));
  });
  const sent = sentCounter(server.s);
  const url = `http://127.0.0.1:${server.port}/?seed=5`;
  try {
    const visits = [], reloads = [];
    let bytes = 0, allBytes = 0;
    for (let run = 0; run < kRuns; ++run) {
      const { times, firstVisitBytes, firstVisitSent } = await firstFrame(url, 2, sent);
      visits.push(times[0]);
      reloads.push(...times.slice(1));
      bytes = firstVisitBytes;
      allBytes = firstVisitSent;
    }
    console.log(`first frame after navigation, first visit in a fresh browser: median ${median(visits).toFixed(0)} ms ` +
      `(${visits.map((t) => t.toFixed(0)).join(', ')})`);
    console.log(`first frame after navigation, reload: median ${median(reloads).toFixed(0)} ms (${reloads.map((t) => t.toFixed(0)).join(', ')})`);
    console.log(`transferred on a first visit: the page ${(bytes / 1024).toFixed(1)} KB, everything until the offline ` +
      `cache was ready ${(allBytes / 1024).toFixed(1)} KB (${allBytes} bytes)`);
    const play = await minuteOfPlay(url);
    console.log(`${kSeconds} s of play (${play.chains} touch chains): ${play.cost.frames} frames, ` +
      `mean cost ${play.cost.meanMs.toFixed(3)} ms, largest ${play.cost.maxMs.toFixed(2)} ms`);
    console.log(`still screen: ${play.stillDrawn} frames drawn in 3 s`);
  } finally {
    server.s.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
