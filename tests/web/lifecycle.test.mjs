// The browser game as a phone app: its pace, the background, the service worker's offline
// copy, the page's own origin, the wake lock, and a bad script.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  canvasPixels, distinctColours, openGame, phone, pressButton, setPageHidden, sleep, startServer, stats,
  tapAt, waitForLogLine, useServerAndBrowser,
} from './support.mjs';

let server;
let browser;
useServerAndBrowser((s, b) => {
  [server, browser] = [s, b];
});

async function startEasyGame(page) {
  await pressButton(page, 'secondClick');
  await pressButton(page, 'easyClick');
  await pressButton(page, 'tapStart');
  await waitForLogLine(page, (l) => l.event === 'start');
}

// Ticks (the game's 0.01 s timer) and accelerometer updates between two readings of the stats.
function paceBetween(a, b, seconds) {
  const updates = b.tiltReads - a.tiltReads;
  const ticks = b.timerFirings - a.timerFirings - updates;
  return { ticks: ticks / seconds, updates: updates / seconds };
}

test('a game ticks 100 times and steers 40 times a second', async () => {
  const { context, page } = await openGame(browser, server, '?seed=5&log', { device: phone });
  try {
    await startEasyGame(page);
    const a = await stats(page);
    const startedAt = Date.now();
    await sleep(5000);
    const b = await stats(page);
    const pace = paceBetween(a, b, (Date.now() - startedAt) / 1000);
    // A loose check: the exact figures are the benchmark's (bench/web/).
    assert.ok(pace.ticks > 85 && pace.ticks < 115, `ticks ${pace.ticks}`);
    assert.ok(pace.updates > 34 && pace.updates < 46, `updates ${pace.updates}`);
  } finally {
    await context.close();
  }
});

test('a hidden page stops ticking, comes back paused, and a tap plays on without a burst', async () => {
  const { context, page } = await openGame(browser, server, '?seed=5&log', { device: phone });
  try {
    await startEasyGame(page);
    await setPageHidden(page, true);
    const hidden = await stats(page);
    assert.equal(hidden.suspended, true);
    await sleep(2000);
    const stillHidden = await stats(page);
    assert.equal(stillHidden.timerFirings, hidden.timerFirings, 'nothing fired in the background');

    // Back, the game waits behind the pause sign for the player to hold the phone again.
    await setPageHidden(page, false);
    await sleep(500);
    const back = await stats(page);
    assert.equal(back.paused, true);
    assert.equal(back.timerFirings, stillHidden.timerFirings, 'nothing fired behind the sign');
    const pixels = await canvasPixels(page);
    const scale = pixels.width / 320;
    let sum = 0;
    let count = 0;
    for (let y = Math.floor(166 * scale); y < Math.floor(190 * scale); y += 2) {
      for (let x = 0; x < pixels.width; x += 4) {
        const i = (y * pixels.width + x) * 4;
        sum += (pixels.data[i] + pixels.data[i + 1] + pixels.data[i + 2]) / 3;
        count += 1;
      }
    }
    assert.ok(sum / count < 60, `the pause sign's dark band across the middle: ${sum / count}`);

    // The tap that plays on presses nothing, even on the Start button's place.
    const lines = page.logLines.length;
    await tapAt(page, 160, 240);
    await sleep(500);
    const shown = await stats(page);
    assert.equal(shown.suspended, false);
    // Half a second's worth of firings (140 a second), not the two seconds it was away.
    const fired = shown.timerFirings - back.timerFirings;
    assert.ok(fired > 0 && fired < 140 * 0.8, `${fired} firings in half a second`);
    assert.deepEqual(page.logLines.slice(lines).filter((l) => l.event !== 'respawn' && l.event !== 'catch'), []);
  } finally {
    await context.close();
  }
});

test('a menu that comes back from a hidden page shows no sign', async () => {
  const { context, page } = await openGame(browser, server, '?seed=5&log', { device: phone });
  try {
    await setPageHidden(page, true);
    await sleep(300);
    await setPageHidden(page, false);
    await sleep(300);
    const back = await stats(page);
    assert.equal(back.paused, false);
    assert.equal(back.suspended, false);
    await pressButton(page, 'secondClick');
    await waitForLogLine(page, (l) => l.event === 'present' && l.controller === 'SecondView');
  } finally {
    await context.close();
  }
});

