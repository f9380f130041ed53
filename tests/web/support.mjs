// What the browser game's tests share: a static server for the built site on 127.0.0.1, that
// records every request and can be stopped; Debian's Chromium, headless, on a closed network;
// and a page of the game, with its console and, before it loads, the sensor readings to send.

import { createServer } from 'node:http';
import { after, before } from 'node:test';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const here = fileURLToPath(new URL('.', import.meta.url));
export const siteDir = resolve(process.env.POMELO_WEB_SITE ?? join(here, '../../build/web/site'));
export const scriptsDir = resolve(join(here, 'scripts'));
export const replaysDir = resolve(join(here, '../replays'));
export const chromiumPath = process.env.POMELO_CHROMIUM ?? '/usr/lib/chromium/chromium';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.pomelo': 'text/plain; charset=utf-8',
  '.replay': 'text/plain; charset=utf-8',
};

// Serves the site (or the folder `root`), tests/web/scripts/ under /scripts/ and the kept
// replays (tests/replays/) under /replays/. `requests` lists
// every path asked for; `routes` maps further paths to handlers of their own,
// (request, response) => {...}. Each file is sent with `Cache-Control: no-cache`, or with
// `caching: 'file-times'` as a plain static host sends it: no Cache-Control, the file's time as
// its Last-Modified and a 304 to a request whose If-Modified-Since is no older, which leaves a
// browser free to keep a file it has for days.
export async function startServer({ root: siteRoot = siteDir, caching = 'no-cache', routes = {} } = {}) {
  const requests = [];
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    requests.push(path);
    if (Object.hasOwn(routes, path)) {
      routes[path](request, response);
      return;
    }
    const [root, rest] = path.startsWith('/scripts/')
      ? [scriptsDir, path.slice('/scripts/'.length)]
      : path.startsWith('/replays/')
        ? [replaysDir, path.slice('/replays/'.length)]
        : [siteRoot, path === '/' ? 'index.html' : path.slice(1)];
    const file = normalize(join(root, rest));
    try {
      const info = await stat(file);
      if (!file.startsWith(root) || !info.isFile()) throw new Error('not a file');
      const headers = { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' };
      if (caching === 'file-times') {
        const modified = new Date(Math.floor(info.mtimeMs / 1000) * 1000);
        const since = Date.parse(request.headers['if-modified-since'] ?? '');
        if (since >= modified.getTime()) {
          response.writeHead(304);
          response.end();
          return;
        }
        headers['Last-Modified'] = modified.toUTCString();
      } else {
        headers['Cache-Control'] = 'no-cache';
      }
      const body = await readFile(file);
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
    }
  });
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    requests,
    async close() {
      for (const socket of sockets) socket.destroy();
      await new Promise((done) => server.close(done));
    },
  };
}

// Starts the site's server and a Chromium before a file's tests and closes both after them;
// `take` is given the two once they are up.
export function useServerAndBrowser(take) {
  let server;
  let browser;
  before(async () => {
    server = await startServer();
    browser = await launchChromium();
    take(server, browser);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });
}

export async function launchChromium() {
  return chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: [
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-default-apps',
    ],
  });
}

// A phone's screen: 320 × 480 CSS pixels would be the game's own size; a real phone is taller.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Opens the game at `query` ("?seed=5&log"). `accelerometer`, when given, is the reading in
// m/s² ({x, y, z}) that Chromium's emulated sensor reports from before the page loads;
// `safeArea`, the screen's insets in CSS pixels ({top, right, bottom, left}: a notch, a home
// bar) that the page finds from before it loads; `drawn: false`, to return once the game has
// started, without waiting for its first frame. The page object gains `logLines` (console.log lines that are JSON), `requestUrls`, `consoleMessages`
// and `errors`.
export async function openGame(browser, server, query = '', options = {}) {
  const context = await browser.newContext(options.device ?? {});
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (options.accelerometer) {
    await cdp.send('Emulation.setSensorOverrideEnabled', { enabled: true, type: 'accelerometer' });
    await setAccelerometer(cdp, options.accelerometer);
  }
  if (options.safeArea) {
    await cdp.send('Emulation.setSafeAreaInsetsOverride', {
      insets: { top: 0, right: 0, bottom: 0, left: 0, ...options.safeArea },
    });
  }
  page.logLines = [];
  page.requestUrls = [];
  page.on('request', (request) => page.requestUrls.push(request.url()));
  page.consoleMessages = [];
  page.errors = [];
  page.on('console', (message) => {
    page.consoleMessages.push({ type: message.type(), text: message.text() });
    if (message.type() === 'log' && message.text().startsWith('{')) {
      page.logLines.push(JSON.parse(message.text()));
    }
  });
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.cdp = cdp;
  await page.goto(server.url + query);
  if (options.drawn === false) {
    await page.waitForFunction(() => window.pomeloStats);
  } else {
    await page.waitForFunction(() => window.pomeloStats && window.pomeloStats().frames > 0);
  }
  return { context, page };
}

