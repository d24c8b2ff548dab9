// The browser's only way out: Chromium started with this proxy (and loopback
// not bypassing it) sends every request here, its service workers' included.
// Requests for 127.0.0.1 go on; any other is refused and kept in `refused`,
// so a test can say that nothing left the machine.
import { createServer, request as forward } from "node:http";
import { connect } from "node:net";

export async function startLoopbackProxy() {
  const seen = [];
  const refused = [];
  const server = createServer((incoming, outgoing) => {
    let target;
    try {
      target = new URL(incoming.url);
    } catch {
      outgoing.writeHead(400).end();
      return;
    }
    seen.push(target.href);
    if (target.hostname !== "127.0.0.1" || target.protocol !== "http:") {
      refused.push(target.href);
      outgoing.writeHead(403).end("only 127.0.0.1");
      return;
    }
    const onward = forward(
      { host: "127.0.0.1", port: target.port || 80, path: target.pathname + target.search,
        method: incoming.method, headers: incoming.headers },
      (answer) => {
        outgoing.writeHead(answer.statusCode, answer.headers);
        answer.pipe(outgoing);
      });
    onward.on("error", () => outgoing.destroy());
    incoming.pipe(onward);
  });
  // https (and anything tunnelled) names its host here; none is allowed.
  server.on("connect", (incoming, socket) => {
    seen.push(`connect ${incoming.url}`);
    const [host, port] = incoming.url.split(":");
    if (host !== "127.0.0.1") {
      refused.push(`connect ${incoming.url}`);
      socket.end("HTTP/1.1 403 Forbidden\r\n\r\n");
      return;
    }
    const onward = connect(Number(port), host, () => {
      socket.write("HTTP/1.1 200 Connection Established\r\n\r\n");
      onward.pipe(socket);
      socket.pipe(onward);
    });
    onward.on("error", () => socket.destroy());
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return {
    seen,
    refused,
    // The flags that send all of Chromium's traffic here.
    chromiumArgs: [
      `--proxy-server=http://127.0.0.1:${server.address().port}`,
      "--proxy-bypass-list=<-loopback>",
    ],
    close: () => new Promise((done) => server.close(done)),
  };
}
