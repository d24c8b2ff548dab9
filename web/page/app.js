"use strict";
// The page's side of the app: the Module that emscripten's program runs in,
// the offline copy (the service worker), sound after the first tap, the back
// button as the app's Escape, and the spoken clips fetched in the background.

const loading = document.getElementById("loading");
const statusLine = document.getElementById("status");

// The app's log lines ("info: ...", "error: ...") go to the console at their level.
function logLine(text) {
  if (/^(error|exception):/.test(text)) console.error(text);
  else if (/^warning:/.test(text)) console.warn(text);
  else console.log(text);
}

// The page's own errors join the app's log, and so its error reports; not
// once the program has stopped, which cannot take them.
let stopped = false;
function tellApp(text) {
  if (stopped || !Module.calledRun) return;
  Module.ccall("engine_log_page_error", null, ["string"], [text]);
}
window.addEventListener("error", (e) =>
  tellApp(`${e.message} (${e.filename || "page"}:${e.lineno || 0})`));
window.addEventListener("unhandledrejection", (e) =>
  tellApp(`a promise failed: ${e.reason && e.reason.message ? e.reason.message : e.reason}`));

function showProblem(text) {
  loading.hidden = false;
  statusLine.hidden = false;
  statusLine.textContent = text;
}

// A settings file that the site serves beside the page (error report
// endpoints, say) is read before the program starts; there is none by default.
// Asked for at once, beside the program's own downloads, not after them.
const siteSettings = fetch("settings.json", { cache: "no-store" })
  .then((response) => (response.ok ? response.text() : null))
  .catch(() => null);

function readSiteSettings() {
  Module.addRunDependency("settings.json");
  siteSettings.then((text) => {
    if (text !== null) Module.FS.writeFile("/settings.json", text);
    Module.removeRunDependency("settings.json");
  });
}

// The child's progress and the parents' choices live in the browser's storage
// (IndexedDB), mounted where the program keeps its data (BrowserStorage) and
// read in before it starts; it hands back each file it writes. Where the
// browser keeps nothing (storage refused), they last as long as the page.
const userData = "/userdata";
function mountUserData() {
  const FS = Module.FS;
  FS.mkdir(userData);
  FS.mount(FS.filesystems.IDBFS, {}, userData);
  Module.addRunDependency("userdata");
  FS.syncfs(true, (error) => {
    if (error) console.warn("The progress cannot be kept in this browser: " + error);
    Module.removeRunDependency("userdata");
  });
}

// Browsers start sound only after a gesture; a tap's end is the one that counts
// on a phone. The context may be suspended again later (a call), so this stays.
function resumeSound() {
  const context = Module.SDL2 && Module.SDL2.audioContext;
  if (context && context.state !== "running") context.resume().catch(() => {});
}
for (const type of ["pointerup", "touchend", "mousedown", "keydown"])
  window.addEventListener(type, resumeSound, { capture: true, passive: true });

// The browser's back button (Android's back gesture) is the app's Escape; the
// page keeps one history entry of its own to catch it.
function catchBack() {
  history.pushState({ app: true }, "");
  window.addEventListener("popstate", () => {
    history.pushState({ app: true }, "");
    Module._engine_back();
  });
}

// Every clip is fetched once when the offline copy is in charge (it keeps what
// passes through it), a few at a time and after what the app asks for, so they
// all sound offline later. A data saver skips this; clips then come when first
// wanted.
async function fetchClipsInBackground() {
  if (navigator.connection && navigator.connection.saveData) return;
  let names;
  try {
    names = new TextDecoder().decode(Module.FS.readFile("/assets/audio/clips.txt")).split("\n");
  } catch (e) {
    return;  // a build without clips
  }
  const waiting = names.filter((n) => n);
  const fetchNext = async () => {
    for (let name; (name = waiting.shift());) {
      const url = "assets/audio/" + name + ".wav";
      if (await caches.match(url)) continue;
      const response = await fetch(url, { priority: "low" });
      if (!response.ok) continue;
      const bytes = new Uint8Array(await response.arrayBuffer());
      if (!Module.FS.analyzePath("/" + url).exists) Module.FS.writeFile("/" + url, bytes);
    }
  };
  // Offline, each stops at its first failure; a later visit goes on.
  await Promise.all([1, 2, 3, 4].map(() => fetchNext().catch(() => {})));
}

// A link may say where to start and how to seed the letters
// (?scene=ReadingLesson&seed=7); nothing else of the address reaches the app.
function linkArguments() {
  const query = new URLSearchParams(location.search);
  const given = [];
  for (const name of ["scene", "seed"])
    if (query.has(name)) given.push("--" + name, query.get(name));
  return given;
}

// The offline copy is made once the app runs, so it does not slow the first
// start; the clips follow some seconds later (past the splash and the menu's
// arrival, on a first visit), once it is in charge of the page.
const clipsAfterMs = 10000;
function keepOfflineCopy() {
  if (!("serviceWorker" in navigator)) return;  // no offline copy to fill
  const workers = navigator.serviceWorker;
  const later = () => setTimeout(fetchClipsInBackground, clipsAfterMs);
  if (workers.controller) later();
  else workers.addEventListener("controllerchange", later, { once: true });
  workers.register("sw.js").catch((e) => console.warn("No offline copy: " + e));
}

// WebGL draws the app where there is a graphics processor. Where WebGL runs
// on the processor instead (SwiftShader, llvmpipe: no GPU, or one the browser
// refuses), SDL's software renderer into a 2D canvas is several times faster:
// the emulated GPU's every frame must be read back to be shown.
// ?renderer=software or ?renderer=webgl chooses.
function chooseRenderer() {
  const asked = new URLSearchParams(location.search).get("renderer");
  if (asked === "software" || (asked !== "webgl" && webglIsEmulated()))
    ENV.SDL_RENDER_DRIVER = "software";
}

function webglIsEmulated() {
  const gl = document.createElement("canvas").getContext("webgl");
  if (!gl) return true;
  const names = gl.getExtension("WEBGL_debug_renderer_info");
  const renderer = names ? gl.getParameter(names.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
  gl.getExtension("WEBGL_lose_context")?.loseContext();
  return /swiftshader|llvmpipe|softpipe|software/i.test(renderer);
}

var Module = {
  canvas: document.getElementById("canvas"),
  arguments: linkArguments(),
  print: logLine,
  printErr: logLine,
  preRun: [readSiteSettings, mountUserData, chooseRenderer],
  onFirstFrame() {
    loading.hidden = true;
    performance.mark("hijaiyah-first-frame");
    catchBack();
    keepOfflineCopy();
  },
  onAbort(what) {
    stopped = true;
    showProblem("Aplikasi tidak dapat berjalan di peramban ini.");
    console.error("The app stopped: " + what);
  },
};