test('the screen stays awake while a game runs, and no longer', async () => {
  const context = await browser.newContext(phone);
  // Headless Chromium grants no wake lock: this one records what the page asks of it.
  await context.addInitScript(() => {
    window.wakeLocks = [];
    const request = (type) => {
      const lock = new EventTarget();
      lock.type = type;
      lock.released = false;
      lock.release = async () => {
        lock.released = true;
        lock.dispatchEvent(new Event('release'));
      };
      window.wakeLocks.push(lock);
      return Promise.resolve(lock);
    };
    Object.defineProperty(navigator, 'wakeLock', { value: { request } });
  });
  const page = await context.newPage();
  page.logLines = [];
  page.on('console', (m) => m.text().startsWith('{') && page.logLines.push(JSON.parse(m.text())));
  const locks = () => page.evaluate(() => window.wakeLocks.map((l) => [l.type, l.released]));
  try {
    // With seed 5 this script's game ends 9.9 s after it starts.
    await page.goto(`${server.url}?seed=5&log&script=scripts/parity.pomelo`);
    await waitForLogLine(page, (l) => l.event === 'present' && l.controller === 'AboutView');
    assert.deepEqual(await locks(), [], 'no lock on the menus');
    await waitForLogLine(page, (l) => l.event === 'start');
    await sleep(200);
    assert.deepEqual(await locks(), [['screen', false]]);
    await waitForLogLine(page, (l) => l.event === 'end', 30_000);
    await sleep(200);
    assert.deepEqual(await locks(), [['screen', true]], 'let go once the game is over');
  } finally {
    await context.close();
  }
});

for (const [script, why] of [['bad.pomelo', 'unknown command'], ['missing-button.pomelo', 'no shown button']]) {
  test(`a bad script line shows its message, and the game goes on: ${why}`, async () => {
    const { context, page } = await openGame(browser, server, `?script=scripts/${script}`, {
      device: phone,
    });
    try {
      await page.waitForFunction(() => !document.getElementById('message').hidden, null,
        { timeout: 5000 });
      const message = await page.locator('#message').textContent();
      assert.match(message, new RegExp(`^pomelo: script line 3: ${why}`));
      assert.ok(page.consoleMessages.some((m) => m.type === 'error' && m.text === message));
      await pressButton(page, 'secondClick');
      await page.waitForFunction(() => window.pomeloButtonCentre('easyClick') !== null);
    } finally {
      await context.close();
    }
  });
}

test('a phone held sideways is asked to turn back to portrait', async () => {
  const { context, page } = await openGame(browser, server, '', {
    device: { ...phone, viewport: { width: 844, height: 390 } },
    drawn: false,
  });
  try {
    assert.equal(await page.locator('#turn').isVisible(), true);
    await sleep(300);
    assert.equal((await stats(page)).frames, 0, 'drawn behind the sign');
    await page.setViewportSize({ width: 390, height: 844 });
    // The sign goes at the next frame, with the drawing.
    await page.locator('#turn').waitFor({ state: 'hidden', timeout: 2000 });
    await page.waitForFunction(() => window.pomeloStats().frames > 0);
  } finally {
    await context.close();
  }
});

test('a game waits while the sign to turn the phone back is up, hidden or not', async () => {
  const { context, page } = await openGame(browser, server, '?seed=5&log', { device: phone });
  const upright = { width: 390, height: 844 };
  const sideways = { width: 844, height: 390 };
  // Each step, then whether the sign is up and whether the game waits. Upright again, the game
  // waits behind the pause sign until a tap plays on.
  const playOn = () => tapAt(page, 160, 120);
  const steps = [
    ['turned sideways', () => page.setViewportSize(sideways), true, true],
    ['upright again', () => page.setViewportSize(upright), false, true],
    ['a tap plays on', playOn, false, false],
    ['hidden', () => setPageHidden(page, true), false, true],
    ['turned sideways while hidden', () => page.setViewportSize(sideways), true, true],
    ['shown while still sideways', () => setPageHidden(page, false), true, true],
    ['upright and shown', () => page.setViewportSize(upright), false, true],
    ['a tap plays on again', playOn, false, false],
  ];
  try {
    await startEasyGame(page);
    for (const [step, act, signUp, waits] of steps) {
      await act();
      // The sign and the game hear of the turn together, at the next frame.
      await page.locator('#turn').waitFor({ state: signUp ? 'visible' : 'hidden', timeout: 2000 });
      const before = await stats(page);
      await sleep(600);
      const after = await stats(page);
      assert.equal(before.suspended, waits, `${step}: suspended`);
      assert.equal(after.suspended, waits, `${step}: suspended`);
      if (waits) {
        assert.equal(after.gameSeconds, before.gameSeconds, `${step}: the game's clock ran on`);
        assert.equal(after.timerFirings, before.timerFirings, `${step}: a timer fired`);
      }
    }
  } finally {
    await context.close();
  }
});

