// The app in a Chromium page, driven as a child would: nodes found in the
// app's own tree (the engine's dump: world corners in drawable pixels, y up),
// touched by one finger a little off their centres and held as a finger is,
// strokes traced with a hand that wobbles, and screenshots read back.
import { decodePng, pixel } from "./png.mjs";

// A mid-range Android phone held upright.
export const phone = {
  viewport: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
  userAgent:
    "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) " +
    "Chrome/126.0 Mobile Safari/537.36",
};

// Chromium's own traffic, off: its clock, sign-in and component updates
// would otherwise leave the machine, whatever a page does. WebGL runs on
// SwiftShader (there is no GPU); sound waits for a gesture as on a phone.
export const browserArgs = [
  "--disable-features=NetworkTimeServiceQuerying",
  "--gaia-url=http://127.0.0.1:9",
  "--component-updater=url-source=http://127.0.0.1:9",
  "--enable-unsafe-swiftshader",
  "--autoplay-policy=document-user-activation-required",
];

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The same wobble on every run, so a failure can be replayed.
function wobble(seed) {
  let state = seed >>> 0 || 1;
  return (size) => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return (state / 2 ** 32 - 0.5) * 2 * size;
  };
}

export class AppPage {
  constructor(page, seed = 7) {
    this.page = page;
    this.console = [];
    this.jitter = wobble(seed);
    page.on("console", (message) => this.console.push({ type: message.type(), text: message.text() }));
    page.on("pageerror", (error) => this.console.push({ type: "pageerror", text: error.message }));
  }

  // BEFORE, when given, is a script that runs before the page's own.
  static async open(browser, url, device = phone, before = null) {
    const app = new AppPage(await browser.newPage());
    app.cdp = await app.page.createCDPSession();
    await app.page.emulate(device);
    if (before) await app.page.evaluateOnNewDocument(before);
    await app.load(url);
    return app;
  }

