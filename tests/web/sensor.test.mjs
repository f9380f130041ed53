// The phone's accelerometer steers the cloud, through Chromium's own sensor path: the emulated
// accelerometer behind devicemotion, set before the page loads.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium, openGame, phone, setAccelerometer, sleep, startServer, stats, waitForLogLine } from './support.mjs';

let server;
let browser;
before(async () => {
  server = await startServer();
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Starts an easy game by script (the tilt is left to the sensor) and returns how far the cloud
// moved in its first second: positive is to the right.
async function cloudDrift(accelerometer) {
  const { context, page } = await openGame(browser, server, '?seed=3&log&script=scripts/steer.pomelo', {
    device: phone,
    accelerometer,
  });
  try {
    await waitForLogLine(page, (l) => l.event === 'state' && l.time >= 1, 15_000);
    const [first, second] = page.logLines.filter((l) => l.event === 'state');
    return { drift: second.cloud.x - first.cloud.x, stats: await stats(page), page };
  } finally {
    await context.close();
  }
}

// Readings in m/s² with a phone tilted about 3° (0.05 g): the cloud moves about 50 points a
// second, well inside the sky.
const g = 9.80665;
const cases = [
  { what: 'Android, face up, right edge down', reading: { x: -0.5, y: 0, z: g }, direction: 1 },
  { what: 'Android, face up, left edge down', reading: { x: 0.5, y: 0, z: g }, direction: -1 },
  { what: 'Android, upright, right edge down', reading: { x: -0.5, y: g, z: 0.5 }, direction: 1 },
  { what: 'iOS, face up, right edge down', reading: { x: 0.5, y: 0, z: -g }, direction: 1 },
  { what: 'iOS, face up, left edge down', reading: { x: -0.5, y: 0, z: -g }, direction: -1 },
  { what: 'iOS, upright, right edge down', reading: { x: 0.5, y: -g, z: -0.5 }, direction: 1 },
];

for (const c of cases) {
  test(`the sensor steers the cloud: ${c.what}`, async () => {
    const { drift, stats: s } = await cloudDrift(c.reading);
    assert.ok(s.motionSamples > 0, 'the sensor sent readings');
    // 40 updates of 0.051 g × 25 points: about 51 points; the emulated sensor rounds to 0.1, and
    // a frame stalled past a quarter second on a busy machine drops updates, never adds them.
    assert.ok(Math.sign(drift) === c.direction && Math.abs(drift) > 10 && Math.abs(drift) < 80,
      `drift ${drift}`);
  });
}

test('a reading with null fields is no sample: the phone is not taken for level', async () => {
  const { context, page } = await openGame(browser, server, '?seed=3&log&script=scripts/steer.pomelo', {
    device: phone,
  });
  try {
    // Chromium without a sensor sends each listener one devicemotion event with null fields,
    // as a desktop browser does: the game's listener got one too.
    const nullReading = await page.evaluate(() => new Promise((resolve) => {
      window.addEventListener('devicemotion', (event) => {
        const a = event.accelerationIncludingGravity;
        resolve([a.x, a.y, a.z]);
      }, { once: true });
    }));
    assert.deepEqual(nullReading, [null, null, null]);
    await waitForLogLine(page, (l) => l.event === 'state');
    await page.keyboard.down('ArrowRight');
    await waitForLogLine(page, (l) => l.event === 'state' && l.time >= 1, 15_000);
    await page.keyboard.up('ArrowRight');
    const [first, second] = page.logLines.filter((l) => l.event === 'state');
    assert.equal((await stats(page)).motionSamples, 0);
    assert.ok(second.cloud.x - first.cloud.x > 100, `the keys still steer: ${second.cloud.x}`);
  } finally {
    await context.close();
  }
});

test('the sensor takes the tilt back from the keys once the phone moves', async () => {
  const { context, page } = await openGame(browser, server, '?seed=3&log&script=scripts/steer-long.pomelo', {
    device: phone,
    accelerometer: { x: 0, y: 0, z: g },
  });
  try {
    await waitForLogLine(page, (l) => l.event === 'state');
    await page.keyboard.down('ArrowLeft');
    await page.keyboard.up('ArrowLeft');
    // Right edge down by 0.2 g, more than the 0.15 g the sensor must move to take over.
    await setAccelerometer(page.cdp, { x: -2, y: 0, z: 9.6 });
    await sleep(300);
    const before = (await stats(page)).motionSamples;
    await waitForLogLine(page, (l) => l.event === 'state' && l.time >= 3, 15_000);
    const [first, second] = page.logLines.filter((l) => l.event === 'state');
    assert.ok(before > 0);
    assert.ok(second.cloud.x > first.cloud.x, `${first.cloud.x} -> ${second.cloud.x}`);
  } finally {
    await context.close();
  }
});
