// tools/web/mergefall-page against the binary: the same flags, the same results.
// Physics may differ by floating point between the two builds, so positions are compared
// loosely and everything the rules fix (scenes, record, host calls, log, exit codes) exactly.
'use strict';
const { describe, test, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { REPO } = require('../browser.js');
const { readPng } = require('./helpers.js');

const PAGE = path.join(REPO, 'tools', 'web', 'mergefall-page');
const NATIVE = process.env.MF_NATIVE_BINARY || path.join(REPO, 'build', 'mergefall');
const haveNative = fs.existsSync(NATIVE);

function run(binary, args, cwd) {
  const r = spawnSync(binary, args, { cwd, encoding: 'utf8', timeout: 300000 });
  if (r.error) throw r.error;
  return { code: r.status, out: r.stdout, err: r.stderr };
}

const scratches = [];
function scratch() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mf-page-'));
  scratches.push(dir);
  return dir;
}
after(() => {
  for (const d of scratches) fs.rmSync(d, { recursive: true, force: true });
});

// Equal, but for numbers with a fraction, which may differ a little; texts that hold JSON
// (the saved record) are compared as what they hold.
function alike(a, b, where = '$') {
  if (typeof a === 'string' && typeof b === 'string' && a !== b && /^[[{]/.test(a)) {
    try {
      return alike(JSON.parse(a), JSON.parse(b), `${where}(json)`);
    } catch (e) {
      // not JSON: compared as text below
    }
  }
  if (typeof a === 'number' && typeof b === 'number') {
    if (Number.isInteger(a) && Number.isInteger(b)) assert.equal(b, a, where);
    else assert.ok(Math.abs(a - b) <= 0.05 * Math.max(1, Math.abs(a)), `${where}: ${a} vs ${b}`);
    return;
  }
  if (Array.isArray(a)) {
    assert.ok(Array.isArray(b), `${where}: array vs ${typeof b}`);
    assert.equal(b.length, a.length, `${where}.length`);
    a.forEach((v, i) => alike(v, b[i], `${where}[${i}]`));
    return;
  }
  if (a && typeof a === 'object') {
    assert.ok(b && typeof b === 'object', `${where}: object vs ${b}`);
    assert.deepEqual(Object.keys(b), Object.keys(a), `${where} keys`);
    for (const k of Object.keys(a)) alike(a[k], b[k], `${where}.${k}`);
    return;
  }
  assert.equal(b, a, where);
}

function pictureDifference(fa, fb) {
  const a = readPng(fa);
  const b = readPng(fb);
  assert.deepEqual([b.width, b.height], [a.width, a.height], `${path.basename(fa)} size`);
  let sum = 0;
  for (let i = 0; i < a.pixels.length; ++i) sum += Math.abs(a.pixels[i] - b.pixels[i]);
  return sum / a.pixels.length;
}

// The binary and the page, each in a folder of its own, with the same flags and data dir.
function both(args, seed) {
  const out = {};
  for (const [kind, binary] of [['native', NATIVE], ['page', PAGE]]) {
    const dir = scratch();
    fs.mkdirSync(path.join(dir, 'data'));
    for (const [name, text] of Object.entries(seed || {}))
      fs.writeFileSync(path.join(dir, 'data', name), Buffer.from(text, 'latin1'));
    out[kind] = { dir, ...run(binary, args, dir) };
  }
  return out;
}

function filesOf(dir) {
  const out = {};
  for (const n of fs.readdirSync(dir).sort()) {
    const p = path.join(dir, n);
    if (fs.statSync(p).isFile()) out[n] = fs.readFileSync(p);
  }
  return out;
}

const DEMO = path.join(REPO, 'tools', 'demo.script');

describe('the page driver', { skip: !haveNative && `no native binary at ${NATIVE}` }, () => {
  test('the demo script: the same screens, record, log and store as the binary', () => {
    const args = ['--headless', '--script', DEMO, '--data-dir', 'data', '--seed', '7', '--log', 'run.log'];
    const r = both(args);
    assert.equal(r.page.code, r.native.code, r.page.err);
    assert.equal(r.native.code, 0, r.native.err);
    alike(JSON.parse(fs.readFileSync(path.join(r.native.dir, 'state.json'), 'utf8')),
          JSON.parse(fs.readFileSync(path.join(r.page.dir, 'state.json'), 'utf8')));
    assert.equal(fs.readFileSync(path.join(r.page.dir, 'run.log'), 'utf8'),
                 fs.readFileSync(path.join(r.native.dir, 'run.log'), 'utf8'));
    alike(JSON.parse(fs.readFileSync(path.join(r.native.dir, 'data', 'prefs.json'), 'utf8')),
          JSON.parse(fs.readFileSync(path.join(r.page.dir, 'data', 'prefs.json'), 'utf8')));
    for (const shot of ['menu.png', 'match.png']) {
      const d = pictureDifference(path.join(r.native.dir, shot), path.join(r.page.dir, shot));
      assert.ok(d < 2, `${shot} differs by ${d.toFixed(2)} a channel on average`);
    }
    assert.equal(r.page.out, r.native.out);
  });

  // What a run starts from in its data dir, and what it leaves there.
  const stores = [
    { name: 'a store of an earlier run', seed: { 'prefs.json': '{\n  "dropHintSeen": "1"\n}\n' } },
    { name: 'a store that is not JSON', seed: { 'prefs.json': '{"gameData": broken' } },
    // The record's reader catches the JSON parser's exceptions: the page must too.
    { name: 'a saved record that is no JSON',
      seed: { 'prefs.json': '{"gameData": "{\\"level\\": 3, broken"}' } },
    { name: 'a saved record with a number too large',
      seed: { 'prefs.json': '{"gameData": "{\\"level\\": 1e999}"}' } },
    { name: 'a store with a member that is no string and an older aside copy',
      seed: { 'prefs.json': '{"dropHintSeen": "1", "gameData": 7}', 'prefs.json.damaged-1': 'old' } },
  ];
  for (const c of stores) {
    test(`${c.name}: the data dir ends as the binary leaves it`, () => {
      const script = path.join(scratch(), 'drop.script');
      fs.writeFileSync(script, 'until scene startScene 400\npress menuManage.onStartClick\n' +
                               'until scene mainScene 200\nframes 30\ntap 375 400\nseconds 1.5\n');
      const r = both(['--headless', '--script', script, '--data-dir', 'data'], c.seed);
      assert.equal(r.page.code, 0, r.page.err);
      assert.equal(r.page.err, r.native.err.split(r.native.dir).join(r.page.dir));
      const native = filesOf(path.join(r.native.dir, 'data'));
      const page = filesOf(path.join(r.page.dir, 'data'));
      assert.deepEqual(Object.keys(page), Object.keys(native));
      for (const n of Object.keys(native)) {
        if (n === 'prefs.json') alike(JSON.parse(native[n]), JSON.parse(page[n]), n);
        else assert.ok(page[n].equals(native[n]), `${n} differs`);
      }
    });
  }

  const failures = [
    { name: 'an unknown flag', args: ['--headless', '--frobnicate'], code: 2 },
    { name: 'a missing script', args: ['--headless', '--script', 'nowhere.script'], code: 2 },
    { name: 'a script line that cannot run', script: 'frames 10\nwiggle 3\n', code: 3 },
    { name: 'a script waiting in vain', script: 'until scene nowhereScene 20\n', code: 3 },
  ];
  for (const c of failures) {
    test(`${c.name}: exit ${c.code} and the same words`, () => {
      let args = c.args;
      if (c.script) {
        const dir = scratch();
        fs.writeFileSync(path.join(dir, 'bad.script'), c.script);
        args = ['--headless', '--script', path.join(dir, 'bad.script'), '--data-dir', path.join(dir, 'd')];
      }
      const r = both(args);
      assert.equal(r.native.code, c.code, r.native.err);
      assert.equal(r.page.code, c.code, r.page.err);
      assert.equal(r.page.err, r.native.err);
    });
  }
});
