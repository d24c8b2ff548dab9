// The browser build (build/web, make web) in Debian's Chromium, on a phone's
// screen with touch: a child's first visit from the splash to a traced
// letter, the leave question, sound after the first tap, error reports over
// fetch, the same reading lesson as the native build, and the second start
// with the network cut. Nothing may leave 127.0.0.1 meanwhile.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { AppPage, browserArgs, sleep } from "./app-page.mjs";
import { launchChromium } from "./chromium.mjs";
import { startLoopbackProxy } from "./loopback-proxy.mjs";
import { startPageServer } from "./page-server.mjs";
import { decodePng } from "./png.mjs";

const root = new URL("../../", import.meta.url).pathname;
const pageDir = resolve(process.env.HIJAIYAH_WEB_PAGE ?? join(root, "build/web"));
const nativeProgram = resolve(process.env.HIJAIYAH_BUILD ?? join(root, "build"), "hijaiyah");

let proxy;
let browser;
let server;
let app;

before(async () => {
  proxy = await startLoopbackProxy();
  browser = await launchChromium([...browserArgs, ...proxy.chromiumArgs]);
  server = await startPageServer(pageDir);
});

after(async () => {
  await browser?.close();
  await server?.close();
  await proxy?.close();
});

const scale = (node) => node.scale[0];
const audioState = () => app.run('Module.SDL2?.audioContext?.state ?? "none"');

// Pixels inside NODE's rect that are far from COLOUR (each of r, g, b in 0..255).
function pixelsUnlike(picture, node, colour, step = 6) {
  const [lowerLeft, , upperRight] = node.corners;
  let unlike = 0, all = 0;
  for (let x = lowerLeft[0] + 2; x < upperRight[0] - 2; x += step)
    for (let y = lowerLeft[1] + 2; y < upperRight[1] - 2; y += step) {
      const seen = app.colourAt(picture, [x, y]);
      all += 1;
      if (seen.some((c, i) => Math.abs(c - colour[i]) > 60)) unlike += 1;
    }
  return unlike / all;
}

const rgb = (node, type = "Image") =>
  node.components.find((c) => c.type === type).fields.color.slice(0, 3).map((c) => Math.round(c * 255));

