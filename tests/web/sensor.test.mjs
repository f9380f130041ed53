// The phone's accelerometer steers the cloud, through Chromium's own sensor path: the emulated
// accelerometer behind devicemotion, set before the page loads.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { holdTouch, openGame, phone, pressButton, sleep, stats, waitForLogLine, useServerAndBrowser } from './support.mjs';

let server;
let browser;
useServerAndBrowser((s, b) => {
  [server, browser] = [s, b];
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

test('a key let go gives the tilt back to the sensor at once, unmoved', async () => {
  // Right edge down by 0.1 g the whole time.
  const { context, page } = await openGame(browser, server, '?seed=3&log&script=scripts/steer-long.pomelo', {
    device: phone,
    accelerometer: { x: -1, y: 0, z: 9.75 },
  });
  try {
    await waitForLogLine(page, (l) => l.event === 'state');
    await page.keyboard.down('ArrowLeft');
    await sleep(400);
    await page.keyboard.up('ArrowLeft');
    const [first, second] = [page.logLines.find((l) => l.event === 'state'),
      await waitForLogLine(page, (l) => l.event === 'state' && l.time >= 3, 15_000)];
    assert.ok((await stats(page)).motionSamples > 0);
    // Held, the key pulled the cloud left at half a g; let go, the sensor took it right again.
    assert.ok(second.cloud.x > first.cloud.x, `${first.cloud.x} -> ${second.cloud.x}`);
  } finally {
    await context.close();
  }
});

test('with the sensor at 0.1 g, a tap on Start leaves the sensor steering from the first updates', async () => {
  const { context, page } = await openGame(browser, server, '?seed=3&log&script=scripts/watch.pomelo', {
    device: phone,
    accelerometer: { x: -1, y: 0, z: 9.75 },
  });
  try {
    await pressButton(page, 'secondClick');
    await pressButton(page, 'easyClick');
    await pressButton(page, 'tapStart');
    const start = await waitForLogLine(page, (l) => l.event === 'start', 15_000);
    const looks = () => page.logLines.filter((l) => l.event === 'state' && l.time >= start.time + 0.1);
    const deadline = Date.now() + 15_000;
    while (looks().length < 4 && Date.now() < deadline) await sleep(50);
    assert.ok((await stats(page)).motionSamples > 0, 'the sensor sent readings');
    // 0.1 g moves the cloud about 100 points a second from x 160: every look a quarter second
    // apart finds it further right, until the sky's edge.
    const xs = looks().slice(0, 4).map((l) => l.cloud.x);
    assert.equal(xs.length, 4, `looks after the start: ${JSON.stringify(xs)}`);
    assert.ok(xs[0] > 160, `moving from the first updates: ${xs}`);
    for (let i = 1; i < xs.length; ++i) {
      assert.ok(xs[i] > xs[i - 1] || xs[i] === 320, `still moving right: ${xs}`);
    }
  } finally {
    await context.close();
  }
});

// The cloud's x in every look after the game started, with the sensor level: a finger on the
// glass must not move it.
async function levelGameWith(fingers) {
  const { context, page } = await openGame(browser, server, '?seed=3&log&script=scripts/watch.pomelo', {
    device: phone,
    accelerometer: { x: 0, y: 0, z: g },
  });
  try {
    await pressButton(page, 'secondClick');
    await pressButton(page, 'easyClick');
    await sleep(600);
    await fingers(page);
    const start = await waitForLogLine(page, (l) => l.event === 'start', 15_000);
    await waitForLogLine(page, (l) => l.event === 'state' && l.time > start.time + 1.5, 15_000);
    assert.ok((await stats(page)).motionSamples > 0, 'the sensor sent readings');
    return page.logLines.filter((l) => l.event === 'state' && l.time > start.time).map((l) => l.cloud.x);
  } finally {
    await context.close();
  }
}

test('with the sensor live, holding Start does not nudge the cloud', async () => {
  const xs = await levelGameWith(async (page) => {
    const centre = await page.evaluate(() => window.pomeloButtonCentre('tapStart'));
    await holdTouch(page, centre.x + 40, centre.y, 800);
  });
  assert.deepEqual([...new Set(xs)], [160], `the cloud moved: ${xs}`);
});

test('with the sensor live, a thumb resting on the glass does not steer', async () => {
  const xs = await levelGameWith(async (page) => {
    await pressButton(page, 'tapStart');
    await sleep(300);
    await holdTouch(page, 290, 150, 1200);
  });
  assert.deepEqual([...new Set(xs)], [160], `the cloud moved: ${xs}`);
});
