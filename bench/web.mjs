// make bench-web: the browser build's figures, in Debian's headless Chromium
// on a phone's screen (412 x 915 points at 2.625 pixels a point).
//   first visit: bytes sent (gzip) and time until the app's first frame and
//     until the menu's buttons are at rest, over an emulated 4G network
//     (9 Mbit/s down, 1.5 up, 165 ms latency: Chromium's "Fast 4G"), each the
//     median of RUNS fresh profiles;
//   frames: the time between animation frames, and the engine's work in each,
//     while the reading lesson animates (Lanjut every 1.2 s) and while a
//     finger drags to and fro across the widest letter's tracing canvas.
// HIJAIYAH_WEB_PAGE names the page folder (default build/web); RUNS the first
// visits (default 3; 0 measures the frames only).
import { join, resolve } from "node:path";
import { AppPage, browserArgs, phone, sleep } from "../tests/browser/app-page.mjs";
import { launchChromium } from "../tests/browser/chromium.mjs";
import { startPageServer } from "../tests/browser/page-server.mjs";

const root = new URL("../", import.meta.url).pathname;
const pageDir = resolve(process.env.HIJAIYAH_WEB_PAGE ?? join(root, "build/web"));
const runs = Number(process.env.RUNS ?? 3);
const fast4g = { offline: false, latency: 165, downloadThroughput: (9e6 / 8) * 0.9,
                 uploadThroughput: (1.5e6 / 8) * 0.9 };
const frameSeconds = 10;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, share) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
};
const mb = (bytes) => (bytes / 1e6).toFixed(2) + " MB";

// One first visit over the emulated network: what had been sent, and when,
// at the first frame and once the menu is ready to be tapped.
async function firstVisit() {
  const server = await startPageServer(pageDir);
  const browser = await launchChromium(browserArgs);
  try {
    const page = await browser.newPage();
    const app = new AppPage(page);
    app.cdp = await page.createCDPSession();
    await page.emulate(phone);
    await app.cdp.send("Network.enable");
    await app.cdp.send("Network.emulateNetworkConditions", fast4g);
    await app.load(server.url, 120000);
    const firstFrame = { ms: await app.run('performance.getEntriesByName("hijaiyah-first-frame")[0].startTime'),
                         bytes: server.state.sentBytes };
    await app.waitForScene("MainMenu", 30000);
    const menuShown = { ms: await app.run("performance.now()"), bytes: server.state.sentBytes };
    await app.settled("menuGroup/keluarBtn", 30000);
    const menu = { ms: await app.run("performance.now()"), bytes: server.state.sentBytes };
    return { firstFrame, menuShown, menu };
  } finally {
    await browser.close();
    await server.close();
  }
}

// Frame intervals the page saw (requestAnimationFrame) and the engine's own
// figures, over SECONDS while ACT keeps the screen busy.
async function frames(app, seconds, act) {
  await app.run(`(() => {
    Module._engine_reset_frame_stats();
    window.frameGaps = [];
    let last = performance.now();
    const tick = (now) => { window.frameGaps.push(now - last); last = now; window.frameTick = requestAnimationFrame(tick); };
    window.frameTick = requestAnimationFrame(tick);
  })()`);
  const start = Date.now();
  while (Date.now() < start + seconds * 1000) await act();
  const gaps = await app.run("cancelAnimationFrame(window.frameTick), window.frameGaps");
  const measured = (Date.now() - start) / 1000;
  const engine = JSON.parse(await app.run("Module.UTF8ToString(Module._engine_frame_stats_json())"));
  gaps.shift();  // the wait before the first
  return { frames: gaps.length, seconds: measured, p50: percentile(gaps, 0.5), p99: percentile(gaps, 0.99),
           worst: Math.max(...gaps), workMean: engine.meanMs, workP99: engine.p99Ms };
}

async function readingFrames(browser, server) {
  const app = await AppPage.open(browser, `${server.url}?scene=ReadingLesson&seed=1`);
  await app.settled("satuHuruf/hurufImage");
  await app.tap("tigaHurufBtn");  // three letters grow and shrink
  await sleep(1500);
  const figures = await frames(app, frameSeconds, async () => {
    await app.tap("nextBtn");
    await sleep(1100);
  });
  await app.page.close();
  return figures;
}

async function tracingFrames(browser, server) {
  const app = await AppPage.open(browser, `${server.url}?scene=TracingPractice`);
  await app.settled("hurufContainer/huruf14");
  await app.tap("hurufContainer/huruf14");  // dhod, the widest canvas
  const tree = await app.waitFor((t) => t.nodes.some((n) => n.activeInHierarchy &&
                                                    n.path.endsWith("drawContainer/dhod_fatah")),
                                 "dhod's first form");
  const canvas = AppPage.find(tree, "drawContainer/dhod_fatah/canvas");
  await sleep(500);
  const [lowerLeft, , upperRight] = canvas.corners;
  const y = (lowerLeft[1] + upperRight[1]) / 2;
  const touch = app.page.touchscreen;
  let at = 0;
  const figures = await frames(app, frameSeconds, async () => {
    // One sweep across and back, a point each frame.
    const [x0, y0] = app.toPage([lowerLeft[0] + 10, y]);
    await touch.touchStart(x0, y0);
    for (let step = 0; step <= 120; ++step, ++at) {
      const share = Math.abs(((step / 60) % 2) - 1);
      const [x, yy] = app.toPage([upperRight[0] - 10 - share * (upperRight[0] - lowerLeft[0] - 20),
                                  y + Math.sin(at / 7) * 80]);
      await touch.touchMove(x, yy);
      await sleep(16);
    }
    await touch.touchEnd();
  });
  await app.page.close();
  return figures;
}

const visits = [];
for (let i = 0; i < runs; ++i) visits.push(await firstVisit());
if (runs > 0) {
  console.log(`first visit over emulated 4G (median of ${runs}; gzip bodies the server sent):`);
  console.log(`  the first frame, taps taken: ${Math.round(median(visits.map((v) => v.firstFrame.ms)))} ms, ` +
              `${mb(median(visits.map((v) => v.firstFrame.bytes)))}`);
  const line = (name, part) =>
    console.log(`  ${name}: ${Math.round(median(visits.map((v) => v[part].ms)))} ms, ` +
                `${mb(median(visits.map((v) => v[part].bytes)))}`);
  line("the menu after the splash's 3 s", "menuShown");
  line("the menu's buttons at rest after its intro", "menu");
}

const server = await startPageServer(pageDir);
const browser = await launchChromium(browserArgs);
try {
  for (const [name, measure] of [["reading lesson", readingFrames], ["tracing drag", tracingFrames]]) {
    const f = await measure(browser, server);
    console.log(`${name}: ${f.frames} frames in ${f.seconds.toFixed(1)} s; between frames p50 ${f.p50.toFixed(1)} ms, ` +
                `p99 ${f.p99.toFixed(1)} ms, worst ${f.worst.toFixed(1)} ms; ` +
                `engine work mean ${f.workMean.toFixed(2)} ms, p99 ${f.workP99.toFixed(2)} ms`);
  }
} finally {
  await browser.close();
  await server.close();
}
