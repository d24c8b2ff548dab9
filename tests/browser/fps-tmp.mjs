import puppeteer from "puppeteer-core";
import { mkdtempSync } from "node:fs";
import { startPageServer } from "./page-server.mjs";
import { AppPage, phone, sleep } from "./app-page.mjs";
const server = await startPageServer("../../build/web");
const [mode, query] = [process.argv[2], process.argv[3] ?? ""];
const base = ["--headless", "--no-first-run", `--user-data-dir=${mkdtempSync("/tmp/pp-")}`, "--no-sandbox", "--enable-unsafe-swiftshader"];
const args = mode === "gpu" ? base : [...base, "--disable-gpu"];
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", args, headless: true });
const app = await AppPage.open(browser, `${server.url}?scene=ReadingLesson&seed=1${query}`);
await app.settled("satuHuruf/hurufImage");
await app.run(`(() => { window.g = []; let last = performance.now(); const t = (n) => { g.push(n - last); last = n; requestAnimationFrame(t); }; requestAnimationFrame(t); })()`);
const end = Date.now() + 11000; while (Date.now() < end) { await app.tap("nextBtn"); await sleep(1100); }
const g = (await app.run("g")).sort((a, b) => a - b);
console.log(mode, query, "frames", g.length, "p50", g[g.length >> 1].toFixed(1), "p99", g[Math.floor(g.length * 0.99)].toFixed(1), JSON.parse(await app.run("Module.UTF8ToString(Module._engine_frame_stats_json())")));
console.log(await app.run("(() => { const c = document.createElement('canvas').getContext('webgl'); const e = c.getExtension('WEBGL_debug_renderer_info'); return e ? c.getParameter(e.UNMASKED_RENDERER_WEBGL) : 'n/a' })()"));
console.log(app.console.filter(m => m.text.includes("DBG")).map(m => m.text).slice(-4).join("\n")); await browser.close(); await server.close();
