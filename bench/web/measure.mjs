// The browser game's figures, in Debian's headless Chromium on 127.0.0.1:
//
//   - the download: pomelo.js + pomelo.wasm, gzip -9;
//   - the pace of a game: ticks and accelerometer updates a second at the display's own rate
//     (60 Hz here) and with the CPU throttled 4× (CDP), rounds interleaved, medians;
//   - load to first frame: navigation start to the first picture on the canvas, cold and with
//     the service worker's cache, medians;
//   - a cold load on a slow link (DevTools' slow 4G: 400 ms, 50,000 B/s): when the page first
//     paints (the name and the loading bar), when pomelo.wasm has arrived, the first frame and
//     the first whole frame (the loading sign down), medians;
//   - the page's memory (JS heap and wasm memory) after 1 minute and after N minutes of play by
//     a bot that taps the buttons and holds keys, as a player would.
//
//     node bench/web/measure.mjs [--rounds N] [--seconds S] [--minutes M]
//
// S (default 5) must be shorter than a game: with seed 5 and the bot's sway, one lasts 9.9 s.
//
// Needs the web preset built (build/web/site) and tests/web's packages installed.

import { gzipSync } from 'node:zlib';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  launchChromium, openGame, phone, pressButton, siteDir, sleep, startServer, stats,
} from '../../tests/web/support.mjs';

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
}
const rounds = option('rounds', 3);
const seconds = option('seconds', 5);
const minutes = option('minutes', 10);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const round1 = (v) => Math.round(v * 10) / 10;

