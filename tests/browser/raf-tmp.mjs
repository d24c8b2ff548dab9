import puppeteer from "puppeteer-core";
import { mkdtempSync } from "node:fs";
const mode = process.argv[2];
const base = ["--headless", "--no-first-run", `--user-data-dir=${mkdtempSync("/tmp/pp-")}`, "--no-sandbox", "--enable-unsafe-swiftshader"];
const args = mode === "gpu" ? base : [...base, "--disable-gpu"];
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", args, headless: true });
const page = await browser.newPage();
await page.emulate({ viewport: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true }, userAgent: "x" });
await page.goto("about:blank");
for (const kind of ["none", "2d", "webgl"]) {
  const r = await page.evaluate(async (kind) => {
    document.body.innerHTML = ""; const c = document.createElement("canvas"); c.width = 1081; c.height = 2401; c.style.width = "412px"; c.style.height = "915px"; document.body.appendChild(c);
    const g = kind === "2d" ? c.getContext("2d") : kind === "webgl" ? c.getContext("webgl") : null;
    const gaps = []; let last = performance.now(); let n = 0;
    await new Promise((done) => { const t = (now) => { gaps.push(now - last); last = now; n++;
      if (kind === "2d") { g.fillStyle = n % 2 ? "#fff" : "#eee"; g.fillRect(0, 0, 1081, 2401); }
      if (kind === "webgl") { g.clearColor(n % 2, 0.5, 0.5, 1); g.clear(g.COLOR_BUFFER_BIT); }
      if (n < 180) requestAnimationFrame(t); else done(); }; requestAnimationFrame(t); });
    gaps.sort((a, b) => a - b); return [gaps[gaps.length >> 1].toFixed(1), gaps[Math.floor(gaps.length * 0.99)].toFixed(1)];
  }, kind);
  console.log(mode, kind, r);
}
await browser.close();
