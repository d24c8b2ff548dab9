// The receiver's pages in a real browser: a report full of markup, script and
// odd characters shows as text, and nothing of it runs.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, test } from "node:test";
import { launchChromium } from "./chromium.mjs";

const build = resolve(process.env.HIJAIYAH_BUILD ?? new URL("../../build", import.meta.url).pathname);
const hostile = {
  bundle_id: `org.x_1.0"><script>window.pwned=1</script>_ANDROID`,
  device_type: `<img src=x onerror="window.pwned=2">`,
  url: `javascript:window.pwned=3`,
  object_caller: `</pre></dd><iframe src="data:text/html,x"></iframe>`,
  error_type: `Boom 12 <b onmouseover="window.pwned=4">bold</b> & 'quotes' "too"`,
  error_text: `<script>window.pwned=5</script>\n<style>body{display:none}</style>خطأ`,
};

let receiver;
let base;
let folder;
let browser;

function startReceiver() {
  folder = mkdtempSync(join(tmpdir(), "hijaiyah-pages-"));
  receiver = spawn(join(build, "hijaiyah-report-receiver"),
                   ["--port", "0", "--database", join(folder, "reports.db")]);
  return new Promise((done, fail) => {
    let output = "";
    receiver.stdout.on("data", (chunk) => {
      output += chunk;
      const found = output.match(/Listening on (http:\/\/127\.0\.0\.1:\d+)/);
      if (found) done(found[1]);
    });
    receiver.on("exit", (code) => fail(new Error(`the receiver stopped (${code}): ${output}`)));
  });
}

async function post(fields) {
  const answer = await fetch(`${base}/ErrorLogCollector/error_collector.php`, {
    method: "POST",
    headers: { "Content-Type": "application/x-www-form-urlencoded" },
    body: new URLSearchParams(fields).toString(),
  });
  assert.equal(answer.status, 200, await answer.text());
}

before(async () => {
  base = await startReceiver();
  await post(hostile);
  await post({ ...hostile, error_type: "Boom 99 <b onmouseover=\"window.pwned=4\">bold</b> & 'quotes' \"too\"" });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  receiver?.kill("SIGTERM");
  if (folder) rmSync(folder, { recursive: true, force: true });
});

// Opens PATH and fails on any dialog, script error or request beyond the page itself.
async function open(path) {
  const page = await browser.newPage();
  const problems = [];
  page.on("dialog", (dialog) => { problems.push(`dialog: ${dialog.message()}`); dialog.dismiss(); });
  page.on("pageerror", (error) => problems.push(`script error: ${error.message}`));
  page.on("request", (request) => {
    if (request.url() !== `${base}${path}` && !request.url().startsWith(`${base}/groups/`))
      problems.push(`request: ${request.url()}`);
  });
  await page.goto(`${base}${path}`, { waitUntil: "load" });
  return { page, problems };
}

async function injected(page) {
  return page.evaluate(() => ({
    pwned: String(window.pwned),
    elements: document.querySelectorAll("script, img, iframe, b, body style").length,
    visible: getComputedStyle(document.body).display,
  }));
}

test("the groups page shows a hostile error type as text, in one group", async () => {
  const { page, problems } = await open("/");
  const row = await page.$eval("tbody tr", (tr) => [...tr.cells].map((cell) => cell.textContent));
  assert.equal(row[0], "Boom # <b onmouseover=\"window.pwned=#\">bold</b> & 'quotes' \"too\"");
  assert.equal(row[1], "2");
  assert.deepEqual(await injected(page), { pwned: "undefined", elements: 0, visible: "block" });
  await page.screenshot({ path: join(folder, "groups.png") });
  assert.deepEqual(problems, []);
  await page.close();
});

test("a group's page shows every field of its reports as text", async () => {
  const { page, problems } = await open("/");
  await Promise.all([page.waitForNavigation(), page.click("tbody tr a")]);
  const text = await page.$eval("body", (body) => body.innerText);
  for (const value of Object.values(hostile).slice(0, 4)) assert.ok(text.includes(value), value);
  assert.ok(text.includes("<script>window.pwned=5</script>"));
  assert.ok(text.includes("خطأ"));
  assert.deepEqual(await injected(page), { pwned: "undefined", elements: 0, visible: "block" });
  await page.hover("section pre");
  assert.equal(await page.evaluate(() => window.pwned), undefined);
  if (process.env.HIJAIYAH_SHOTS) await page.screenshot({ path: join(process.env.HIJAIYAH_SHOTS, "report-group.png"), fullPage: true });
  assert.deepEqual(problems, []);
  await page.close();
});
