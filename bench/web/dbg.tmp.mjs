import { launchChromium, phone, startServer } from '../../tests/web/support.mjs';
const server = await startServer();
const browser = await launchChromium();
for (let i = 0; i < 4; ++i) {
  const context = await browser.newContext(phone);
  await context.addInitScript(() => {
    window.marks = [];
    const mark = (what) => window.marks.push(`${what} ${Math.round(performance.now())}`);
    const cs = WebAssembly.compileStreaming;
    WebAssembly.compileStreaming = (b) => { mark('compile start'); return cs(b).then((m) => { mark('compiled'); return m; }); };
    document.addEventListener('DOMContentLoaded', () => { mark('dcl'); for (const [k, im] of Object.entries(window.pomeloImages || {})) im.addEventListener('load', () => mark('img ' + k)); });
    const raf = window.requestAnimationFrame; let n = 0;
    window.requestAnimationFrame = (f) => raf((t) => { if (n++ < 1) mark('raf'); f(t); });
  });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.pomeloStats?.().firstFrameAt != null);
  console.log(await page.evaluate(() => [...performance.getEntriesByType('resource').map((e) => `${e.name.split('/').pop()} ${Math.round(e.startTime)}-${Math.round(e.responseEnd)}`), ...window.marks, `ff ${Math.round(window.pomeloStats().firstFrameAt)}`].join(' | ')));
  await context.close();
}
await browser.close(); await server.close();
