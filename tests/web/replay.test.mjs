// Replays in the browser: ?record keeps a replay of the game in the page and offers it from a
// link outside the picture, and the headless mode replays it to the page's log byte for byte;
// ?replay=NAME plays one in the page, and a tap takes over.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  openGame, phone, pressButton, replaysDir, scriptsDir, setAccelerometer, setPageHidden, sleep, stats, tapAt,
  useServerAndBrowser, waitForLogLine,
} from './support.mjs';

const headless = process.env.POMELO_BINARY ?? join(scriptsDir, '../../../build/debug/pomelo');
const noHeadless = existsSync(headless) ? false : `no headless binary at ${headless}`;
const g = 9.80665;
// The kept browser game (tests/replays/README.md says how it was made).
const keptReplay = 'browser-sensor-taps-hidden-sideways.replay';

let server;
let browser;
useServerAndBrowser((s, b) => {
  [server, browser] = [s, b];
});

// The page's event log as it wrote it, line for line.
function writtenLog(page) {
  return page.consoleMessages.filter((m) => m.type === 'log' && m.text.startsWith('{')).map((m) => `${m.text}\n`);
}

function replayHeadless(text) {
  const path = join(mkdtempSync(join(tmpdir(), 'pomelo-replay-')), 'game.replay');
  writeFileSync(path, text);
  return execFileSync(headless, ['--headless', '--replay', path], { encoding: 'utf8' });
}

async function startEasyGame(page) {
  await pressButton(page, 'secondClick');
  await waitForLogLine(page, (l) => l.event === 'present' && l.controller === 'SecondView');
  await pressButton(page, 'easyClick');
  await waitForLogLine(page, (l) => l.event === 'present' && l.controller === 'EasyView');
  await pressButton(page, 'tapStart');
  await waitForLogLine(page, (l) => l.event === 'start');
}

test('a game played with the sensor, taps, a hidden tab and a sideways turn replays headless to its log', {
  skip: noHeadless,
}, async () => {
  const { context, page } = await openGame(browser, server, '?seed=9&log&record', {
    device: phone,
    accelerometer: { x: -0.4, y: 0, z: g },
  });
  try {
    await startEasyGame(page);
    for (const x of [-1.3, 0.9, 2.6, -0.5, 1.7, -2.3]) {
      await setAccelerometer(page.cdp, { x, y: 0.2, z: g });
      await sleep(350);
    }
    await setPageHidden(page, true);
    await sleep(800);
    await setPageHidden(page, false);
    await sleep(300);
    await tapAt(page, 160, 120);
    // Sideways, the game waits behind the sign to turn back; upright, a tap plays on.
    await page.setViewportSize({ width: 844, height: 390 });
    await sleep(500);
    await page.setViewportSize({ width: 390, height: 844 });
    await sleep(300);
    await tapAt(page, 160, 120);
    for (const x of [1.1, -0.7, 0.3]) {
      await setAccelerometer(page.cdp, { x, y: 0.2, z: g });
      await sleep(400);
    }
    const replay = await page.evaluate(() => window.pomeloReplay());
    // What the page logged up to the replay's end has reached the console by now.
    await sleep(500);
    for (const line of [' down ', ' up ', ' suspend', ' resume ', ' playon ', '\nx -', ' end ']) {
      assert.ok(replay.includes(line), `the replay holds '${line.trim()}'`);
    }
    assert.match(replay, /^pomelo-replay 1 pomelo \S+ seed 9\n/);
    const replayed = replayHeadless(replay);
    const logged = writtenLog(page);
    assert.ok(replayed.split('\n').length > 5, replayed);
    assert.equal(replayed, logged.slice(0, replayed.split('\n').length - 1).join(''));
    if (process.env.POMELO_KEEP_REPLAY) writeFileSync(process.env.POMELO_KEEP_REPLAY, replay);
  } finally {
    await context.close();
  }
});

test('the page offers its replay as a download from a link outside the picture', async () => {
  const { context, page } = await openGame(browser, server, '?seed=4&record', { device: phone });
  try {
    await pressButton(page, 'secondClick');
    const link = page.locator('#replay-link');
    const [box, canvas] = [await link.boundingBox(), await page.locator('#screen').boundingBox()];
    assert.ok(box.y >= canvas.y + canvas.height || box.y + box.height <= canvas.y,
      `the link ${JSON.stringify(box)} lies off the picture ${JSON.stringify(canvas)}`);
    const [download] = await Promise.all([page.waitForEvent('download'), link.click()]);
    assert.ok(download.url().startsWith(`blob:${server.url.replace(/\/$/, '')}`), download.url());
    const saved = readFileSync(await download.path(), 'utf8');
    assert.match(saved, /^pomelo-replay 1 pomelo \S+ seed 4\n/);
    assert.match(saved, / press secondClick\n|\d+ down -?\d+ /);
    assert.match(saved, / end \d+ [0-9a-f]{16} [0-9a-f]{16}\n$/);
    assert.equal(await page.evaluate(() => window.pomeloStats().playing), false);
  } finally {
    await context.close();
  }
});

test('?replay=NAME plays a kept replay in the page to the log it recorded', { skip: noHeadless }, async () => {
  const expected = execFileSync(headless, ['--headless', '--replay', join(replaysDir, keptReplay)], {
    encoding: 'utf8',
  }).split('\n').slice(0, -1);
  const { context, page } = await openGame(browser, server, `?log&replay=replays/${keptReplay}`, { device: phone });
  try {
    await waitForLogLine(page, (l) => l.event === 'start');
    const deadline = Date.now() + 30_000;
    while ((await stats(page)).replaying && Date.now() < deadline) await sleep(200);
    assert.equal((await stats(page)).replaying, false, 'the replay ended');
    const logged = writtenLog(page).map((l) => l.trimEnd());
    assert.deepEqual(logged.slice(0, expected.length), expected);
    assert.deepEqual(page.consoleMessages.filter((m) => m.type === 'error'), []);
  } finally {
    await context.close();
  }
});

test('a tap takes over from a replay playing in the page', async () => {
  const { context, page } = await openGame(browser, server, `?log&replay=replays/${keptReplay}`, { device: phone });
  try {
    await waitForLogLine(page, (l) => l.event === 'present' && l.controller === 'SecondView');
    assert.equal((await stats(page)).replaying, true);
    await tapAt(page, 10, 10);
    await sleep(200);
    assert.equal((await stats(page)).replaying, false);
    // What the replay did next never happens: no game starts.
    await sleep(3000);
    assert.equal(page.logLines.filter((l) => l.event === 'start').length, 0);
  } finally {
    await context.close();
  }
});

for (const c of [
  { what: 'another build', query: '?replay=scripts/other-build.replay',
    says: "pomelo: replay line 1: recorded by 'pomelo 0.0.1', and this is pomelo" },
  { what: 'random bytes', query: '?replay=scripts/random-bytes.replay', says: 'pomelo: replay line 1: not a replay' },
  { what: 'another site', query: '?replay=https://example.com/game.replay',
    says: "pomelo: cannot read replay 'https://example.com/game.replay': it is not on this site" },
]) {
  test(`a replay from ${c.what} gets its one line, and the game goes on without it`, async () => {
    const { context, page } = await openGame(browser, server, c.query, { device: phone });
    try {
      await sleep(300);
      assert.ok((await page.locator('#message').textContent()).startsWith(c.says), await page.locator('#message').textContent());
      assert.equal((await stats(page)).replaying, false);
      await pressButton(page, 'secondClick');
      await page.waitForFunction(() => window.pomeloButtonCentre('easyClick') !== null);
    } finally {
      await context.close();
    }
  });
}
