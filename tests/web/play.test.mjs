// Playing the browser game with a phone's taps, and what it draws and logs.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { isDeepStrictEqual } from 'node:util';
import {
  canvasPixels, distinctColours, openGame, phone, pixelAt, pressButton, scriptsDir, sleep,
  startServer, tapAt, waitForLogLine, useServerAndBrowser,
} from './support.mjs';

let server;
let browser;
useServerAndBrowser((s, b) => {
  [server, browser] = [s, b];
});

const screenOf = (page) => page.logLines.at(-1)?.screen;

test('taps walk the title, the menus and a game to its end and back', async () => {
  const { context, page } = await openGame(browser, server, '?seed=5&log', { device: phone });
  try {
    await pressButton(page, 'aboutClick');
    await waitForLogLine(page, (l) => l.event === 'present' && l.controller === 'AboutView');
    await pressButton(page, 'aboutClick');
    await waitForLogLine(page, (l) => l.event === 'dismiss' && l.controller === 'AboutView');
    await pressButton(page, 'settingClick');
    await waitForLogLine(page, (l) => l.event === 'present' && l.controller === 'SettingView');
    await pressButton(page, 'settingClick');
    await waitForLogLine(page, (l) => l.event === 'dismiss' && l.controller === 'SettingView');
    assert.equal(screenOf(page), 'PomeloViewController');

    await pressButton(page, 'secondClick');
    await waitForLogLine(page, (l) => l.event === 'present' && l.controller === 'SecondView');
    await pressButton(page, 'easyClick');
    await waitForLogLine(page, (l) => l.event === 'present' && l.controller === 'EasyView');
    await pressButton(page, 'tapStart');
    const start = await waitForLogLine(page, (l) => l.event === 'start');
    assert.equal(start.level, 'easy');
    // The start button is gone while the game runs: a tap where it was presses nothing.
    assert.equal(await page.evaluate(() => window.pomeloButtonCentre('tapStart')), null);

    // Level, the cloud waits under the falling things until the lives run out.
    const end = await waitForLogLine(page, (l) => l.event === 'end', 90_000);
    await waitForLogLine(page, (l) => l.event === 'dismiss' && l.controller === 'EasyView');
    assert.equal(screenOf(page), 'SecondView');
    const catches = page.logLines.filter((l) => l.event === 'catch' && l.object === 'banana2');
    assert.equal(catches.length, 3);
    assert.equal(catches.at(-1).lives, 0);
    assert.ok(end.tick > 100);

    await pressButton(page, 'secondClick');
    await waitForLogLine(page, (l) => l.event === 'dismiss' && l.controller === 'SecondView');
    assert.equal(screenOf(page), 'PomeloViewController');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

// Counts the pixels of the canvas inside a rectangle in points that differ from `reference`.
function changedPixels(a, b, rect) {
  const scale = a.width / 320;
  let changed = 0;
  for (let y = Math.floor(rect.y * scale); y < Math.floor((rect.y + rect.height) * scale); ++y) {
    for (let x = Math.floor(rect.x * scale); x < Math.floor((rect.x + rect.width) * scale); ++x) {
      const i = (y * a.width + x) * 4;
      if (Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) +
          Math.abs(a.data[i + 2] - b.data[i + 2]) > 30) {
        ++changed;
      }
    }
  }
  return changed;
}

test('the canvas shows the banner strip at the device pixel ratio, and the cloud moving', async () => {
  const { context, page } = await openGame(browser, server, '?seed=5&log', { device: phone });
  try {
    const pixels = await canvasPixels(page);
    // A phone 390 points wide at ratio 3: the picture is as wide as the phone, in device pixels.
    assert.equal(pixels.width, 1170);
    assert.equal(pixels.height, 1755);
    // The banner strip: its art and its line of text, along the bottom 50 points.
    const banner = { x: 0, y: 430, width: 320, height: 50 };
    assert.ok(distinctColours(pixels, banner) > 8, 'the banner is drawn');

    await pressButton(page, 'secondClick');
    await pressButton(page, 'easyClick');
    await pressButton(page, 'tapStart');
    await waitForLogLine(page, (l) => l.event === 'start');
    await sleep(300);
    const before = await canvasPixels(page);
    // A finger held on the right half of the screen tilts right.
    const box = await page.locator('#screen').boundingBox();
    await page.mouse.move(box.x + box.width * 0.9, box.y + box.height * 0.5);
    await page.mouse.down();
    await sleep(600);
    await page.mouse.up();
    await sleep(200);
    const after = await canvasPixels(page);
    const cloudRow = { x: 0, y: 340, width: 320, height: 90 };
    assert.ok(changedPixels(before, after, cloudRow) > 2000, 'the cloud moved');
    assert.ok(distinctColours(after, banner) > 8, 'the banner is still drawn');
  } finally {
    await context.close();
  }
});

const headless = process.env.POMELO_BINARY ?? join(scriptsDir, '../../../build/debug/pomelo');

test('the page logs what the headless mode logs for the same seed and script', {
  skip: existsSync(headless) ? false : `no headless binary at ${headless}`,
}, async () => {
  const script = join(scriptsDir, 'parity.pomelo');
  const expected = execFileSync(headless, ['--headless', '--seed', '5', '--script', script], {
    encoding: 'utf8',
  }).trim().split('\n').map((line) => JSON.parse(line));
  const { context, page } = await openGame(browser, server, '?seed=5&log&script=scripts/parity.pomelo', {
    device: phone,
  });
  try {
    await waitForLogLine(page, (l) => l.event === 'dismiss' && l.controller === 'SecondView', 60_000);
    const withoutTime = (line) => ({ ...line, time: undefined });
    assert.deepEqual(page.logLines.map(withoutTime), expected.map(withoutTime));
    // Real seconds since launch, each at its own deadline (within a frame or so of the wait).
    const last = page.logLines.at(-1);
    assert.ok(Math.abs(last.time - expected.at(-1).time) < 0.05, `time ${last.time}`);
  } finally {
    await context.close();
  }
});

test('with ?autoplay the bot presses through the menus to a game at its level and plays it', async () => {
  const { context, page } = await openGame(browser, server, '?seed=5&log&autoplay=hard', { device: phone });
  try {
    await waitForLogLine(page, (l) => l.event === 'start', 15_000);
    const start = page.logLines.find((l) => l.event === 'start');
    assert.equal(start.level, 'hard');
    assert.equal(start.screen, 'HardView');
    await waitForLogLine(page, (l) => l.event === 'respawn', 15_000);
  } finally {
    await context.close();
  }
});

test('with a mouse, a button acts on release inside it; dragged off, it does nothing', async () => {
  const { context, page } = await openGame(browser, server, '?seed=5&log', {
    device: { viewport: { width: 800, height: 900 } },
  });
  try {
    const box = await page.locator('#screen').boundingBox();
    const play = await page.evaluate(() => window.pomeloButtonCentre('secondClick'));
    const at = (p) => ({ x: box.x + (p.x * box.width) / 320, y: box.y + (p.y * box.height) / 480 });
    await sleep(300);
    await page.mouse.move(at(play).x, at(play).y);
    await page.mouse.down();
    await page.mouse.move(at(play).x, box.y + box.height - 5, { steps: 5 });
    await page.mouse.up();
    await sleep(300);
    assert.equal(page.logLines.filter((l) => l.event === 'present').length, 0, 'a press dragged off acted');
    await page.mouse.move(at(play).x, at(play).y);
    await page.mouse.down();
    await page.mouse.up();
    await waitForLogLine(page, (l) => l.event === 'present' && l.controller === 'SecondView');
  } finally {
    await context.close();
  }
});

// Play's face, left of its title (the button is 200 × 52 points at 60, 250).
const playFace = [75, 285];

// Waits until Play's face is drawn held (or not), as the next frames draw it; fails after 5 s.
async function waitForPlayDrawn(page, unheld, held, message) {
  for (const deadline = Date.now() + 5000; ;) {
    if (isDeepStrictEqual(await pixelAt(page, ...playFace), unheld) !== held) return;
    assert.ok(Date.now() < deadline, message);
    await sleep(20);
  }
}

test('with a mouse, a press let go off the canvas lets its button go: back over it, it is not held', async () => {
  const { context, page } = await openGame(browser, server, '?seed=5&log', {
    device: { viewport: { width: 800, height: 900 } },
  });
  try {
    const box = await page.locator('#screen').boundingBox();
    const play = await page.evaluate(() => window.pomeloButtonCentre('secondClick'));
    const at = { x: box.x + (play.x * box.width) / 320, y: box.y + (play.y * box.height) / 480 };
    await sleep(300);
    const unheld = await pixelAt(page, ...playFace);
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
    await waitForPlayDrawn(page, unheld, true, 'pressed, Play is drawn held');
    // Out over the band beside the picture, let go there, and back.
    await page.mouse.move(box.x - 50, at.y, { steps: 5 });
    await page.mouse.up();
    await waitForPlayDrawn(page, unheld, false, 'let go outside, Play is still held');
    await page.mouse.move(at.x, at.y, { steps: 5 });
    await sleep(300);
    assert.deepEqual(await pixelAt(page, ...playFace), unheld, 'Play is still held');
    assert.equal(page.logLines.filter((l) => l.event === 'present').length, 0, 'the press let go outside acted');
    await page.mouse.down();
    await page.mouse.up();
    await waitForLogLine(page, (l) => l.event === 'present' && l.controller === 'SecondView');
  } finally {
    await context.close();
  }
});

test('a touch the browser cancels lets its button go without pressing it', async () => {
  const { context, page } = await openGame(browser, server, '?seed=5&log', { device: phone });
  try {
    const box = await page.locator('#screen').boundingBox();
    const play = await page.evaluate(() => window.pomeloButtonCentre('secondClick'));
    const finger = { x: box.x + (play.x * box.width) / 320, y: box.y + (play.y * box.height) / 480, id: 4 };
    await sleep(300);
    const unheld = await pixelAt(page, ...playFace);
    await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger] });
    await waitForPlayDrawn(page, unheld, true, 'touched, Play is drawn held');
    await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
    await waitForPlayDrawn(page, unheld, false, 'Play is still held');
    assert.equal(page.logLines.filter((l) => l.event === 'present').length, 0, 'the cancelled touch acted');
    await tapAt(page, play.x, play.y);
    await waitForLogLine(page, (l) => l.event === 'present' && l.controller === 'SecondView');
  } finally {
    await context.close();
  }
});

