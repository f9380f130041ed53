// Two builds of the site side by side, round by round (A B, then B A): each round a first visit
// in a fresh profile, timed from navigation to the title's whole picture (the frame that takes
// the loading sign down) and from the wasm's instantiation to it (what the game's first frame
// costs on the main thread). Medians of each.
//   node bench/web/first_visit_ab.mjs SITE_A SITE_B [ROUNDS]
// Each SITE is a build's site folder (build/web/site). Needs tests/web's packages installed.

import { launchChromium, phone, startServer } from '../../tests/web/support.mjs';

const [siteA, siteB, roundsArg] = process.argv.slice(2);
if (!siteA || !siteB) {
  console.error('usage: node bench/web/first_visit_ab.mjs SITE_A SITE_B [ROUNDS]');
  process.exit(2);
}
const rounds = Number(roundsArg ?? 15);
const browser = await launchChromium();
const sites = [siteA, siteB];
const servers = [await startServer({ root: siteA }), await startServer({ root: siteB })];
const visits = [[], []];

async function visit(server) {
  const context = await browser.newContext(phone);
  try {
    await context.addInitScript(() => {
      window.visitTimes = {};
      const instantiate = WebAssembly.instantiate;
      WebAssembly.instantiate = (...args) => {
        window.visitTimes.instantiated ??= performance.now();
        return instantiate(...args);
      };
      new MutationObserver(() => {
        if (document.getElementById('loading')?.hidden) window.visitTimes.whole ??= performance.now();
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ['hidden'] });
    });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.visitTimes.whole !== undefined);
    return await page.evaluate(() => window.visitTimes);
  } finally {
    await context.close();
  }
}

for (let round = 0; round < rounds; ++round) {
  for (const which of round % 2 ? [1, 0] : [0, 1]) visits[which].push(await visit(servers[which]));
}
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
visits.forEach((times, which) => {
  const whole = median(times.map((t) => t.whole));
  const afterStart = median(times.map((t) => t.whole - t.instantiated));
  console.log(`${sites[which]}: navigation to the whole picture ${whole.toFixed(1)} ms, ` +
              `instantiation to it ${afterStart.toFixed(1)} ms (medians of ${times.length})`);
});
await browser.close();
servers.forEach((server) => server.close?.());
process.exit(0);
