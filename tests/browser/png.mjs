// Reading the screenshots the tests take (Chromium's) and the native program
// writes: 8-bit RGB or RGBA PNG, not interlaced, into RGBA pixels, top row first.
import { inflateSync } from "node:zlib";

const channelsOf = { 2: 3, 6: 4 };  // colour type: RGB, RGBA

export function decodePng(file) {
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString("latin1", at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = channelsOf[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0)
        throw new Error("only 8-bit RGB or RGBA PNG without interlacing is read here");
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const rgba = Buffer.alloc(width * height * 4);
  const stride = width * channels;
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const line = unfilter(raw[y * (stride + 1)], raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)),
                          previous, channels);
    for (let x = 0; x < width; ++x) {
      const to = (y * width + x) * 4;
      for (let c = 0; c < 3; ++c) rgba[to + c] = line[x * channels + c];
      rgba[to + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, rgba };
}

function unfilter(filter, line, previous, step) {
  const out = Buffer.alloc(line.length);
  for (let i = 0; i < line.length; ++i) {
    const left = i >= step ? out[i - step] : 0;
    const up = previous[i];
    const upLeft = i >= step ? previous[i - step] : 0;
    let base = 0;
    if (filter === 1) base = left;
    else if (filter === 2) base = up;
    else if (filter === 3) base = (left + up) >> 1;
    else if (filter === 4) base = paeth(left, up, upLeft);
    out[i] = (line[i] + base) & 0xff;
  }
  return out;
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The colour at (x, y) of a decoded picture, [r, g, b].
export function pixel(picture, x, y) {
  const at = (Math.round(y) * picture.width + Math.round(x)) * 4;
  return [picture.rgba[at], picture.rgba[at + 1], picture.rgba[at + 2]];
}
