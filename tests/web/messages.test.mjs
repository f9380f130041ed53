// What the page is given from outside (its query, the script it downloads, the script's name)
// meets the desktop's rules: every byte is passed on, a NUL too; what a message shows of it is
// escaped and cut; a script past the size limit is refused unread; every message stays, in a
// box that the game's taps go through.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium, openGame, phone, pressButton, startServer, stats, waitForLogLine } from './support.mjs';

// The desktop's limit (platform/launch/Launch.h), and a script three times as large.
const largestScript = 64 * 1024 * 1024;
const bigScriptBytes = 200 * 1024 * 1024;

// 200 MB of "state" lines, a megabyte at a time as the reader takes them; with or without its
// length announced.
function bigScript(announceLength) {
  const chunk = Buffer.from('state\n'.repeat((1024 * 1024) / 6));
  return (request, response) => {
    const headers = { 'Content-Type': 'text/plain; charset=utf-8' };
    if (announceLength) headers['Content-Length'] = String(bigScriptBytes);
    response.writeHead(200, headers);
    let sent = 0;
    let closed = false;
    response.on('close', () => { closed = true; });
    const more = () => {
      while (!closed && sent < bigScriptBytes) {
        const piece = chunk.subarray(0, Math.min(chunk.length, bigScriptBytes - sent));
        sent += piece.length;
        if (!response.write(piece)) {
          response.once('drain', more);
          return;
        }
      }
      if (!closed) response.end();
    };
    more();
  };
}

let server;
let browser;
before(async () => {
  server = await startServer({ routes: {
    '/scripts/wait-nul.pomelo': (request, response) => {
      response.writeHead(200, { 'Content-Type': 'text/plain; charset=utf-8' });
      response.end(Buffer.from('state\nwait 1\0\nstate\n', 'latin1'));
    },
    '/scripts/big.pomelo': bigScript(false),
    '/scripts/big-announced.pomelo': bigScript(true),
  } });
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function messages(page) {
  await page.waitForFunction(() => !document.getElementById('message').hidden, null,
    { timeout: 10_000 });
  // One line of the box a message.
  return page.locator('#message').evaluate((box) =>
    (box.children.length ? [...box.children] : [box]).map((line) => line.textContent));
}

// The game plays on beside the message: the menu's Play button works.
async function playsOn(page) {
  await pressButton(page, 'secondClick');
  await page.waitForFunction(() => window.pomeloButtonCentre('easyClick') !== null);
}

for (const [query, shown] of [
  // A NUL in a script is a byte like any other, as in a file on the desktop.
  ['?script=scripts/wait-nul.pomelo', /^pomelo: script line 2: wait: '1\\0' is not a number of seconds/],
  // Not a script at all: its first bytes (a NUL among them) are refused, not taken for nothing.
  ['?script=pomelo.wasm', /^pomelo: script line 1: /],
  ['?seed=5%002', /^pomelo: --seed: '5\\02' is not a seed \(0 to 18446744073709551615\)$/],
]) {
  test(`every byte of ${query} reaches the game, and its message says what was wrong`, async () => {
    const { context, page } = await openGame(browser, server, query, { device: phone });
    try {
      const shownMessages = await messages(page);
      assert.equal(shownMessages.length, 1, JSON.stringify(shownMessages));
      assert.match(shownMessages[0], shown);
      await playsOn(page);
    } finally {
      await context.close();
    }
  });
}

test('a second bad parameter keeps the first one\'s message, under it', async () => {
  const { context, page } = await openGame(browser, server, '?seed=pear&autoplay=fast', {
    device: phone,
  });
  try {
    const shownMessages = await messages(page);
    assert.equal(shownMessages.length, 2, JSON.stringify(shownMessages));
    assert.match(shownMessages[0], /^pomelo: --seed: 'pear' is not a seed/);
    assert.match(shownMessages[1], /^pomelo: autoplay: 'fast' is not a level/);
    const [first, second] = await page.locator('#message > div').evaluateAll((lines) =>
      lines.map((line) => line.getBoundingClientRect().top));
    assert.ok(second > first, `the second message at ${second}, the first at ${first}`);
    const errors = page.consoleMessages.filter((m) => m.type === 'error').map((m) => m.text);
    assert.deepEqual(errors, shownMessages);
  } finally {
    await context.close();
  }
});

test('a 10 KB script name is shown cut short, and taps go through its message', async () => {
  // A desktop's window, where the message lies over the top of the game: over the Back button.
  // (The name's length is what the test server takes in a request's first line.)
  const { context, page } = await openGame(browser, server, `?log&script=${'x'.repeat(10_000)}`,
    { device: { viewport: { width: 1280, height: 720 } } });
  try {
    const [shown] = await messages(page);
    assert.match(shown, /^pomelo: cannot read script 'x{150,160}'\.\.\.: /);
    assert.ok(shown.length < 300, `${shown.length} characters`);
    await pressButton(page, 'secondClick');
    await waitForLogLine(page, (l) => l.event === 'present' && l.controller === 'SecondView');
    const box = await page.locator('#message').boundingBox();
    const canvas = await page.locator('#screen').boundingBox();
    const back = await page.evaluate(() => window.pomeloButtonCentre('secondClick'));
    const backOnPage = {
      x: canvas.x + (back.x * canvas.width) / 320,
      y: canvas.y + (back.y * canvas.height) / 480,
    };
    assert.ok(backOnPage.y > box.y && backOnPage.y < box.y + box.height &&
      backOnPage.x > box.x && backOnPage.x < box.x + box.width,
      `the Back button at ${JSON.stringify(backOnPage)} is not under the message ${JSON.stringify(box)}`);
    await pressButton(page, 'secondClick');
    await waitForLogLine(page, (l) => l.event === 'dismiss' && l.controller === 'SecondView');
  } finally {
    await context.close();
  }
});

for (const [name, how] of [['big.pomelo', 'sent as it comes'], ['big-announced.pomelo', 'its length told first']]) {
  test(`a 200 MB script, ${how}, is refused at the size limit and the game plays on`, async () => {
    const { context, page } = await openGame(browser, server, `?script=scripts/${name}`, {
      device: phone,
    });
    try {
      const shownMessages = await messages(page);
      assert.deepEqual(shownMessages,
        [`pomelo: cannot read script 'scripts/${name}': larger than ${largestScript / 1024} KB`]);
      await playsOn(page);
      const { memoryBytes } = await stats(page);
      assert.ok(memoryBytes < largestScript, `the game's memory grew to ${memoryBytes} bytes`);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });
}
