// A static web server for the browser build's page on 127.0.0.1, as a plain
// site host would serve it: the types browsers need (wasm streams only as
// application/wasm), gzip for whoever accepts it, no caching by the browser
// beyond what the page's service worker keeps (every answer is checked
// again, and "not modified" when its ETag still holds). It counts the bytes it sends
// and can take extra routes (a settings file, an error report endpoint).
import { createReadStream, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, resolve, sep } from "node:path";
import { createGzip } from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".wav": "audio/wav",
  ".txt": "text/plain; charset=utf-8",
};

// ROUTES: {"/path": (request, response, body) => void}, answered before files.
export async function startPageServer(folder, routes = {}) {
  const root = resolve(folder) + sep;
  const state = { sentBytes: 0, requests: [] };
  const sockets = new Set();
  const server = createServer((request, response) => {
    const chunks = [];
    request.on("data", (chunk) => chunks.push(chunk));
    request.on("end", () => {
      const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
      const entry = { method: request.method, path, status: 0 };
      state.requests.push(entry);
      response.on("finish", () => (entry.status = response.statusCode));
      countBytes(response, state);
      const route = routes[path];
      if (route) return route(request, response, Buffer.concat(chunks));
      serveFile(root, path, request, response);
    });
  });
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    state,
    // What the browser asked for that was not there.
    missing: () => state.requests.filter((r) => r.status === 404).map((r) => r.path),
    // The network is cut: nothing listens and open connections drop.
    async close() {
      for (const socket of sockets) socket.destroy();
      await new Promise((done) => server.close(done));
    },
  };
}

function countBytes(response, state) {
  const write = response.write.bind(response);
  const end = response.end.bind(response);
  response.write = (chunk, ...rest) => {
    if (chunk) state.sentBytes += Buffer.byteLength(chunk);
    return write(chunk, ...rest);
  };
  response.end = (chunk, ...rest) => {
    if (chunk && typeof chunk !== "function") state.sentBytes += Buffer.byteLength(chunk);
    return end(chunk, ...rest);
  };
}

function serveFile(root, path, request, response) {
  const file = join(root, normalize(path.endsWith("/") ? path + "index.html" : path));
  if (!file.startsWith(root)) return answer(response, 403, "forbidden");
  let info;
  try {
    info = statSync(file);
  } catch {}
  if (!info?.isFile()) return answer(response, 404, "not found");
  const size = info.size;
  const tag = `"${size}-${Math.round(info.mtimeMs)}"`;
  const headers = {
    "Content-Type": types[extname(file)] ?? "application/octet-stream",
    "Cache-Control": "no-cache",
    ETag: tag,
  };
  if (request.headers["if-none-match"] === tag) {
    response.writeHead(304, headers);
    return response.end();
  }
  if (request.method === "HEAD") {
    response.writeHead(200, { ...headers, "Content-Length": size });
    return response.end();
  }
  if (/\bgzip\b/.test(request.headers["accept-encoding"] ?? "")) {
    response.writeHead(200, { ...headers, "Content-Encoding": "gzip", Vary: "Accept-Encoding" });
    createReadStream(file).pipe(createGzip({ level: 6 })).pipe(response);
  } else {
    response.writeHead(200, { ...headers, "Content-Length": size });
    createReadStream(file).pipe(response);
  }
}

function answer(response, status, text) {
  response.writeHead(status, { "Content-Type": "text/plain" });
  response.end(text);
}