describe("a child's first visit", () => {
  test("the splash fills the portrait screen at the phone's pixel ratio", async () => {
    app = await AppPage.open(browser, server.url);
    const canvas = await app.run(`(() => {
      const c = document.getElementById("canvas");
      return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
    })()`);
    assert.deepEqual([canvas.cssWidth, canvas.cssHeight], [412, 915]);
    assert.ok(Math.abs(canvas.width - 412 * 2.625) <= 1 && Math.abs(canvas.height - 915 * 2.625) <= 1,
              `the canvas is ${canvas.width} x ${canvas.height} pixels`);
    // The icon fades in over its first second.
    const tree = await app.waitFor((t) => t.scene === "Splash" && AppPage.find(t, "iconImage").alpha > 0.99,
                                   "the splash's icon");
    const icon = AppPage.find(tree, "iconImage");
    const picture = await app.screenshot();
    // The icon's tile is teal; around it is the paper.
    const centre = app.colourAt(picture, app.pointIn(icon));
    assert.ok(centre[1] > centre[0] + 40, `the icon's middle is ${centre}`);
  });

  test("sound waits for the first tap, and starts with it, without an error", async () => {
    assert.equal(await audioState(), "suspended");
    await app.tap("iconImage");  // an impatient child taps the splash
    await app.until('Module.SDL2.audioContext.state === "running"', "sound", 3000);
    assert.deepEqual(app.problems(), []);
  });

  test("the menu comes and its buttons show", async () => {
    await app.waitForScene("MainMenu", 8000);
    const tree = await app.settled("menuGroup/keluarBtn");
    const picture = await app.screenshot();
    for (const name of ["membacaBtn", "menulisBtn", "keluarBtn"]) {
      const button = AppPage.find(tree, name);
      const [lowerLeft, , upperRight] = button.corners;
      // Beside the label, away from any rounded corner.
      const seen = app.colourAt(picture, [lowerLeft[0] + (upperRight[0] - lowerLeft[0]) * 0.08,
                                          (lowerLeft[1] + upperRight[1]) / 2]);
      const want = rgb(button);
      assert.ok(seen.every((c, i) => Math.abs(c - want[i]) < 24), `${name} shows ${seen}, not ${want}`);
    }
  });

  test("the reading lesson: a letter, then its Latin reading after one tap on Lanjut", async () => {
    await app.tap("membacaBtn");
    await app.waitForScene("ReadingLesson");
    let tree = await app.settled("satuHuruf/hurufImage");
    const letter = AppPage.find(tree, "Canvas/Board/satuHurufContainer/satuHuruf/hurufImage");
    const latin = AppPage.find(tree, "Canvas/Board/satuHurufContainer/satuHuruf/latinText");
    assert.equal(scale(latin), 0);
    // The letter's ink shows on the white board.
    const inked = pixelsUnlike(await app.screenshot(), letter, [255, 255, 255]);
    assert.ok(inked > 0.1 && inked < 0.9, `${Math.round(inked * 100)}% of the letter's box is ink`);

    const clipsBefore = await app.run("Module._engine_clips_read()");
    await app.tap("nextBtn");
    tree = await app.waitFor(
      (t) => scale(AppPage.find(t, "satuHuruf/latinText")) === 1, "the Latin reading");
    await sleep(1200);  // a second step, if one tap had counted twice, would be under way now
    tree = await app.dump();
    assert.equal(scale(AppPage.find(tree, "satuHuruf/latinText")), 1);
    assert.equal(AppPage.find(tree, "satuHuruf/latinText").text, latin.text);
    // The syllable was fetched when first wanted, and read.
    await app.until(`Module._engine_clips_read() > ${clipsBefore}`, "the syllable's clip", 5000);
    assert.ok(server.state.requests.some((r) => /^\/assets\/audio\/.+\.wav$/.test(r.path)));
  });

  test("a second finger is ignored while the first is down", async () => {
    const tree = await app.dump();
    const board = AppPage.find(tree, "Board");
    const next = AppPage.find(tree, "nextBtn");
    const [bx, by] = app.toPage([board.corners[0][0] + 60, board.corners[0][1] + 60]);
    const [nx, ny] = app.toPage(app.pointIn(next));
    const first = await app.page.touchscreen.touchStart(bx, by);
    await sleep(80);
    const second = await app.page.touchscreen.touchStart(nx, ny);
    await sleep(80);
    await second.end();
    await sleep(80);
    await first.end();
    await sleep(800);
    assert.equal(scale(AppPage.find(await app.dump(), "satuHuruf/latinText")), 1,
                 "the second finger's tap on Lanjut moved the lesson on");
  });

  test("tracing ba with a finger along its strokes: All Complete!", async () => {
    await app.tap("menuBtn");
    await app.waitFor((t) => t.scene === "MainMenu" && AppPage.find(t, "menuGroup").alpha === 1,
                      "the menu again");
    await app.tap("menulisBtn");
    await app.waitForScene("TracingPractice");
    await app.settled("huruf1");
    await app.tap("huruf1");
    const tree = await app.waitFor((t) => t.nodes.some((n) => n.activeInHierarchy &&
                                                      n.path.endsWith("drawContainer/ba_fatah")),
                                   "the first form of ba");
    const exercise = AppPage.find(tree, "Canvas/paintingCanvas/drawContainer/ba_fatah");
    const canvas = AppPage.find(tree, `${exercise.path}/canvas`);
    const before = await app.screenshot();
    for (const stroke of strokesOf(tree, exercise.path)) {
      await app.trace(stroke);
      await sleep(350);
    }
    const until = Date.now() + 5000;
    while (!app.logged("All Complete!") && Date.now() < until) await sleep(100);
    assert.ok(app.logged("All Complete!"), "the form was not complete");
    // The letter is painted where it was paper-faint before.
    await sleep(300);
    const changed = changedShare(before, await app.screenshot(), canvas);
    assert.ok(changed > 0.05, `only ${Math.round(changed * 1000) / 10}% of the canvas changed`);
    // The stars, then the next form; the finished one is saved on the way.
    await app.waitFor((t) => t.nodes.some((n) => n.activeInHierarchy && /drawContainer\/ba_/.test(n.path) &&
                                             !n.path.includes("ba_fatah")),
                      "the next form of ba");
    assert.ok(await app.run('Module.FS.analyzePath("/userdata/progress.json").exists'));
    assert.deepEqual(app.problems(), []);
  });

  test("the leave question: Escape or the back button asks, Ya goes back to the splash", async () => {
    await app.tap("menuBtn");  // the tracing screen's Menu
    await app.waitFor((t) => t.scene === "MainMenu" && AppPage.find(t, "menuGroup").alpha === 1,
                      "the menu again");
    await app.page.goBack();  // Android's back gesture
    await app.waitFor((t) => t.nodes.some((n) => n.name === "tidakBtn" && n.activeInHierarchy),
                      "the leave question");
    await app.settled("keluarPopUp");  // it takes no answer while it bounces in
    await app.tap("tidakBtn");
    // Closed once the pop-up itself is gone: its card goes a frame earlier,
    // and an Escape in that frame finds the pop-up still busy leaving.
    await app.waitFor((t) => !t.nodes.some((n) => n.name === "popUp" && n.activeInHierarchy),
                      "the question closed");
    await app.page.keyboard.press("Escape");
    await app.waitFor((t) => t.nodes.some((n) => n.name === "yaBtn" && n.activeInHierarchy),
                      "the leave question again");
    await app.settled("keluarPopUp");
    await app.tap("yaBtn");
    await app.waitForScene("Splash", 3000);
    assert.ok(app.logged("starts again at Splash"));
    await app.waitForScene("MainMenu", 6000);
    assert.deepEqual(app.problems(), []);
  });

  test("only the settings file, which this site has none of, is missing", () => {
    assert.deepEqual([...new Set(server.missing())], ["/settings.json"]);
  });

  test("the second start has no network: the offline copy shows the menu, keeps the progress, and speaks", async () => {
    // The first visit's copy is complete once the service worker is in
    // charge and has every clip.
    const clips = readdirSync(join(pageDir, "assets/audio")).filter((f) => f.endsWith(".wav"));
    await app.until("!!navigator.serviceWorker.controller", "the offline copy", 30000);
    await app.until(`caches.keys().then((names) => Promise.all(names.filter((n) => n.includes("clips"))
                       .map((n) => caches.open(n).then((c) => c.keys())))).then((kept) =>
                       kept.flat().length >= ${clips.length})`, "every clip kept", 60000);
    const asked = server.state.requests.length;
    await server.close();
    await app.page.setOfflineMode(true);
    await app.reload();
    // The traced form of ba was kept in the browser's storage, and read back in.
    const progress = await app.run(`(() => {
      const file = "/userdata/progress.json";
      return Module.FS.analyzePath(file).exists ? new TextDecoder().decode(Module.FS.readFile(file)) : "";
    })()`);
    assert.match(progress, /"ba"/, "the progress was not kept");
    await app.waitForScene("MainMenu", 10000);
    await app.settled("menuGroup/membacaBtn");
    await app.tap("membacaBtn");
    await app.waitForScene("ReadingLesson");
    await app.settled("satuHuruf/hurufImage");
    const read = await app.run("Module._engine_clips_read()");
    await app.tap("nextBtn");
    await app.until(`Module._engine_clips_read() > ${read}`, "the syllable, offline", 5000);
    assert.equal(server.state.requests.length, asked, "the site was asked while it was gone");
    assert.ok(!app.logged("No sound for"), "a clip was missing offline");
    assert.deepEqual(app.problems(), []);
  });
});

