// A new build of the site over an old one: an open page keeps the build it opened with, a
// reload brings the new one, whatever the host tells the browser's HTTP cache; and the headers
// that tools/serve.sh sends.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFile } from 'node:child_process';
import { cp, mkdtemp, readdir, readFile, rm, stat, utimes, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { launchChromium, pressButton, siteDir, sleep, startServer } from './support.mjs';

const sourceDir = fileURLToPath(new URL('../..', import.meta.url));
const cmake = process.env.POMELO_CMAKE ?? 'cmake';
const rsvgConvert = process.env.POMELO_RSVG_CONVERT ?? 'rsvg-convert';
const python = process.env.POMELO_PYTHON ?? 'python3';

// The new build's sky: one colour that the old sky never shows.
const magentaSky = '<svg xmlns="http://www.w3.org/2000/svg" width="320" height="480" ' +
  'viewBox="0 0 320 480"><rect width="320" height="480" fill="#ff00ff"/></svg>\n';
const isMagenta = ([r, g, b]) => r > 230 && g < 40 && b > 230;
const isGreen = ([r, g, b]) => r < 40 && g > 230 && b < 40;
// The game screen's colour under its sky, while the sky is not yet drawn.
const isPaper = ([r, g, b]) => r > 245 && g > 238 && g < 255 && b > 220 && b < 240;
const daysAgo = (days) => new Date(Date.now() - days * 24 * 3600 * 1000);

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

// A copy of the built site in a scratch folder, to serve and to build again over.
async function scratchSite() {
  const scratch = await mkdtemp(join(tmpdir(), 'pomelo-site-'));
  const dir = join(scratch, 'site');
  await cp(siteDir, dir, { recursive: true });
  return {
    dir,
    async build() {
      const worker = await readFile(join(dir, 'sw.js'), 'utf8');
      return worker.match(/'(pomelo-[0-9a-f]{16})'/)[1];
    },
    // Lays the site out again as the web preset does, over the served folder, with the new sky.
    async rebuildWithSky(svg) {
      const assets = join(scratch, 'assets');
      await rm(assets, { recursive: true, force: true });
      await cp(join(sourceDir, 'assets'), assets, { recursive: true });
      await writeFile(join(assets, 'sky.svg'), svg);
      await promisify(execFile)(cmake, [
        `-DSOURCE_DIR=${join(sourceDir, 'platform/web/site')}`, `-DASSET_DIR=${assets}`,
        `-DSITE_DIR=${dir}`, `-DRSVG_CONVERT=${rsvgConvert}`,
        '-P', join(sourceDir, 'platform/web/MakeSite.cmake'),
      ]);
    },
    // Gives every file of the site the same old time, as files copied from a source tree keep.
    async age(time) {
      for (const entry of await readdir(dir, { recursive: true })) {
        const path = join(dir, entry);
        if ((await stat(path)).isFile()) await utimes(path, time, time);
      }
    },
    remove: () => rm(scratch, { recursive: true, force: true }),
  };
}

// tools/serve.sh's own server on a free port.
async function startToolsServer(dir) {
  const child = spawn(python, [join(sourceDir, 'tools/serve_site.py'), '--port', '0', dir],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  const url = await new Promise((found, failed) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (match) found(match[0]);
    });
    child.on('exit', (status) => failed(new Error(`serve_site.py ended (${status}): ${out}`)));
  });
  return {
    url,
    async close() {
      const ended = new Promise((done) => child.on('exit', done));
      child.kill();
      await ended;
    },
  };
}

async function waitUntil(condition, what, timeoutMs = 30_000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error(`${what}: not within ${timeoutMs} ms`);
    await sleep(100);
  }
}

async function loaded(page) {
  await page.waitForFunction(() => window.pomeloStats?.().frames > 0);
}

// The colour of one point of the canvas, in the game's 320 × 480 points.
async function colourAt(page, x, y) {
  return page.evaluate(([px, py]) => {
    const canvas = document.getElementById('screen');
    const scale = canvas.width / 320;
    const pixel = canvas.getContext('2d').getImageData(Math.floor(px * scale), Math.floor(py * scale), 1, 1);
    return Array.from(pixel.data.slice(0, 3));
  }, [x, y]);
}

// Opens an easy game's screen, whose sky the page loads only now, and waits until it is drawn.
async function skyOfTheGameScreen(page) {
  await pressButton(page, 'secondClick');
  await pressButton(page, 'easyClick');
  await page.waitForFunction(() => window.pomeloButtonCentre('tapStart') !== null);
  let sky;
  await waitUntil(async () => !isPaper((sky = await colourAt(page, 160, 150))), 'the sky drawn');
  return sky;
}

// Whether the worker in charge is the one of `build`, with nothing installing or waiting.
function inCharge(page, build) {
  return page.evaluate(async (name) => {
    const registration = await navigator.serviceWorker.getRegistration();
    return (await caches.keys()).includes(name) && registration.active?.state === 'activated' &&
      !registration.installing && !registration.waiting;
  }, build);
}

// Serves a scratch copy of the site with `start` (the test server by default), its files first
// given the time `filesAged` if any, opens it once so that its worker is installed, and runs
// `steps` with the site and the page; then cleans up.
async function onAServedSite({ start = (dir) => startServer({ root: dir }), filesAged } = {}, steps) {
  const site = await scratchSite();
  if (filesAged) await site.age(filesAged);
  const server = await start(site.dir);
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(server.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await steps(site, page);
  } finally {
    await context.close();
    await server.close();
    await site.remove();
  }
}