test('a double tap 300 ms apart on Play opens the menu alone', async () => {
  const { context, page } = await openGame(browser, server, '?seed=5&log', { device: phone });
  try {
    const play = await page.evaluate(() => window.pomeloButtonCentre('secondClick'));
    await sleep(300);
    await tapAt(page, play.x, play.y);
    await sleep(300);
    // Medium lies right under Play on the menu the first tap opened.
    await tapAt(page, play.x, play.y);
    await waitForLogLine(page, (l) => l.event === 'present' && l.controller === 'SecondView');
    await sleep(800);
    const presented = page.logLines.filter((l) => l.event === 'present').map((l) => l.controller);
    assert.deepEqual(presented, ['SecondView']);
    // A tap elsewhere on the new screen is taken at once.
    await pressButton(page, 'easyClick');
    await waitForLogLine(page, (l) => l.event === 'present' && l.controller === 'EasyView');
  } finally {
    await context.close();
  }
});

test('in a desktop browser, the focus keys walk the menus and Escape pauses a game', async () => {
  const { context, page } = await openGame(browser, server, '?seed=5&log');
  try {
    await page.locator('#screen').click({ position: { x: 5, y: 5 } });  // the page has the keys
    await sleep(600);
    await page.keyboard.press('Enter');  // no ring shown: Play, the first button
    await waitForLogLine(page, (l) => l.event === 'present' && l.controller === 'SecondView');
    await page.keyboard.press('Tab');  // the ring on the first button, the way back
    await page.keyboard.press('Tab');  // Easy
    await page.keyboard.press('Enter');
    await waitForLogLine(page, (l) => l.event === 'present' && l.controller === 'EasyView');
    await page.keyboard.press('Space');  // Start
    await waitForLogLine(page, (l) => l.event === 'start');
    await page.keyboard.press('Escape');  // no way back from a game: it pauses
    await page.waitForFunction(() => window.pomeloStats().paused);
    await page.keyboard.press('KeyK');  // any key plays on, and does nothing else
    await page.waitForFunction(() => !window.pomeloStats().paused);
    assert.equal((await page.evaluate(() => window.pomeloStats())).playing, true);
  } finally {
    await context.close();
  }
});