export async function setAccelerometer(cdp, { x, y, z }) {
  await cdp.send('Emulation.setSensorOverrideReadings', {
    type: 'accelerometer',
    reading: { xyz: { x, y, z } },
  });
}

export async function stats(page) {
  return page.evaluate(() => window.pomeloStats());
}

// A tap on the canvas at (x, y) in the game's 320 × 480 points.
export async function tapAt(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  const at = { x: box.x + (x * box.width) / 320, y: box.y + (y * box.height) / 480 };
  if (page.context()._options?.hasTouch) {
    await page.touchscreen.tap(at.x, at.y);
  } else {
    await page.mouse.click(at.x, at.y);
  }
}

// A finger held on the canvas at (x, y) in points for `ms`, then lifted, through the browser's
// own touch events (Chromium's input path, as a phone's finger comes).
export async function holdTouch(page, x, y, ms) {
  const box = await page.locator('#screen').boundingBox();
  const point = { x: box.x + (x * box.width) / 320, y: box.y + (y * box.height) / 480, id: 1 };
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await sleep(ms);
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

export function sleep(ms) {
  return new Promise((done) => setTimeout(done, ms));
}

// Taps the shown button wired to `action` on the top screen, where a player would see it. A
// tap near the one before, just after the screen it opened appeared, is ignored (the second
// tap of a double tap), so the tap waits as long as a person looking would.
export async function pressButton(page, action) {
  await sleep(300);
  const centre = await page.evaluate((name) => window.pomeloButtonCentre(name), action);
  if (!centre) throw new Error(`no shown button for ${action}`);
  await tapAt(page, centre.x, centre.y);
}

// Waits until the event log has a line matching `predicate`; returns it.
export async function waitForLogLine(page, predicate, timeoutMs = 10_000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const line = page.logLines.find(predicate);
    if (line) return line;
    if (Date.now() > deadline) {
      throw new Error(`no such log line in ${timeoutMs} ms; log: ${JSON.stringify(page.logLines)}`);
    }
    await sleep(50);
  }
}

// The canvas's pixels as {width, height, data} (RGBA), read back from the page.
export async function canvasPixels(page) {
  const { width, height, data } = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const image = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    return { width: image.width, height: image.height, data: Array.from(image.data) };
  });
  return { width, height, data };
}

// The canvas's colour at (x, y) in points, as [r, g, b].
export async function pixelAt(page, x, y) {
  return page.evaluate(([px, py]) => {
    const canvas = document.getElementById('screen');
    const scale = canvas.width / 320;
    const data = canvas.getContext('2d').getImageData(Math.floor(px * scale), Math.floor(py * scale), 1, 1).data;
    return [data[0], data[1], data[2]];
  }, [x, y]);
}

// The page told that it was hidden or shown, the way a browser tells it when the tab goes to
// the background: headless Chromium keeps every page visible, whatever is done to its window.
export async function setPageHidden(page, hidden) {
  await page.evaluate((isHidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => isHidden });
    Object.defineProperty(document, 'visibilityState', {
      configurable: true,
      get: () => (isHidden ? 'hidden' : 'visible'),
    });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// How many colours (to 4 bits a channel) a rectangle in points of the canvas shows.
export function distinctColours(pixels, rect) {
  const scale = pixels.width / 320;
  const colours = new Set();
  for (let y = Math.floor(rect.y * scale); y < Math.floor((rect.y + rect.height) * scale); y += 2) {
    for (let x = Math.floor(rect.x * scale); x < Math.floor((rect.x + rect.width) * scale); x += 2) {
      const i = (y * pixels.width + x) * 4;
      colours.add((pixels.data[i] >> 4) * 256 + (pixels.data[i + 1] >> 4) * 16 + (pixels.data[i + 2] >> 4));
    }
  }
  return colours.size;
}

// A PNG as {width, height, data} (RGBA), for the screenshots: 8 bits a channel, RGB or RGBA, not
// interlaced, as Chromium writes them.
export function decodePng(buffer) {
  let width = 0;
  let height = 0;
  let channels = 0;
  const compressed = [];
  for (let at = 8; at < buffer.length;) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colourType, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colourType];
      if (depth !== 8 || !channels || interlace !== 0) throw new Error('unexpected PNG format');
    } else if (type === 'IDAT') {
      compressed.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(compressed));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? rows[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rows[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  const data = new Uint8Array(width * height * 4);
  for (let i = 0, j = 0; i < width * height; ++i, j += channels) {
    data.set(rows.subarray(j, j + 3), i * 4);
    data[i * 4 + 3] = channels === 4 ? rows[j + 3] : 255;
  }
  return { width, height, data };
}
