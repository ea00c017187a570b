#!/usr/bin/env node
// The page's figures, measured in headless Chromium beside the native build:
//   node tools/web/figures.js [--minutes M] [--native BINARY] [--play-only]
// - bytes sent for the page, compressed as the server sends them (cold cache);
// - navigation to the first frame of the game and of the menu (cold cache, median of 3);
// - the game's own work per frame, headless in the page against the native binary: the
//   same seeded autoplay run for two lengths, the difference over the frames between;
// - a window-sized page playing (autoplay, a filled board): frames held at 60 a second,
//   the game's work per frame with its drawing calls, and page memory (JS heap + wasm
//   memory) sampled over M minutes (default 1);
// - the full-board frame of bench/game/board_bench.cpp, in Chromium and natively (the
//   browser build's board_bench target, built here when missing).
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchBrowser, pageDir, REPO } = require('./browser.js');
const { startServer } = require('./serve.js');

const args = process.argv.slice(2);
const opt = (name, dflt) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : dflt;
};
const minutes = Number(opt('--minutes', '1'));
const native = opt('--native', path.join(REPO, 'build', 'mergefall'));
const playOnly = args.includes('--play-only');  // only the playing page (the long memory run)
const pause = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const mb = (n) => (n / (1 << 20)).toFixed(2);

async function coldLoad(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  const sizes = new Map();
  const urls = new Map();
  cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
  cdp.on('Network.loadingFinished', (e) => sizes.set(e.requestId, e.encodedDataLength));
  await page.emulate({ viewport: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true,
                                   hasTouch: true } });
  await page.goto(`${url}?lang=en`);
  await page.waitForFunction(() => window.mfStats && window.mfStats.firstMenuFrameAt !== null,
                             { timeout: 60000, polling: 50 });
  const t = await page.evaluate(() => ({ menu: window.mfStats.firstMenuFrameAt,
                                         booted: window.mfStats.bootedAt }));
  await pause(300);
  const files = [...sizes].map(([id, n]) => [urls.get(id).replace(url, '') || 'index.html', n]);
  await context.close();
  return { ...t, files, bytes: files.reduce((a, [, n]) => a + n, 0) };
}

function headlessRun(binary, frames, env = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mf-figures-'));
  const start = process.hrtime.bigint();
  const r = spawnSync(binary, ['--headless', '--autoplay', '--frames', String(frames), '--seed', '5',
                               '--data-dir', path.join(dir, 'data')],
                      { encoding: 'utf8', env: { ...process.env, ...env } });
  const wall = Number(process.hrtime.bigint() - start) / 1e6;
  fs.rmSync(dir, { recursive: true, force: true });
  if (r.status !== 0) throw new Error(`${binary} exited ${r.status}: ${r.stderr}`);
  const m = /main ran ([\d.]+) ms/.exec(r.stderr);
  return m ? Number(m[1]) : wall;
}

// Milliseconds a frame between `a` and `b` frames of the same seeded game, best of 3.
function perFrame(binary, a, b, env) {
  const runs = [];
  for (let i = 0; i < 3; ++i) runs.push((headlessRun(binary, b, env) - headlessRun(binary, a, env)) / (b - a));
  return Math.min(...runs);
}

async function playing(browser, url, view, seconds) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: view });
  const cdp = await page.createCDPSession();
  await page.goto(`${url}?lang=en&autoplay=normal`);
  await page.waitForFunction(() => window.mfStats && window.mfStats.firstMenuFrameAt !== null,
                             { timeout: 60000 });
  await pause(45000);  // the bot fills the board
  const memory = async () => {
    const heap = await cdp.send('Runtime.getHeapUsage');
    const wasm = await page.evaluate(() => window.mfGame.HEAP8.buffer.byteLength);
    return { js: heap.usedSize, wasm, total: heap.usedSize + wasm };
  };
  const samples = [];
  const t0 = Date.now();
  const f0 = await page.evaluate(() => window.mfStats.frames);
  let work = [];
  while (Date.now() - t0 < seconds * 1000) {
    await pause(Math.min(30000, seconds * 1000 / 4));
    const s = await page.evaluate(() => ({ frames: window.mfStats.frames,
                                           work: window.mfStats.work.splice(0) }));
    work = work.concat(s.work);
    samples.push({ at: (Date.now() - t0) / 1000, ...(await memory()), frames: s.frames });
  }
  const elapsed = (Date.now() - t0) / 1000;
  const frames = samples[samples.length - 1].frames - f0;
  // The snapshot holds the frame up: taken once, after the count.
  const balls = await page.evaluate(() => {
    const g = window.mfGame;
    const p = g._mf_web_dump();
    const t = g.UTF8ToString(p);
    g._free(p);
    return JSON.parse(t).BallList.length;
  });
  await context.close();
  work.sort((x, y) => x - y);
  return { elapsed, frames, dropped: Math.max(0, 1 - frames / (60 * elapsed)),
           workMean: work.reduce((x, y) => x + y, 0) / work.length,
           workP95: work[Math.floor(work.length * 0.95)], samples, balls };
}

