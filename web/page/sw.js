"use strict";
// The app's offline copy. Installing stores the page, the program and its
// assets, which the build lists and hashes into the version; the spoken clips
// are stored as they are first fetched. What the page asks of its own site is
// answered from the store when it is there and from the network otherwise, so
// after one visit the app starts with no network at all. A new build is a new
// version: installed in the background, it takes over on the next start and
// drops the stores of the one before.
const PAGE_STORE = "hijaiyah-page-@VERSION@";
const CLIP_STORE = "hijaiyah-clips-@CLIP_VERSION@";
const KEPT = [
  "./",
  @PRECACHE@
];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(PAGE_STORE)
      // Asked again of the site, which answers "not modified" for what the page just got.
      .then((store) => store.addAll(KEPT.map((url) => new Request(url, { cache: "no-cache" }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  const current = [PAGE_STORE, CLIP_STORE];
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names
            .filter((name) => name.startsWith("hijaiyah-") && !current.includes(name))
            .map((name) => caches.delete(name)),
        ),
      )
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  if (url.pathname.endsWith("/settings.json")) return event.respondWith(fresh(request));
  const clip = url.pathname.includes("/assets/audio/");
  event.respondWith(answer(request, clip ? CLIP_STORE : PAGE_STORE));
});

// The site's settings as they are now; offline, the last ones it had (a site
// without any answers 404 either way).
async function fresh(request) {
  const store = await caches.open(PAGE_STORE);
  try {
    const response = await fetch(request);
    if (response.ok) await store.put(request, response.clone());
    else await store.delete(request);
    return response;
  } catch (e) {
    return (await store.match(request)) || new Response("", { status: 404, statusText: "Offline" });
  }
}

async function answer(request, storeName) {
  const store = await caches.open(storeName);
  const kept = await store.match(request, { ignoreSearch: true });
  if (kept) return kept;
  const response = await fetch(request);
  if (response.ok) await store.put(request, response.clone());
  return response;
}
