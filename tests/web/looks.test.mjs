// How the browser game looks where the desktop's renderer tests cannot see: what the canvas
// draws.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openGame, pixelAt, sleep, useServerAndBrowser } from './support.mjs';

let server;
let browser;
useServerAndBrowser((s, b) => {
  [server, browser] = [s, b];
});

// Hue in degrees, saturation and lightness from 0 to 1, as HSL measures them.
function hsl([r, g, b]) {
  [r, g, b] = [r / 255, g / 255, b / 255];
  const high = Math.max(r, g, b);
  const low = Math.min(r, g, b);
  const lightness = (high + low) / 2;
  const chroma = high - low;
  if (chroma === 0) return { hue: 0, saturation: 0, lightness };
  let hue = high === r ? (g - b) / chroma : high === g ? 2 + (b - r) / chroma : 4 + (r - g) / chroma;
  hue = (hue * 60 + 360) % 360;
  return { hue, saturation: chroma / (1 - Math.abs(2 * lightness - 1)), lightness };
}

test('a held orange button is drawn a deeper orange, as the desktop draws it, not dulled brown', async () => {
  const { context, page } = await openGame(browser, server, '?seed=5', {
    device: { viewport: { width: 640, height: 960 } },
  });
  try {
    const box = await page.locator('#screen').boundingBox();
    const play = await page.evaluate(() => window.pomeloButtonCentre('secondClick'));
    await sleep(300);
    // Play's highlight and face, left of its title (the button is 200 × 52 points at 60, 250).
    const points = [[75, 258], [75, 285]];
    const before = await Promise.all(points.map(([x, y]) => pixelAt(page, x, y)));
    await page.mouse.move(box.x + (play.x * box.width) / 320, box.y + (play.y * box.height) / 480);
    await page.mouse.down();
    await sleep(300);
    for (const [i, [x, y]] of points.entries()) {
      const was = before[i];
      const now = await pixelAt(page, x, y);
      const [a, b] = [hsl(was), hsl(now)];
      const seen = `rgb(${was}) held is rgb(${now})`;
      assert.ok(a.saturation > 0.9 && a.hue > 15 && a.hue < 35, `not the button's orange: ${seen}`);
      assert.ok(Math.abs(b.hue - a.hue) < 1.5, `the hue changed: ${seen}`);
      assert.ok(Math.abs(b.saturation - a.saturation) < 0.03, `dulled: ${seen}`);
      assert.ok(Math.abs(b.lightness - 0.8 * a.lightness) < 0.015, `not a fifth darker: ${seen}`);
    }
    // Dragged off, it is drawn as it was.
    await page.mouse.move(box.x + 5, box.y + 5);
    await sleep(300);
    assert.deepEqual(await pixelAt(page, ...points[1]), before[1]);
    await page.mouse.up();
  } finally {
    await context.close();
  }
});