test('the game takes the browser\'s default only for the keys, presses and touches it uses', async () => {
  // Heard on the window on their way up, after the game's own listeners.
  const watch = (page, types) => page.evaluate((names) => {
    window.seen = [];
    for (const type of names) {
      window.addEventListener(type, (e) => window.seen.push(`${type} ${e.code ?? e.button ?? ''} ${e.defaultPrevented}`));
    }
  }, types);
  const desktop = await openGame(browser, server, '?seed=5&log');
  try {
    const { page } = desktop;
    await sleep(300);
    await watch(page, ['keydown', 'mousedown', 'click']);
    // Pressed on the title's paper, off the buttons.
    const box = await page.locator('#screen').boundingBox();
    await page.mouse.click(box.x + 5, box.y + 5, { button: 'right' });
    await page.mouse.click(box.x + 5, box.y + 5);
    await page.keyboard.down('Tab');  // the focus ring
    await page.keyboard.down('Tab');  // held: a repeat, which does nothing but scrolls nothing
    await page.keyboard.up('Tab');
    await page.keyboard.press('F11');  // the browser's fullscreen
    await page.keyboard.press('KeyK');
    assert.deepEqual(await page.evaluate(() => window.seen), [
      'mousedown 2 false', 'mousedown 0 true', 'click 0 true',
      'keydown Tab true', 'keydown Tab true', 'keydown F11 false', 'keydown KeyK false',
    ]);
  } finally {
    await desktop.context.close();
  }
  const touched = await openGame(browser, server, '?seed=5&log', { device: phone });
  try {
    const { page } = touched;
    await sleep(300);
    await watch(page, ['touchstart', 'touchend', 'mousedown', 'click']);
    await tapAt(page, 5, 5);
    await sleep(300);
    assert.deepEqual(await page.evaluate(() => window.seen), ['touchstart  true', 'touchend  true']);
  } finally {
    await touched.context.close();
  }
});
