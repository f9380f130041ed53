// The page around the game on a phone: the picture inside the screen's safe area with the
// scene's colours around it, the loading sign on a slow link, the title's first frame whole,
// and what it says when the game cannot be fetched. POMELO_SCREENSHOTS=DIR keeps the screenshots looked at here in DIR.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import {
  decodePng, openGame, phone, pressButton, sleep, useServerAndBrowser,
} from './support.mjs';

let server;
let browser;
useServerAndBrowser((s, b) => {
  [server, browser] = [s, b];
});

// The assets' colours at the picture's edges: the paper and the sky at the top, the banner
// strip at the bottom, and the paper where a screen has no banner.
const paper = [255, 248, 231];
const sky = [169, 219, 255];
const ink = [43, 45, 66];

async function keepScreenshot(name, png) {
  const dir = process.env.POMELO_SCREENSHOTS;
  if (!dir) return;
  await mkdir(dir, { recursive: true });
  await writeFile(join(dir, `${name}.png`), png);
}

function pixel(image, x, y) {
  const i = (y * image.width + x) * 4;
  return [image.data[i], image.data[i + 1], image.data[i + 2]];
}

function near(a, b, tolerance = 4) {
  return a.every((value, i) => Math.abs(value - b[i]) <= tolerance);
}

// The commonest colour on one row of device pixels between two columns.
function commonest(image, y, from, to) {
  const counts = new Map();
  for (let x = from; x < to; ++x) {
    const key = pixel(image, x, y).join(',');
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  return [...counts].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number);
}

// What is wrong with a screenshot of a screen whose edges are `top` and `bottom`, or null: each
// band's pixels must be that edge's colour, and the canvas's own edge rows must show it too.
function bandFaults(image, box, ratio, { top, bottom }) {
  const picture = {
    top: Math.round(box.y * ratio),
    bottom: Math.round((box.y + box.height) * ratio),
    left: Math.round(box.x * ratio),
    right: Math.round((box.x + box.width) * ratio),
  };
  const bands = [
    ['above', 0, picture.top - 1, top],
    ['below', picture.bottom + 1, image.height, bottom],
  ];
  for (const [name, from, to, colour] of bands) {
    for (let y = from; y < to; y += 3) {
      for (let x = 0; x < image.width; x += 5) {
        const seen = pixel(image, x, y);
        if (!near(seen, colour)) {
          return `${name} the picture, (${x}, ${y}) is ${seen}, not ${colour}`;
        }
      }
    }
  }
  const edges = [
    ['top', picture.top + 1, top],
    ['bottom', picture.bottom - 2, bottom],
  ];
  for (const [name, y, colour] of edges) {
    const seen = commonest(image, y, picture.left, picture.right);
    if (!near(seen, colour)) return `the picture's ${name} edge is ${seen}, not ${colour}`;
  }
  return null;
}

const devices = [
  { name: '390x844', viewport: { width: 390, height: 844 }, safeArea: { top: 47, bottom: 34 } },
  { name: '360x800', viewport: { width: 360, height: 800 }, safeArea: { top: 24, bottom: 16 } },
];
// A walk through the screens, each with its edges' colours.
const walk = [
  { screen: 'title', press: null, top: paper, bottom: ink },
  { screen: 'settings', press: 'settingClick', top: paper, bottom: paper },
  { screen: 'title-again', press: 'settingClick', top: paper, bottom: ink },
  { screen: 'levels', press: 'secondClick', top: paper, bottom: ink },
  { screen: 'game', press: 'easyClick', top: sky, bottom: ink },
];

for (const device of devices) {
  test(`at ${device.name} the picture keeps inside the safe area, the scene fills the rest`, async () => {
    const { context, page } = await openGame(browser, server, '?seed=5', {
      device: { ...phone, viewport: device.viewport },
      safeArea: device.safeArea,
    });
    try {
      const { width, height } = device.viewport;
      const { top, bottom } = device.safeArea;
      const box = await page.locator('#screen').boundingBox();
      // The 2:3 picture as wide as the safe area allows, down on its bottom edge.
      const expectedWidth = Math.min(width, ((height - top - bottom) * 2) / 3);
      assert.ok(Math.abs(box.width - expectedWidth) < 0.5, `width ${box.width}`);
      assert.ok(Math.abs(box.height - box.width * 1.5) < 0.5, `height ${box.height}`);
      const pictureBottom = box.y + box.height;
      assert.ok(Math.abs(pictureBottom - (height - bottom)) < 0.5, `bottom ${pictureBottom}`);
      assert.ok(box.y >= top && box.x >= 0 && box.x + box.width <= width, JSON.stringify(box));
      // Its pixels are the device's.
      const pixels = await page.evaluate(() => [document.getElementById('screen').width,
        document.getElementById('screen').height]);
      assert.deepEqual(pixels, [Math.round(box.width * 3), Math.round(box.height * 3)]);

      for (const step of walk) {
        // Each press is a tap where the player sees the button: the touch points are the picture's.
        if (step.press) await pressButton(page, step.press);
        let fault = 'no screenshot taken';
        let png;
        for (const deadline = Date.now() + 5000; fault && Date.now() < deadline;) {
          await sleep(100);
          png = await page.screenshot();
          fault = bandFaults(decodePng(png), box, 3, step);
        }
        await keepScreenshot(`${device.name}-${step.screen}`, png);
        assert.equal(fault, null, `${step.screen}: ${fault}`);
      }
    } finally {
      await context.close();
    }
  });
}

// Slow 4G, as Chromium's developer tools emulate it.
const slowLink = {
  offline: false, latency: 400, downloadThroughput: 50_000, uploadThroughput: 50_000,
};

