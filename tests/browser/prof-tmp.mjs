import puppeteer from "puppeteer-core";
import { mkdtempSync, writeFileSync } from "node:fs";
import { startPageServer } from "./page-server.mjs";
import { AppPage, sleep } from "./app-page.mjs";
const server = await startPageServer("../../build/web");
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", args: ["--headless", "--no-sandbox", "--disable-gpu", `--user-data-dir=${mkdtempSync("/tmp/pp-")}`], headless: true });
const app = await AppPage.open(browser, `${server.url}?scene=ReadingLesson&seed=1`);
await app.settled("satuHuruf/hurufImage");
await app.cdp.send("Profiler.enable"); await app.cdp.send("Profiler.setSamplingInterval", { interval: 200 }); await app.cdp.send("Profiler.start");
const end = Date.now() + 5000; while (Date.now() < end) { await app.tap("nextBtn"); await sleep(1100); }
const { profile } = await app.cdp.send("Profiler.stop");
// self time per function
const self = new Map(); const total = profile.samples.length;
const byId = new Map(profile.nodes.map(n => [n.id, n]));
for (const id of profile.samples) { const n = byId.get(id); const k = n.callFrame.functionName || n.callFrame.url; self.set(k, (self.get(k) || 0) + 1); }
const parent = new Map(); for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
const chains = new Map();
for (const id of profile.samples) { const n = byId.get(id); if (!/Blit_|FillRect4|^4201/.test(n.callFrame.functionName)) continue; let p = parent.get(id), chain = [n.callFrame.functionName]; for (let k = 0; k < 5 && p; k++) { chain.push(byId.get(p).callFrame.functionName); p = parent.get(p); } const key = chain.join(" < "); chains.set(key, (chains.get(key) || 0) + 1); }
console.log([...chains.entries()].sort((a, b) => b[1] - a[1]).slice(0, 8).map(([k, v]) => `${(100 * v / total).toFixed(1)}% ${k}`).join("\n"));
console.log([...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, 30).map(([k, v]) => `${(100 * v / total).toFixed(1)}% ${k}`).join("\n"));
await browser.close(); await server.close();