function bundleSize() {
  const sizes = ['pomelo.js', 'pomelo.wasm'].map((file) => {
    const bytes = readFileSync(join(siteDir, file));
    return { file, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  });
  const total = sizes.reduce((sum, s) => sum + s.gzip, 0);
  return { sizes, total };
}

async function startGame(page) {
  await pressButton(page, 'secondClick');
  await pressButton(page, 'easyClick');
  await pressButton(page, 'tapStart');
  await page.waitForFunction(() => window.pomeloButtonCentre('tapStart') === null);
}

// Ticks, updates and frames a second over `seconds` of one game, with the CPU slowed `rate`×.
async function pace(browser, server, rate) {
  const { context, page } = await openGame(browser, server, '?seed=5', { device: phone });
  try {
    await page.cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await startGame(page);
    // The cloud sways, so that frames are drawn too.
    const sway = setInterval(() => {
      page.keyboard.press('ArrowRight', { delay: 200 }).catch(() => {});
    }, 500);
    const a = await stats(page);
    await sleep(seconds * 1000);
    const b = await stats(page);
    clearInterval(sway);
    // A game that ended inside the window would count its missing ticks as slowness.
    if (await page.evaluate(() => window.pomeloButtonCentre('easyClick') !== null)) {
      throw new Error(`the game ended within ${seconds} s: measure a shorter span`);
    }
    // Firings happen at steps; the game's clock says where the last step left it, so counts
    // over the game's clock are exact, and the game's clock over the page's tells what a stall
    // dropped.
    const game = b.gameSeconds - a.gameSeconds;
    const real = b.pageSeconds - a.pageSeconds;
    const updates = b.tiltReads - a.tiltReads;
    return {
      ticks: (b.timerFirings - a.timerFirings - updates) / game,
      updates: updates / game,
      kept: game / real,
      frames: (b.frames - a.frames) / real,
    };
  } finally {
    await context.close();
  }
}

async function firstFrame(browser, server, warm) {
  const context = await browser.newContext(phone);
  try {
    const page = await context.newPage();
    if (warm) {
      await page.goto(server.url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.goto('about:blank');
    }
    await page.goto(server.url);
    await page.waitForFunction(() => window.pomeloStats?.().firstFrameAt != null);
    return page.evaluate(() => window.pomeloStats().firstFrameAt);
  } finally {
    await context.close();
  }
}

async function slowLinkLoad(browser, server) {
  const context = await browser.newContext({ ...phone, serviceWorkers: 'block' });
  try {
    await context.addInitScript(() => {
      new MutationObserver(() => {
        if (document.getElementById('loading')?.hidden) window.signDownAt ??= performance.now();
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ['hidden'] });
    });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
      { offline: false, latency: 400, downloadThroughput: 50_000, uploadThroughput: 50_000 });
    await page.goto(server.url, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.signDownAt !== undefined, null, { timeout: 60_000 });
    return page.evaluate(() => ({
      paint: performance.getEntriesByName('first-contentful-paint')[0].startTime,
      wasm: performance.getEntriesByType('resource').find((e) => e.name.endsWith('/pomelo.wasm'))
        .responseEnd,
      frame: window.pomeloStats().firstFrameAt,
      signDown: window.signDownAt,
    }));
  } finally {
    await context.close();
  }
}

async function memory(page) {
  const { usedSize } = await page.cdp.send('Runtime.getHeapUsage');
  const s = await stats(page);
  return { jsHeap: usedSize, wasm: s.memoryBytes };
}

// A bot that plays for `minutesToPlay`, sampling memory after the first minute and at the end.
async function soak(browser, server, minutesToPlay) {
  const { context, page } = await openGame(browser, server, '', { device: phone });
  try {
    await page.cdp.send('HeapProfiler.enable');
    const started = Date.now();
    const samples = {};
    let direction = 'ArrowLeft';
    let games = 0;
    while (Date.now() - started < minutesToPlay * 60_000) {
      for (const action of ['secondClick', 'easyClick', 'tapStart']) {
        const shown = await page.evaluate((a) => window.pomeloButtonCentre(a), action);
        if (shown) {
          await pressButton(page, action);
          if (action === 'tapStart') ++games;
        }
      }
      direction = direction === 'ArrowLeft' ? 'ArrowRight' : 'ArrowLeft';
      await page.keyboard.down(direction);
      await sleep(700);
      await page.keyboard.up(direction);
      const minute = Math.floor((Date.now() - started) / 60_000);
      if (minute >= 1 && !samples.oneMinute) {
        await page.cdp.send('HeapProfiler.collectGarbage');
        samples.oneMinute = await memory(page);
      }
    }
    await page.cdp.send('HeapProfiler.collectGarbage');
    samples.end = await memory(page);
    samples.games = games;
    samples.stats = await stats(page);
    return samples;
  } finally {
    await context.close();
  }
}

const server = await startServer();
const browser = await launchChromium();
try {
  const bundle = bundleSize();
  for (const s of bundle.sizes) console.log(`${s.file}: ${s.raw} bytes, gzip -9 ${s.gzip} bytes`);
  console.log(`download: ${bundle.total} bytes gzipped (${round1(bundle.total / 1024)} KiB)`);

  const normal = [];
  const throttled = [];
  for (let i = 0; i < rounds; ++i) {
    normal.push(await pace(browser, server, 1));
    throttled.push(await pace(browser, server, 4));
  }
  for (const [name, runs] of [['display rate (60 Hz)', normal], ['CPU throttled 4x', throttled]]) {
    console.log(`${name}: ticks/s ${round1(median(runs.map((r) => r.ticks)))}, ` +
      `updates/s ${round1(median(runs.map((r) => r.updates)))} of the game's clock, which kept ` +
      `${round1(100 * median(runs.map((r) => r.kept)))}% of the page's time, ` +
      `frames/s ${round1(median(runs.map((r) => r.frames)))} ` +
      `(medians of ${rounds} rounds of ${seconds} s; ticks ${runs.map((r) => round1(r.ticks)).join(' ')})`);
  }

  const cold = [];
  const warm = [];
  for (let i = 0; i < 2 * rounds + 1; ++i) {
    cold.push(await firstFrame(browser, server, false));
    warm.push(await firstFrame(browser, server, true));
  }
  console.log(`load to first frame: cold ${round1(median(cold))} ms, ` +
    `from the service worker's cache ${round1(median(warm))} ms (medians of ${cold.length})`);

  const slow = [];
  for (let i = 0; i < 2 * rounds + 1; ++i) slow.push(await slowLinkLoad(browser, server));
  const at = (key) => Math.round(median(slow.map((r) => r[key])));
  console.log(`slow 4G, cold: first paint ${at('paint')} ms, pomelo.wasm in ${at('wasm')} ms, ` +
    `first frame ${at('frame')} ms, loading sign down ${at('signDown')} ms (medians of ${slow.length})`);

  if (minutes > 0) {
    const soaked = await soak(browser, server, minutes);
    const kib = (b) => round1(b / 1024);
    console.log(`memory after 1 min: JS heap ${kib(soaked.oneMinute.jsHeap)} KiB, wasm ` +
      `${kib(soaked.oneMinute.wasm)} KiB; after ${minutes} min: JS heap ${kib(soaked.end.jsHeap)} ` +
      `KiB, wasm ${kib(soaked.end.wasm)} KiB (${soaked.games} games, ${soaked.stats.frames} frames)`);
  }
} finally {
  await browser.close();
  await server.close();
}