describe("the same app as the native build", () => {
  test("the reading lesson's screen matches the native program's, pixel for pixel within antialiasing", async () => {
    const seed = 11;
    const folder = mkdtempSync(join(tmpdir(), "hijaiyah-compare-"));
    try {
      writeFileSync(join(folder, "shot.txt"), "wait 2.5\nshot reading\n");
      execFileSync(nativeProgram, ["--headless", "--scene", "ReadingLesson", "--seed", String(seed),
                                   "--script", join(folder, "shot.txt"), "--screenshot-dir", folder]);
      const native = decodePng(readFileSync(join(folder, "reading.png")));
      const page = await startPageServer(pageDir);
      // 360 x 640 at three pixels a point: the native 1080 x 1920.
      const web = await AppPage.open(browser, `${page.url}?scene=ReadingLesson&seed=${seed}`, {
        viewport: { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
        userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile",
      });
      await web.settled("satuHuruf/hurufImage");
      await sleep(500);
      const shot = await web.screenshot();
      await web.page.close();
      await page.close();
      assert.deepEqual([shot.width, shot.height], [native.width, native.height]);
      // The same fonts, shaping and layout; antialiased edges may round apart.
      const { share, worst } = difference(native, shot, 16);
      assert.ok(share < 0.001,
                `${(share * 100).toFixed(2)}% of the pixels differ by more than 16 (worst ${worst})`);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
});

describe("a desktop browser without service workers", () => {
  test("a portrait column, the mouse, and each clip fetched when first wanted", async () => {
    const site = await startPageServer(pageDir);
    const desk = await AppPage.open(browser, `${site.url}?scene=ReadingLesson`, {
      viewport: { width: 1000, height: 700, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
      userAgent: "Mozilla/5.0 (X11; Linux x86_64) Chrome/126.0",
    }, () => delete Navigator.prototype.serviceWorker);
    try {
      const box = desk.screen;
      assert.deepEqual([box.width, box.height, box.left], [525, 700, 237.5], "a 3:4 column in the middle");
      await desk.settled("satuHuruf/hurufImage");
      assert.equal(await desk.run("Module._engine_clips_read()"), 0);
      await desk.click("nextBtn");
      await desk.waitFor((t) => scale(AppPage.find(t, "satuHuruf/latinText")) === 1, "the Latin reading");
      await desk.until("Module._engine_clips_read() === 1", "the syllable's clip", 5000);
      const clips = site.state.requests.filter((r) => r.path.startsWith("/assets/audio/"));
      assert.equal(clips.length, 1, "no offline copy, so no clip but the one wanted is fetched");
      assert.deepEqual(desk.problems(), []);
    } finally {
      await desk.page.close();
      await site.close();
    }
  });
});

describe("error reports over the browser's fetch", () => {
  test("an error in the page is posted as a form to the site's collector", async () => {
    const reports = [];
    const site = await startPageServer(pageDir, {
      "/settings.json": (request, response) => {
        response.writeHead(200, { "Content-Type": "application/json" });
        response.end(JSON.stringify({ errorReport: { primary: site.url.replace(/\/$/, "") } }));
      },
      "/ErrorLogCollector/error_collector.php": (request, response, body) => {
        reports.push({ type: request.headers["content-type"], form: new URLSearchParams(body.toString()) });
        response.writeHead(200, { "Content-Type": "text/plain" });
        response.end("ok");
      },
    });
    try {
      const page = await AppPage.open(browser, site.url);
      await page.run('setTimeout(() => { throw new Error("a fault in the page") }, 0), true');
      const ours = () => reports.find((r) => r.form.get("error_type")?.includes("a fault in the page"));
      const until = Date.now() + 10000;
      while (!ours() && Date.now() < until) await sleep(100);
      const report = ours();
      assert.ok(report, `no report of the fault came; ${reports.length} others did`);
      assert.equal(report.type, "application/x-www-form-urlencoded");
      assert.deepEqual([...report.form.keys()].sort(),
                       ["bundle_id", "device_type", "error_text", "error_type", "object_caller", "url"]);
      assert.ok(!page.logged("The browser could not fetch it"), "a report failed on the way");
      await page.page.close();
    } finally {
      await site.close();
    }
  });
});

test("no request left 127.0.0.1", () => {
  assert.ok(proxy.seen.length > 0, "the browser's traffic did not pass the proxy");
  assert.deepEqual(proxy.refused, []);
});

// Each stroke's receptors in order, as points a finger passes: the exercise's
// guidance lines, then each one's receptors lines0, lines1, ...
function strokesOf(tree, exercisePath) {
  const centre = (n) => [(n.corners[0][0] + n.corners[2][0]) / 2, (n.corners[0][1] + n.corners[2][1]) / 2];
  const strokes = [];
  for (let k = 0; ; ++k) {
    const line = `${exercisePath}/guidanceLines${k}`;
    if (!tree.nodes.some((n) => n.path === line)) break;
    const receptors = [];
    for (let j = 0; ; ++j) {
      const receptor = tree.nodes.find((n) => n.path === `${line}/lines${j}`);
      if (!receptor) break;
      receptors.push(centre(receptor));
    }
    strokes.push(alongLine(receptors, 14));
  }
  return strokes;
}

// The points of a polyline about STEP pixels apart.
function alongLine(points, step) {
  if (points.length === 1) return [points[0], points[0]];
  const out = [points[0]];
  for (let i = 1; i < points.length; ++i) {
    const [x0, y0] = points[i - 1], [x1, y1] = points[i];
    const parts = Math.max(1, Math.round(Math.hypot(x1 - x0, y1 - y0) / step));
    for (let p = 1; p <= parts; ++p) out.push([x0 + ((x1 - x0) * p) / parts, y0 + ((y1 - y0) * p) / parts]);
  }
  return out;
}

// The share of pixels of two pictures of one size whose colours differ by more
// than TOLERANCE in any channel, and the largest difference.
function difference(a, b, tolerance) {
  let differing = 0, worst = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    const d = Math.max(Math.abs(a.rgba[i] - b.rgba[i]), Math.abs(a.rgba[i + 1] - b.rgba[i + 1]),
                       Math.abs(a.rgba[i + 2] - b.rgba[i + 2]));
    worst = Math.max(worst, d);
    if (d > tolerance) differing += 1;
  }
  return { share: differing / (a.rgba.length / 4), worst };
}

function changedShare(before, after, node) {
  const [lowerLeft, , upperRight] = node.corners;
  let changed = 0, all = 0;
  for (let x = lowerLeft[0]; x < upperRight[0]; x += 5)
    for (let y = lowerLeft[1]; y < upperRight[1]; y += 5) {
      const a = app.colourAt(before, [x, y]), b = app.colourAt(after, [x, y]);
      all += 1;
      if (a.some((c, i) => Math.abs(c - b[i]) > 40)) changed += 1;
    }
  return changed / all;
}
