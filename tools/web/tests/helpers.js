// What the page's tests share: the served page, headless Chromium, a phone to emulate,
// the game's state snapshot, touches through the DevTools protocol, PNG pixels.
'use strict';
const fs = require('fs');
const zlib = require('zlib');
const { launchBrowser, pageDir } = require('../browser.js');
const { startServer } = require('../serve.js');

// A phone held upright: 412 x 915 CSS pixels at a pixel ratio of 2.625, with touch.
const PHONE = {
  viewport: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
             'Chrome/156.0.0.0 Mobile Safari/537.36',
};

async function startPage() {
  const { server, url } = await startServer(pageDir(), 0);
  const browser = await launchBrowser();
  return { server, url, browser, async close() {
    await browser.close();
    server.close();
  } };
}

// A tab of the game on the phone, in `context` (a browser context: its own storage),
// once the menu has been drawn. Console lines are kept in page.lines.
async function openGame(env, context, query = '?lang=en') {
  const page = await context.newPage();
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push(`pageerror: ${e.message}`));
  await page.emulate(PHONE);
  await page.goto(env.url + query);
  await waitForMenu(page);
  return page;
}

async function waitForMenu(page) {
  await page.waitForFunction(() => window.mfStats && window.mfStats.firstMenuFrameAt !== null,
                             { timeout: 60000, polling: 100 });
}

async function dump(page) {
  return JSON.parse(await page.evaluate(() => {
    const g = window.mfGame;
    const p = g._mf_web_dump();
    const text = g.UTF8ToString(p);
    g._free(p);
    return text;
  }));
}

// Polls the snapshot until `pred` holds; fails with the last snapshot's gist.
async function until(page, pred, what, timeout = 30000) {
  const end = Date.now() + timeout;
  let d;
  while (Date.now() < end) {
    d = await dump(page);
    if (pred(d)) return d;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}; scenes ${JSON.stringify(d && d.scenes)}`);
}

// Touches through the protocol; points are fractions of the page (x, y in 0..1).
class Fingers {
  constructor(page) {
    this.page = page;
    this.down = new Map();
  }
  async session() {
    if (!this.cdp) this.cdp = await this.page.createCDPSession();
    return this.cdp;
  }
  points() {
    return [...this.down].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 }));
  }
  async send(type) {
    await (await this.session()).send('Input.dispatchTouchEvent', { type, touchPoints: this.points() });
  }
  at(fx, fy) {
    const v = this.page.viewport();
    return { x: fx * v.width, y: fy * v.height };
  }
  async start(id, fx, fy) {
    this.down.set(id, this.at(fx, fy));
    await this.send('touchStart');
  }
  async move(id, fx, fy) {
    this.down.set(id, this.at(fx, fy));
    await this.send('touchMove');
  }
  async end(id) {
    this.down.delete(id);
    // The protocol lifts the points missing from a move; an end lifts every point.
    if (this.down.size > 0) await this.send('touchMove');
    else await this.send('touchEnd');
  }
  async tap(fx, fy, id = 1) {
    await this.start(id, fx, fy);
    await pause(60);
    await this.end(id);
  }
}

function pause(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

// The stored files of the page's origin, by name.
async function stored(page) {
  return page.evaluate(() => {
    const out = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const k = localStorage.key(i);
      if (k.startsWith('mergefall:')) out[k.slice('mergefall:'.length)] = localStorage.getItem(k);
    }
    return out;
  });
}

// RGBA pixels of an 8-bit RGBA or RGB PNG, not interlaced: what the game writes.
function readPng(file) {
  const buf = fs.readFileSync(file);
  let at = 8;
  let width = 0, height = 0, channels = 4;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at);
    const type = buf.toString('latin1', at + 4, at + 8);
    const data = buf.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error(`${file}: not 8-bit non-interlaced`);
      channels = { 2: 3, 6: 4 }[data[9]];
      if (!channels) throw new Error(`${file}: colour type ${data[9]}`);
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 0xff;
    }
    for (let x = 0; x < width; ++x)
      for (let k = 0; k < 4; ++k)
        out[(y * width + x) * 4 + k] = k < channels ? line[x * channels + k] : 255;
    prev = line;
  }
  return { width, height, pixels: out };
}

module.exports = { PHONE, startPage, openGame, waitForMenu, dump, until, Fingers, pause, stored, readPng };