test('an open page keeps its build when a new one takes over; a reload brings the new one', async () => {
  await onAServedSite({}, async (site, page) => {
    await page.reload();
    await loaded(page);
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
    const oldBuild = await site.build();

    await site.rebuildWithSky(magentaSky);
    const newBuild = await site.build();
    assert.notEqual(newBuild, oldBuild);
    // The browser looks for a new worker from time to time; here it looks at once.
    await page.evaluate(() => {
      window.takenOver = false;
      navigator.serviceWorker.addEventListener('controllerchange', () => { window.takenOver = true; });
      return navigator.serviceWorker.getRegistration().then((registration) => registration.update());
    });
    await page.waitForFunction(() => window.takenOver, null, { timeout: 30_000 });
    await waitUntil(() => inCharge(page, newBuild), 'the new build in charge');

    const oldSky = await skyOfTheGameScreen(page);
    assert.ok(!isMagenta(oldSky), `the open page drew the new build's sky: ${oldSky}`);

    await page.reload();
    await loaded(page);
    await skyOfTheGameScreen(page);
    await waitUntil(async () => isMagenta(await colourAt(page, 160, 150)), 'the new sky after a reload');

    // Once no page of the old build is open, its cache goes (checked when a page opens).
    await page.reload();
    await loaded(page);
    await waitUntil(async () => !(await page.evaluate(() => caches.keys())).includes(oldBuild),
      'the old build\'s cache deleted');
    assert.ok((await page.evaluate(() => caches.keys())).includes(newBuild));
  });
});

test('a build whose files are not all its own is kept out; the page goes on with the one it has', async () => {
  await onAServedSite({}, async (site, page) => {
    const oldBuild = await site.build();
    await site.rebuildWithSky(magentaSky);
    const newBuild = await site.build();
    // The site changes again while the new worker fetches it: the sky of yet another build.
    await writeFile(join(site.dir, 'assets/sky.svg'), magentaSky.replace('#ff00ff', '#00ff00'));
    await page.evaluate(() => {
      window.newWorker = null;
      return navigator.serviceWorker.getRegistration().then((registration) => {
        registration.addEventListener('updatefound', () => {
          const worker = registration.installing;
          worker.addEventListener('statechange', () => { window.newWorker = worker.state; });
        });
        return registration.update();
      });
    });
    await page.waitForFunction(() => ['redundant', 'activated'].includes(window.newWorker), null,
      { timeout: 30_000 });
    assert.equal(await page.evaluate(() => window.newWorker), 'redundant');
    const kept = await page.evaluate(() => caches.keys());
    assert.ok(kept.includes(oldBuild) && !kept.includes(newBuild), kept.join(' '));

    await page.reload();
    await loaded(page);
    const sky = await skyOfTheGameScreen(page);
    assert.ok(!isMagenta(sky) && !isGreen(sky), `a sky of another build: ${sky}`);
  });
});

const hosts = [
  ['a host that sends only the files\' times', (dir) => startServer({ root: dir, caching: 'file-times' })],
  ['tools/serve.sh', startToolsServer],
];
for (const [host, start] of hosts) {
  test(`a site rebuilt with old file times shows on the second reload: ${host}`, async () => {
    // Files keep the times of the source tree they were copied from: old, though each build's
    // are newer than the last's. Such times leave a browser free to keep a file for days.
    await onAServedSite({ start, filesAged: daysAgo(60) }, async (site, page) => {
      await site.rebuildWithSky(magentaSky);
      await site.age(daysAgo(30));
      const newBuild = await site.build();
      // The first reload is still the old build's page; opening it, the browser finds the new
      // worker, which must take the new files from the host, not the old ones it has kept.
      await page.reload();
      await loaded(page);
      await waitUntil(() => inCharge(page, newBuild), 'the new build in charge');
      await page.reload();
      await loaded(page);
      await skyOfTheGameScreen(page);
      await waitUntil(async () => isMagenta(await colourAt(page, 160, 150)), 'the new sky');
    });
  });
}

test('tools/serve.sh has the browser check every file, and answers by content, not by time', async () => {
  const scratch = await mkdtemp(join(tmpdir(), 'pomelo-serve-'));
  const page = join(scratch, 'index.html');
  await writeFile(page, 'old build');
  await writeFile(join(scratch, 'pomelo.wasm'), '');
  await writeFile(join(scratch, 'manifest.webmanifest'), '{}');
  await utimes(page, daysAgo(30), daysAgo(30));
  const server = await startToolsServer(scratch);
  try {
    const first = await fetch(server.url);
    assert.equal(first.headers.get('cache-control'), 'no-cache');
    assert.equal(first.headers.get('last-modified'), null);
    const oldTag = first.headers.get('etag');
    assert.ok(oldTag);
    for (const [file, type] of [['pomelo.wasm', 'application/wasm'], ['manifest.webmanifest', 'application/manifest+json']]) {
      const response = await fetch(server.url + file);
      assert.equal(response.headers.get('content-type'), type);
      assert.equal(response.headers.get('cache-control'), 'no-cache');
    }

    // A rebuilt page as old as the one before it.
    await writeFile(page, 'new build');
    await utimes(page, daysAgo(30), daysAgo(30));
    const again = await fetch(server.url, {
      headers: { 'If-None-Match': oldTag, 'If-Modified-Since': new Date().toUTCString() },
    });
    assert.equal(again.status, 200);
    assert.equal(await again.text(), 'new build');
    const unchanged = await fetch(server.url, { headers: { 'If-None-Match': again.headers.get('etag') } });
    assert.equal(unchanged.status, 304);
  } finally {
    await server.close();
    await rm(scratch, { recursive: true, force: true });
  }
});