const BENCH = 'BM_FullBoardAtPlayerPace';

function benchLine(lines) {
  const line = lines.find((l) => l.startsWith(BENCH));
  return line ? line.replace(/\s+/g, ' ') : null;
}
const benchUs = (line) => {
  const m = / ([\d.]+) (ns|us|ms) /.exec(line || '');
  return m ? Number(m[1]) * { ns: 1e-3, us: 1, ms: 1e3 }[m[2]] : NaN;
};

async function fullBoard(browser) {
  const build = path.join(REPO, 'build-web');
  const r = spawnSync('cmake', ['--build', build, '--target', 'board_bench', '-j', '4'],
                      { encoding: 'utf8', env: { NODE_PATH: '/usr/share/nodejs', ...process.env } });
  if (r.status !== 0) return { error: `cannot build board_bench: ${r.stdout}${r.stderr}` };
  const { server, url } = await startServer(path.join(build, 'web'), 0);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  let lines;
  try {
    await page.goto(`${url}board_bench.js`);
    await page.addScriptTag({ url: `${url}board_bench.js` });
    lines = await page.evaluate(async (filter) => {
      const out = [];
      const m = await window.createBoardBench({ print: (t) => out.push(t), printErr: (t) => out.push(t) });
      m.callMain([`--benchmark_filter=${filter}`, '--benchmark_min_time=2']);
      return out;
    }, BENCH);
  } finally {
    await context.close();
    server.close();
  }
  const nativeBench = path.join(REPO, 'build', 'bench', 'board_bench');
  let nativeLine = null;
  if (fs.existsSync(nativeBench)) {
    const n = spawnSync(nativeBench, [`--benchmark_filter=${BENCH}`, '--benchmark_min_time=2'], { encoding: 'utf8' });
    nativeLine = benchLine(n.stdout.split('\n'));
  }
  return { page: benchLine(lines), native: nativeLine };
}

async function main() {
  const { server, url } = await startServer(pageDir(), 0);
  const browser = await launchBrowser();
  try {
    if (!playOnly) await loadsAndFrames(browser, url);
    await play(browser, url);
  } finally {
    await browser.close();
    server.close();
  }
}

async function loadsAndFrames(browser, url) {
  {
    const loads = [];
    for (let i = 0; i < 3; ++i) loads.push(await coldLoad(browser, url));
    console.log('bytes sent (cold, compressed as served):');
    for (const [f, n] of loads[0].files) console.log(`  ${f.padEnd(24)} ${n}`);
    console.log(`  total ${loads[0].bytes} bytes = ${mb(loads[0].bytes)} MB`);
    console.log(`navigation to the game's first frame: ${median(loads.map((l) => l.booted)).toFixed(0)} ms; ` +
                `to the first menu frame: ${median(loads.map((l) => l.menu)).toFixed(0)} ms (median of 3)`);

    if (fs.existsSync(native)) {
      const a = 10000, b = 60000;
      const n = perFrame(native, a, b);
      const p = perFrame(path.join(__dirname, 'mergefall-page'), a, b, { MF_PAGE_TIMING: '1' });
      console.log(`headless frame (seeded autoplay, frames ${a}..${b}): native ${(n * 1000).toFixed(1)} us, ` +
                  `page ${(p * 1000).toFixed(1)} us, ratio ${(p / n).toFixed(2)}`);
    } else {
      console.log(`no native binary at ${native}: no headless ratio`);
    }

    const fb = await fullBoard(browser);
    if (fb.error) {
      console.log(fb.error);
    } else {
      console.log(`full board frame (${BENCH}): page ${fb.page}`);
      console.log(`                                       native ${fb.native}`);
      console.log(`  ratio ${(benchUs(fb.page) / benchUs(fb.native)).toFixed(2)}`);
    }

  }
}

async function play(browser, url) {
  {
    for (const [name, view] of [
      ['phone 412x915 @2.625', { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true }],
      ['window 1280x800 @1', { width: 1280, height: 800, deviceScaleFactor: 1 }]]) {
      const r = await playing(browser, url, view, minutes * 60);
      console.log(`${name}: ${r.frames} frames in ${r.elapsed.toFixed(1)} s, dropped ${(100 * r.dropped).toFixed(2)} %; ` +
                  `game work a frame (with drawing calls) mean ${r.workMean.toFixed(2)} ms, p95 ${r.workP95.toFixed(2)} ms`);
      for (const s of r.samples)
        console.log(`  t=${s.at.toFixed(0)}s js ${mb(s.js)} MB + wasm ${mb(s.wasm)} MB = ${mb(s.total)} MB`);
      console.log(`  balls on the board at the end: ${r.balls}`);
    }
  }
}

main().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