test('the installed game starts and plays with the server stopped', async () => {
  const ownServer = await startServer();
  const context = await browser.newContext(phone);
  try {
    const page = await context.newPage();
    await page.goto(ownServer.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await ownServer.close();

    // The player's game, as a player opens it: no hooks in the query.
    await page.goto(ownServer.url);
    await page.waitForFunction(() => window.pomeloStats?.().frames > 0);
    await pressButton(page, 'secondClick');
    await pressButton(page, 'easyClick');
    await pressButton(page, 'tapStart');
    await page.waitForFunction(() => window.pomeloStats().playing &&
                                     window.pomeloStats().timerFirings > 50);
    // The images came from the cache too: the sky, the fruit and the banner, all drawn.
    const pixels = await canvasPixels(page);
    assert.ok(distinctColours(pixels, { x: 0, y: 0, width: 320, height: 480 }) > 40);
  } finally {
    await context.close();
  }
});

test('no request leaves the page\'s origin', async () => {
  const { context, page } = await openGame(browser, server, '?seed=5&log', { device: phone });
  const origin = new URL(server.url).origin;
  try {
    await pressButton(page, 'aboutClick');
    await pressButton(page, 'aboutClick');
    await pressButton(page, 'settingClick');
    await pressButton(page, 'settingClick');
    await startEasyGame(page);
    await sleep(1000);
    const all = [page.url(), ...page.requestUrls, ...server.requests.map((p) => origin + p)];
    const elsewhere = all.filter((url) => new URL(url).origin !== origin);
    assert.deepEqual(elsewhere, []);
    assert.deepEqual(page.consoleMessages.filter((m) => m.type === 'error'), []);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

test('a first visit downloads each file once, and the icons and the hooks\' build only when asked', async () => {
  const ownServer = await startServer();
  const context = await browser.newContext(phone);
  try {
    const page = await context.newPage();
    await page.goto(ownServer.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    for (let seen = -1; seen !== ownServer.requests.length; await sleep(1000)) {
      seen = ownServer.requests.length;
    }
    const asked = ownServer.requests.filter((path) => path !== '/icons/pomelo.svg');
    const twice = asked.filter((path, i) => asked.indexOf(path) !== i);
    assert.deepEqual(twice, [], `asked for again: ${twice}`);
    for (const file of ['/', '/pomelo.wasm', '/pomelo.js', '/assets/paper.svg', '/assets/sky.svg']) {
      assert.ok(asked.includes(file), `${file} never asked for`);
    }
    for (const later of ['/icons/pomelo-180.png', '/icons/pomelo-192.png', '/icons/pomelo-512.png',
                         '/pomelo-hooks.js', '/pomelo-hooks.wasm']) {
      assert.ok(!asked.includes(later), `${later} was fetched unasked`);
    }

    // Asked for through the worker, it comes from the network once and is kept from then on.
    await page.reload();
    const fetchIcon = () => page.evaluate(async () => {
      const response = await fetch('icons/pomelo-512.png');
      return { ok: response.ok, bytes: (await response.arrayBuffer()).byteLength };
    });
    const online = await fetchIcon();
    assert.ok(online.ok && online.bytes > 1000, JSON.stringify(online));
    assert.equal(ownServer.requests.filter((path) => path === '/icons/pomelo-512.png').length, 1);
    // The same for the build with the query's hooks, which a page with one in its query loads.
    const openWithHooks = async () => {
      await page.goto(`${ownServer.url}?seed=5&log`);
      await page.waitForFunction(() => window.pomeloStats?.().frames > 0);
      return page.evaluate(() => typeof window.pomeloReplay);
    };
    assert.equal(await openWithHooks(), 'function');
    assert.equal(ownServer.requests.filter((path) => path === '/pomelo-hooks.wasm').length, 1);
    await ownServer.close();
    assert.deepEqual(await fetchIcon(), online);
    assert.equal(await openWithHooks(), 'function');
  } finally {
    await context.close();
    await ownServer.close();
  }
});
