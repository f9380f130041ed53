// The browser game's figures, in Debian's headless Chromium on 127.0.0.1:
//
//   - the download: pomelo.js + pomelo.wasm (the game as a player has it), gzip -9, and beside
//     it the build with the query's test and demo hooks, pomelo-hooks.js + pomelo-hooks.wasm;
//   - the pace of a game: ticks and accelerometer updates a second at the display's own rate
//     (60 Hz here) and with the CPU throttled 4× (CDP), rounds interleaved, medians;
//   - a first visit, rounds interleaved with their floor, medians: navigation start to the
//     first frame and to the title's whole picture (its images drawn: the loading sign goes
//     down), against a canvas page with the same clock (served the same way, it draws one frame
//     on a canvas from its first requestAnimationFrame); and every request that crossed the
//     network, the page's and its service worker's, until the worker is in charge and the
//     network is quiet, with each file's gzip -9 size, against every file asked for once;
//   - load to first frame: navigation start to the first picture on the canvas, cold and with
//     the service worker's cache, against the canvas page cold, rounds interleaved, medians;
//   - a cold load on a slow link (DevTools' slow 4G: 400 ms, 50,000 B/s): when the page first
//     paints (the name and the loading bar), when pomelo.wasm has arrived, the first frame and
//     the first whole frame (the loading sign down), against the canvas page on the same link,
//     rounds interleaved, medians;
//   - the page's memory (JS heap and wasm memory) after 1 minute and after N minutes of play by
//     a bot that taps the buttons and holds keys, as a player would.
//
//     node bench/web/measure.mjs [--rounds N] [--seconds S] [--minutes M] [--only NAME]
//
// S (default 5) must be shorter than a game: with seed 5 and the bot's sway, one lasts 9.9 s.
//
// Needs the web preset built (build/web/site) and tests/web's packages installed.

import { gzipSync } from 'node:zlib';
import { existsSync, readFileSync, statSync } from 'node:fs';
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
// --only NAME: one group of rows (download, pace, first-visit, load, slow-link, memory).
const onlyAt = process.argv.indexOf('--only');
const wanted = (name) => onlyAt < 0 || process.argv[onlyAt + 1] === name;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const round1 = (v) => Math.round(v * 10) / 10;