  // The value of EXPRESSION in the page. Not puppeteer's evaluate, which runs
  // as a user gesture and so would let sound start before any tap.
  async run(expression) {
    const { result, exceptionDetails } = await this.cdp.send("Runtime.evaluate", {
      expression, returnByValue: true, awaitPromise: true, userGesture: false });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description}`);
    return result.value;
  }

  // Polls EXPRESSION in the page until it is true.
  async until(expression, what, timeout = 15000) {
    const end = Date.now() + timeout;
    while (Date.now() < end) {
      if (await this.run(expression).catch(() => false)) return;
      await sleep(50);
    }
    throw new Error(`waited ${timeout} ms for ${what}`);
  }

  // Loads URL and waits for the app's first frame.
  async load(url, timeout = 30000) {
    await this.page.goto(url, { waitUntil: "load", timeout });
    await this.until('performance.getEntriesByName("hijaiyah-first-frame").length > 0',
                     "the first frame", timeout);
    await this.measure();
  }

  async reload(timeout = 30000) {
    await this.load(this.page.url(), timeout);
  }

  async dump() {
    return JSON.parse(await this.run("Module.UTF8ToString(Module._engine_tree_json())"));
  }

  // Polls the tree until TEST(tree) holds.
  async waitFor(test, what, timeout = 15000) {
    const until = Date.now() + timeout;
    let tree;
    while (Date.now() < until) {
      tree = await this.dump();
      if (test(tree)) return tree;
      await sleep(100);
    }
    throw new Error(`waited ${timeout} ms for ${what}; the scene is ${tree?.scene}`);
  }

  // Waits until the node at PATH is on screen and still: its rect has an
  // area and has not moved for a few frames. Gives the tree then.
  async settled(path, timeout = 15000) {
    let last = "";
    let still = 0;
    return this.waitFor((tree) => {
      const node = tree.nodes.find((n) => n.activeInHierarchy && (n.path === path || n.path.endsWith("/" + path)));
      if (!node) return false;
      const [lowerLeft, , upperRight] = node.corners;
      const shown = upperRight[0] - lowerLeft[0] > 1 && upperRight[1] - lowerLeft[1] > 1 && node.alpha > 0.99;
      const now = JSON.stringify([node.corners, node.scale]);
      still = shown && now === last ? still + 1 : 0;
      last = now;
      return still >= 3;
    }, `${path} to come to rest`, timeout);
  }

  waitForScene(name, timeout) {
    return this.waitFor((tree) => tree.scene === name, `the scene ${name}`, timeout);
  }

  // The one active node at PATH, or whose path ends in /PATH (a name, or the
  // last parts of a path).
  static find(tree, path) {
    const active = tree.nodes.filter((n) => n.activeInHierarchy);
    const found = active.filter((n) => n.path === path || n.path.endsWith("/" + path));
    if (found.length !== 1) throw new Error(`${found.length} active nodes are ${path}`);
    return found[0];
  }

  // Where the canvas lies in the page and how many pixels it has.
  async measure() {
    this.screen = await this.run(`(() => {
      const canvas = document.getElementById("canvas");
      const box = canvas.getBoundingClientRect();
      return { left: box.left, top: box.top, width: box.width, height: box.height,
               pixelsWide: canvas.width, pixelsHigh: canvas.height };
    })()`);
    return this.screen;
  }

  // Drawable pixels (y up) to the page's CSS pixels.
  toPage([x, y]) {
    const s = this.screen;
    return [s.left + (x * s.width) / s.pixelsWide, s.top + ((s.pixelsHigh - y) * s.height) / s.pixelsHigh];
  }

  // A point inside NODE, up to a quarter of its size away from the centre.
  pointIn(node) {
    const [lowerLeft, , upperRight] = node.corners;
    const width = upperRight[0] - lowerLeft[0], height = upperRight[1] - lowerLeft[1];
    return [lowerLeft[0] + width / 2 + this.jitter(width / 4),
            lowerLeft[1] + height / 2 + this.jitter(height / 4)];
  }

  // A mouse click on the node, held a little.
  async click(path) {
    const node = AppPage.find(await this.dump(), path);
    const [x, y] = this.toPage(this.pointIn(node));
    await this.page.mouse.move(x, y);
    await this.page.mouse.down();
    await sleep(80);
    await this.page.mouse.up();
  }

  // A finger on the node for about a tenth of a second, sliding a little.
  async tap(path) {
    const node = AppPage.find(await this.dump(), path);
    const [x, y] = this.toPage(this.pointIn(node));
    const touch = this.page.touchscreen;
    await touch.touchStart(x, y);
    await sleep(60 + this.jitter(30));
    await touch.touchMove(x + this.jitter(3), y + this.jitter(3));
    await sleep(40);
    await touch.touchEnd();
  }

  // One finger down along POINTS (drawable pixels), a few pixels off the line.
  async trace(points, stepMs = 16) {
    const touch = this.page.touchscreen;
    const [first, ...rest] = points.map((p) => this.toPage(p));
    await touch.touchStart(first[0], first[1]);
    for (const [x, y] of rest) {
      await sleep(stepMs);
      await touch.touchMove(x + this.jitter(2), y + this.jitter(2));
    }
    await sleep(stepMs);
    await touch.touchEnd();
  }

  async screenshot() {
    return decodePng(Buffer.from(await this.page.screenshot({ type: "png" })));
  }

  // The screenshot's colour at a point of the tree (drawable pixels, y up).
  colourAt(picture, point) {
    const [x, y] = this.toPage(point);
    const scale = picture.width / this.page.viewport().width;
    return pixel(picture, Math.min(picture.width - 1, x * scale), Math.min(picture.height - 1, y * scale));
  }

  // Console lines the app logged as errors, and page errors; the site's
  // missing settings file (404) is not one.
  problems() {
    return this.console.filter((m) => (m.type === "error" || m.type === "pageerror") &&
                                      !/Failed to load resource: .* 404/.test(m.text));
  }

  logged(text) {
    return this.console.some((m) => m.text.includes(text));
  }
}

export { sleep };