test('on a slow link the name and the download\'s progress show before the game', async () => {
  const context = await browser.newContext({ ...phone, serviceWorkers: 'block' });
  const page = await context.newPage();
  try {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', slowLink);
    await page.goto(server.url, { waitUntil: 'commit' });
    await page.locator('#loading-name').waitFor({ state: 'visible' });
    assert.equal(await page.locator('#loading-name').textContent(), 'Pomelo');

    // The first paint: the title's paper and banner around the name, not a black box.
    const png = await page.screenshot();
    await keepScreenshot('loading-390x844', png);
    const image = decodePng(png);
    const box = await page.locator('#screen').boundingBox();
    const at = (x, y) => pixel(image, Math.round((box.x + (x * box.width) / 320) * 3),
      Math.round((box.y + (y * box.height) / 480) * 3));
    assert.ok(near(at(20, 120), paper), `the paper is ${at(20, 120)}`);
    assert.ok(near(at(20, 470), ink), `the banner is ${at(20, 470)}`);

    const values = [];
    for (const deadline = Date.now() + 30_000; ;) {
      const state = await page.evaluate(() => ({
        value: document.getElementById('loading-progress').getAttribute('aria-valuenow'),
        frames: window.pomeloStats?.().frames ?? 0,
      }));
      if (state.value !== null) values.push(Number(state.value));
      if (state.frames > 0) break;
      assert.ok(Date.now() < deadline, 'the game never drew');
      await sleep(50);
    }
    await page.locator('#loading').waitFor({ state: 'hidden' });
    const between = values.filter((v) => v > 0 && v < 100);
    assert.ok(between.length >= 3, `the bar showed ${values}`);
    assert.deepEqual(values, [...values].sort((a, b) => a - b), 'the bar only moves on');

    const times = await page.evaluate(() => ({
      paint: performance.getEntriesByName('first-contentful-paint')[0].startTime,
      wasm: performance.getEntriesByType('resource').find((e) => e.name.endsWith('/pomelo.wasm'))
        .responseEnd,
    }));
    // The wasm takes seconds on this link; the name was up long before it arrived.
    assert.ok(times.paint + 1000 < times.wasm, JSON.stringify(times));
  } finally {
    await context.close();
  }
});

test('the title\'s first frame is its whole picture: its images come with the game', async () => {
  for (const link of [null, slowLink]) {
    const context = await browser.newContext({ ...phone, serviceWorkers: 'block' });
    try {
      await context.addInitScript(() => {
        new MutationObserver(() => {
          if (document.getElementById('loading')?.hidden) {
            window.framesAtSignDown ??= window.pomeloStats().frames;
          }
        }).observe(document, { subtree: true, attributes: true, attributeFilter: ['hidden'] });
      });
      const page = await context.newPage();
      if (link) {
        const cdp = await context.newCDPSession(page);
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', link);
      }
      await page.goto(server.url, { waitUntil: 'commit' });
      await page.waitForFunction(() => window.framesAtSignDown !== undefined, null,
        { timeout: 60_000 });
      assert.equal(await page.evaluate(() => window.framesAtSignDown), 1,
        link ? 'on a slow link' : 'on 127.0.0.1');
    } finally {
      await context.close();
    }
  }
});

const failures = [
  ['pomelo.wasm is not there', 'pomelo.wasm', { status: 404, body: 'not found' },
    /^Pomelo could not start: pomelo\.wasm could not be downloaded \(404 Not Found\)\.$/],
  ['pomelo.wasm is not WebAssembly', 'pomelo.wasm',
    { status: 200, contentType: 'application/wasm', body: 'not a module' },
    /^Pomelo could not start: pomelo\.wasm could not be compiled \(.+\)\.$/],
  ['pomelo.js is not there', 'pomelo.js', { status: 404, body: 'not found' },
    /^Pomelo could not start: pomelo\.js could not be downloaded\.$/],
  ['pomelo.js does not run', 'pomelo.js',
    { status: 200, contentType: 'text/javascript', body: 'var (' },
    /^Pomelo could not start: pomelo\.js could not be run \(.+\)\.$/],
  // A query with a hook loads the build with them, and its files are named.
  ['pomelo-hooks.wasm is not there', 'pomelo-hooks.wasm', { status: 404, body: 'not found' },
    /^Pomelo could not start: pomelo-hooks\.wasm could not be downloaded \(404 Not Found\)\.$/,
    '?seed=5'],
  ['pomelo-hooks.js does not run', 'pomelo-hooks.js',
    { status: 200, contentType: 'text/javascript', body: 'var (' },
    /^Pomelo could not start: pomelo-hooks\.js could not be run \(.+\)\.$/, '?log'],
];

for (const [why, file, response, message, query = ''] of failures) {
  test(`where ${why}, the loading sign says so and offers to reload`, async () => {
    const context = await browser.newContext({ ...phone, serviceWorkers: 'block' });
    const page = await context.newPage();
    const errors = [];
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    try {
      await context.route(`**/${file}`, (route) => route.fulfill(response));
      await page.goto(server.url + query);
      const failure = page.locator('#loading-failure');
      await failure.waitFor({ state: 'visible', timeout: 10_000 });
      const text = await failure.locator('div').textContent();
      assert.match(text, message);
      assert.ok(errors.includes(text), `console: ${errors}`);
      assert.equal(await page.locator('#loading-progress').isVisible(), false);
      assert.equal(await page.locator('#loading-name').isVisible(), true);
      assert.equal(await failure.getByRole('button', { name: 'Reload' }).isVisible(), true);
      assert.equal(await page.evaluate(() => typeof window.pomeloStats), 'undefined');
    } finally {
      await context.close();
    }
  });
}