function bundleSize(build) {
  const sizes = [`${build}.js`, `${build}.wasm`].map((file) => {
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

// The floor of a first picture: a page served as the game's is, that draws one frame on a
// canvas of the game's size from the same clock, requestAnimationFrame, and nothing else.
const canvasPage = `<!doctype html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>canvas</title>
<style>html, body { margin: 0; height: 100%; } canvas { display: block; width: 100%; height: 100%; }</style>
</head><body><canvas width="320" height="480"></canvas><script>
requestAnimationFrame(function() {
  var canvas = document.querySelector('canvas');
  var box = canvas.getBoundingClientRect();
  canvas.width = Math.round(box.width * devicePixelRatio);
  canvas.height = Math.round(box.height * devicePixelRatio);
  var context = canvas.getContext('2d', {alpha: false});
  context.fillStyle = '#fff8e7';
  context.fillRect(0, 0, canvas.width, canvas.height);
  window.firstPictureAt = performance.now();
});
</script></body></html>
`;
const canvasPagePath = '/canvas-floor.html';
function serveCanvasPage(request, response) {
  response.writeHead(200, {
    'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-cache',
    'Content-Length': Buffer.byteLength(canvasPage),
  });
  response.end(canvasPage);
}

// On `link` (DevTools' network conditions) where one is given.
async function canvasFloor(browser, server, link = null) {
  const context = await browser.newContext(phone);
  try {
    const page = await context.newPage();
    if (link) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', link);
    }
    await page.goto(server.url + canvasPagePath.slice(1));
    await page.waitForFunction(() => window.firstPictureAt !== undefined);
    return await page.evaluate(() => window.firstPictureAt);
  } finally {
    await context.close();
  }
}

// What a path of the site weighs gzipped (-9), as a host that compresses would send it.
const gzipSizes = new Map();
function gzipSizeOf(path) {
  if (!gzipSizes.has(path)) {
    const file = join(siteDir, path === '/' ? 'index.html' : path.slice(1));
    const found = existsSync(file) && statSync(file).isFile();
    gzipSizes.set(path, found ? gzipSync(readFileSync(file), { level: 9 }).length : 0);
  }
  return gzipSizes.get(path);
}

// A first visit in a fresh browser profile: when the first frame and the title's whole
// picture came, and every request that reached the server until the service worker is in
// charge and nothing more has been asked for a second.
async function firstVisit(browser, server) {
  const context = await browser.newContext(phone);
  try {
    await context.addInitScript(() => {
      new MutationObserver(() => {
        if (document.getElementById('loading')?.hidden) window.signDownAt ??= performance.now();
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ['hidden'] });
    });
    const page = await context.newPage();
    const from = server.requests.length;
    await page.goto(server.url);
    await page.waitForFunction(() => window.signDownAt !== undefined);
    const times = await page.evaluate(() => ({
      frame: window.pomeloStats().firstFrameAt, whole: window.signDownAt,
    }));
    await page.evaluate(() => Promise.race([navigator.serviceWorker.ready, new Promise((_, fail) => {
      setTimeout(() => fail(new Error('the service worker did not take charge in 30 s')), 30_000);
    })]));
    for (let seen = -1; seen !== server.requests.length;) {
      seen = server.requests.length;
      await sleep(1000);
    }
    const paths = server.requests.slice(from);
    const distinct = new Set(paths);
    return {
      ...times,
      requests: paths.length,
      bytes: paths.reduce((sum, path) => sum + gzipSizeOf(path), 0),
      files: distinct.size,
      filesBytes: [...distinct].reduce((sum, path) => sum + gzipSizeOf(path), 0),
      twice: [...distinct].filter((path) => paths.indexOf(path) !== paths.lastIndexOf(path)),
    };
  } finally {
    await context.close();
  }
}

const slow4G = { offline: false, latency: 400, downloadThroughput: 50_000, uploadThroughput: 50_000 };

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
    await cdp.send('Network.emulateNetworkConditions', slow4G);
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

const server = await startServer({ routes: { [canvasPagePath]: serveCanvasPage } });
const browser = await launchChromium();
try {
  if (wanted('download')) {
    for (const [build, what] of [['pomelo', 'download'], ['pomelo-hooks', 'with the hooks']]) {
      const bundle = bundleSize(build);
      for (const s of bundle.sizes) console.log(`${s.file}: ${s.raw} bytes, gzip -9 ${s.gzip} bytes`);
      console.log(`${what}: ${bundle.total} bytes gzipped (${round1(bundle.total / 1024)} KiB)`);
    }
  }

  const normal = [];
  const throttled = [];
  for (let i = 0; i < (wanted('pace') ? rounds : 0); ++i) {
    normal.push(await pace(browser, server, 1));
    throttled.push(await pace(browser, server, 4));
  }
  for (const [name, runs] of wanted('pace') ? [['display rate (60 Hz)', normal], ['CPU throttled 4x', throttled]] : []) {
    console.log(`${name}: ticks/s ${round1(median(runs.map((r) => r.ticks)))}, ` +
      `updates/s ${round1(median(runs.map((r) => r.updates)))} of the game's clock, which kept ` +
      `${round1(100 * median(runs.map((r) => r.kept)))}% of the page's time, ` +
      `frames/s ${round1(median(runs.map((r) => r.frames)))} ` +
      `(medians of ${rounds} rounds of ${seconds} s; ticks ${runs.map((r) => round1(r.ticks)).join(' ')})`);
  }

  const floors = [];
  const visits = [];
  for (let i = 0; i < (wanted('first-visit') ? 2 * rounds + 1 : 0); ++i) {
    floors.push(await canvasFloor(browser, server));
    visits.push(await firstVisit(browser, server));
  }
  if (wanted('first-visit')) {
  const floor = median(floors);
  const against = (ms) => `${round1(ms)} ms (${round1(ms / floor)}x the floor)`;
  const visit = (key) => median(visits.map((v) => v[key]));
  const kb = (bytes) => round1(bytes / 1000);
  console.log(`first visit, medians of ${visits.length} rounds interleaved with the floor:`);
  console.log(`  floor, a canvas page with the same clock: navigation to its first picture ${round1(floor)} ms`);
  console.log(`  navigation to the first frame: ${against(visit('frame'))}`);
  console.log(`  navigation to the title's whole picture: ${against(visit('whole'))}`);
  console.log(`  requests, the page's and its worker's: ${visit('requests')}, ${kb(visit('bytes'))} KB ` +
    `gzipped; floor, each of its ${visit('files')} distinct files once: ${kb(visit('filesBytes'))} KB` +
    `; asked for more than once: ${visits[0].twice.join(' ') || 'none'}`);
  }

  const cold = [];
  const warm = [];
  const loadFloors = [];
  for (let i = 0; i < (wanted('load') ? 2 * rounds + 1 : 0); ++i) {
    loadFloors.push(await canvasFloor(browser, server));
    cold.push(await firstFrame(browser, server, false));
    warm.push(await firstFrame(browser, server, true));
  }
  const times = (ms, floor) => `${round1(ms)} ms (${round1(ms / floor)}x)`;
  if (wanted('load')) {
    const floor = median(loadFloors);
    console.log(`load to first frame: cold ${times(median(cold), floor)}, from the service ` +
      `worker's cache ${times(median(warm), floor)}; the floor, a canvas page with the same ` +
      `clock, cold: ${round1(floor)} ms (medians of ${cold.length}, interleaved)`);
  }

  const slow = [];
  const slowFloors = [];
  for (let i = 0; i < (wanted('slow-link') ? 2 * rounds + 1 : 0); ++i) {
    slowFloors.push(await canvasFloor(browser, server, slow4G));
    slow.push(await slowLinkLoad(browser, server));
  }
  const at = (key) => median(slow.map((r) => r[key]));
  if (wanted('slow-link')) {
    const floor = median(slowFloors);
    console.log(`slow 4G, cold: first paint ${times(at('paint'), floor)}, pomelo.wasm in ` +
      `${times(at('wasm'), floor)}, first frame ${times(at('frame'), floor)}, loading sign down ` +
      `${times(at('signDown'), floor)}; the floor, a canvas page with the same clock on the ` +
      `same link: ${round1(floor)} ms (medians of ${slow.length}, interleaved)`);
  }

  if (minutes > 0 && wanted('memory')) {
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
