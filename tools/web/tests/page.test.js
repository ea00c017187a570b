// The page in headless Chromium on an emulated phone: boot, a match played by touch,
// reload, going to the background, the back gesture, two tabs, damaged storage.
'use strict';
const { describe, test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./helpers.js');

// Where the menu's Start button and the play area are, as fractions of the phone's page.
const START = [0.5, 0.594];
const AIM_Y = 0.3;

let env;
before(async () => {
  env = await h.startPage();
});
after(async () => {
  if (env) await env.close();
});

async function fresh() {
  return env.browser.createBrowserContext();
}

async function startMatch(page, fingers) {
  await fingers.tap(...START);
  return h.until(page, (d) => d.scenes.includes('mainScene') && d.nowBall, 'the match');
}

// Drops a ball at x (a fraction of the width) and waits for the next one.
async function drop(page, fingers, fx) {
  const before = (await h.dump(page)).gameData.dropBallNums;
  await fingers.start(1, 0.5, AIM_Y);
  await fingers.move(1, fx, AIM_Y);
  await h.pause(50);
  await fingers.end(1);
  return h.until(page, (d) => d.gameData.dropBallNums === before + 1 && d.nowBall &&
                              d.nowBall.ballState === -2, `drop ${before + 1}`);
}

describe('the page', () => {
  test('boots to the menu full-window at the pixel ratio, nothing to scroll', async () => {
    const context = await fresh();
    const page = await h.openGame(env, context);
    const d = await h.dump(page);
    assert.deepEqual(d.scenes, ['startScene']);
    const look = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const se = document.scrollingElement;
      return { w: c.width, h: c.height, scrollW: se.scrollWidth, scrollH: se.scrollHeight,
               innerW: innerWidth, innerH: innerHeight, title: document.title,
               manifest: document.querySelector('link[rel=manifest]').href,
               loading: !!document.getElementById('loading'),
               selectable: getComputedStyle(document.body).userSelect,
               touchAction: getComputedStyle(c).touchAction };
    });
    assert.ok(Math.abs(look.w - 412 * 2.625) <= 1, `canvas width ${look.w}`);
    assert.ok(Math.abs(look.h - 915 * 2.625) <= 1, `canvas height ${look.h}`);
    assert.ok(look.scrollW <= look.innerW && look.scrollH <= look.innerH, 'the page scrolls');
    assert.equal(look.title, 'Merge Fall');
    assert.equal(look.selectable, 'none');
    assert.equal(look.touchAction, 'none');
    assert.equal(look.loading, false, 'the loading cover stays');
    const manifest = await (await fetch(look.manifest.replace(/^.*\/\/[^/]+\//, env.url))).json();
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.ok(manifest.icons.some((i) => i.sizes === '512x512'));
    assert.ok(!page.lines.some((l) => /pageerror|emscripten/i.test(l)), page.lines.join('\n'));
    await context.close();
  });

  test('a match played by touch; the first finger owns the aim until it lifts', async () => {
    const context = await fresh();
    const page = await h.openGame(env, context);
    // Sound held back, as a phone's browser holds it until the first touch (headless
    // Chromium lets it play at once).
    const sound = () => page.evaluate(() => window.mfGame.SDL2.audioContext.state);
    await page.evaluate(() => window.mfGame.SDL2.audioContext.suspend());
    assert.equal(await sound(), 'suspended');
    const fingers = new h.Fingers(page);
    await startMatch(page, fingers);
    assert.equal(await sound(), 'running', 'no sound after the first touch');
    await drop(page, fingers, 0.3);
    await drop(page, fingers, 0.7);

    // A first finger aims left; a second one lands right, moves and lifts: ignored.
    let d = await h.dump(page);
    const drops = d.gameData.dropBallNums;
    await fingers.start(1, 0.2, AIM_Y);
    await fingers.move(1, 0.25, AIM_Y);
    await fingers.start(2, 0.8, AIM_Y);
    await fingers.move(2, 0.85, AIM_Y);
    await h.pause(300);
    d = await h.dump(page);
    assert.ok(d.nowBall.x < 0, `the aim followed the second finger: x ${d.nowBall.x}`);
    await fingers.end(2);
    await h.pause(300);
    d = await h.dump(page);
    assert.equal(d.gameData.dropBallNums, drops, 'the second finger dropped the ball');
    assert.equal(d.nowBall.ballState, -2);
    // The first one lifts: the drop, where it aimed.
    await fingers.end(1);
    d = await h.until(page, (s) => s.gameData.dropBallNums === drops + 1, 'the first finger\'s drop');
    await context.close();
  });

  test("the page's safe-area insets reach the game as device pixels", async () => {
    const context = await fresh();
    const page = await context.newPage();
    await page.emulate(h.PHONE);
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 40, bottom: 30 } });
    await page.goto(`${env.url}?lang=en`);
    await h.waitForMenu(page);
    const inset = () => page.evaluate(() => [window.mfGame._mf_web_safe_area_of(0),
                                             window.mfGame._mf_web_safe_area_of(1)]);
    assert.deepEqual(await inset(), [Math.round(40 * 2.625), Math.round(30 * 2.625)]);
    // Turned or resized, the page tells the game again.
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 20, bottom: 0 } });
    await page.setViewport({ ...h.PHONE.viewport, height: 900 });
    await h.pause(300);
    assert.deepEqual(await inset(), [Math.round(20 * 2.625), 0]);
    await context.close();
  });

  test('mouse and keys as on the desktop, in a wide window', async () => {
    const context = await fresh();
    const page = await context.newPage();
    page.lines = [];
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(`${env.url}?lang=en`);
    await h.waitForMenu(page);
    // The 9:16 frame stands in the middle of the window.
    await page.mouse.click(640, 800 * START[1]);
    await h.until(page, (d) => d.scenes.includes('mainScene') && d.nowBall, 'the match');
    await page.mouse.move(700, 800 * AIM_Y);
    await page.mouse.down();
    await page.mouse.move(560, 800 * AIM_Y, { steps: 4 });
    let d = await h.dump(page);
    assert.ok(d.nowBall.x < 0, `the aim did not follow the mouse: x ${d.nowBall.x}`);
    await page.mouse.up();
    d = await h.until(page, (s) => s.gameData.dropBallNums === 1 && s.nowBall &&
                                   s.nowBall.ballState === -2, 'the mouse\'s drop');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Space');
    await h.until(page, (s) => s.gameData.dropBallNums === 2, 'the space key\'s drop');
    await page.keyboard.press('Escape');
    await h.until(page, (s) => s.screens.mainManage.pauseView === true, 'escape pausing');
    await context.close();
  });

  test('a reload in the middle of a match brings the board back', async () => {
    const context = await fresh();
    let page = await h.openGame(env, context);
    let fingers = new h.Fingers(page);
    await startMatch(page, fingers);
    await drop(page, fingers, 0.3);
    await drop(page, fingers, 0.6);
    const before = await h.until(page, (d) => d.BallList.length >= 2, 'two balls on the board');
    const saved = JSON.parse((await h.stored(page))['prefs.json']);
    assert.ok(saved.gameData.includes('"BallList"'), 'no board in storage');
    await page.reload();
    await h.waitForMenu(page);
    fingers = new h.Fingers(page);
    const after = await startMatch(page, fingers);
    assert.equal(after.BallList.length, before.BallList.length);
    assert.equal(after.gameData.dropBallNums, before.gameData.dropBallNums);
    assert.deepEqual(after.BallList.map((b) => b.layer).sort(), before.BallList.map((b) => b.layer).sort());
    await context.close();
  });

  test('hidden: the store is written and the match pauses; visible: it stays paused', async () => {
    const context = await fresh();
    const page = await h.openGame(env, context);
    const fingers = new h.Fingers(page);
    await startMatch(page, fingers);
    await drop(page, fingers, 0.4);
    const other = await context.newPage();
    await other.bringToFront();  // the game's tab goes to the background
    await h.pause(300);
    assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
    const d = await h.dump(page);
    const saved = JSON.parse((await h.stored(page))['prefs.json']);
    assert.equal(saved.gameData, d.stored, 'storage does not hold the record the game has');
    assert.ok(page.lines.includes('app: to the background'), page.lines.join('\n'));
    await page.bringToFront();
    const back = await h.until(page, (s) => s.screens.mainManage.pauseView === true, 'the pause screen');
    await h.pause(500);
    assert.equal((await h.dump(page)).screens.mainManage.pauseView, true, 'the match went on');
    assert.ok(page.lines.includes('app: back in the foreground'));
    assert.equal(back.gameData.dropBallNums, 1);
    await context.close();
  });

  test('the back gesture during a match pauses it and stays on the page', async () => {
    const context = await fresh();
    const page = await h.openGame(env, context);
    const fingers = new h.Fingers(page);
    await startMatch(page, fingers);
    await h.pause(600);  // the page arms its history entry within a few frames
    const address = page.url();
    await page.goBack({ timeout: 2000 }).catch(() => {});
    await h.until(page, (d) => d.screens.mainManage.pauseView === true, 'the pause screen');
    assert.equal(page.url(), address);
    assert.ok((await h.dump(page)).scenes.includes('mainScene'));
    await context.close();
  });

  test('two tabs: the first saves, the second plays without saving and says so', async () => {
    const context = await fresh();
    const first = await h.openGame(env, context);
    const second = await h.openGame(env, context);
    assert.equal(await first.evaluate(() => window.mfGame.mfStoreHeldElsewhere), false);
    assert.equal(await second.evaluate(() => window.mfGame.mfStoreHeldElsewhere), true);
    assert.ok(second.lines.some((l) => /open in another tab; this run will not save/.test(l)),
              second.lines.join('\n'));
    for (let i = 0; i < 50 && !second.lines.includes('browser host: told the player this tab does not save'); ++i)
      await h.pause(100);
    assert.ok(second.lines.includes('browser host: told the player this tab does not save'),
              'no toast in the second tab');
    assert.ok(!first.lines.some((l) => /told the player/.test(l)));
    const storedBefore = await h.stored(second);
    const fingers = new h.Fingers(second);
    await startMatch(second, fingers);
    await drop(second, fingers, 0.5);
    assert.deepEqual(await h.stored(second), storedBefore, 'the second tab saved');
    // The first one still saves.
    await first.bringToFront();
    const firstFingers = new h.Fingers(first);
    await startMatch(first, firstFingers);
    await drop(first, firstFingers, 0.5);
    const saved = JSON.parse((await h.stored(first))['prefs.json']);
    assert.match(saved.gameData, /"dropBallNums":1/);
    await context.close();
  });

  // Damaged storage is handled as the desktop handles a damaged file.
  const damaged = [
    { name: 'not JSON', text: '{"gameData": "{}", broken',
      expect: (files) => {
        assert.equal(files['prefs.json.damaged-1'], '{"gameData": "{}", broken');
      } },
    { name: 'a member that is no string', text: '{"dropHintSeen": "1", "gameData": 7}',
      expect: (files) => {
        assert.equal(files['prefs.json.damaged-1'], '{"dropHintSeen": "1", "gameData": 7}');
        assert.equal(JSON.parse(files['prefs.json']).dropHintSeen, '1', 'the good member is lost');
      } },
    { name: 'bytes that are not UTF-8', text: '{"dropHintSeen": "1", "x": "\xff\xfe"}',
      expect: (files) => {
        assert.equal(files['prefs.json.damaged-1'], '{"dropHintSeen": "1", "x": "\xff\xfe"}');
        assert.equal(JSON.parse(files['prefs.json']).dropHintSeen, '1');
      } },
  ];
  for (const c of damaged) {
    test(`a stored value with ${c.name} is kept aside, its good members kept`, async () => {
      const context = await fresh();
      const page = await context.newPage();
      await page.goto(`${env.url}?driver`);
      await page.evaluate((t) => localStorage.setItem('mergefall:prefs.json', t), c.text);
      page.lines = [];
      page.on('console', (m) => page.lines.push(m.text()));
      await page.goto(`${env.url}?lang=en`);
      await h.waitForMenu(page);
      const fingers = new h.Fingers(page);
      await startMatch(page, fingers);  // the match saves the record
      await drop(page, fingers, 0.5);
      const files = await h.stored(page);
      c.expect(files);
      assert.ok(JSON.parse(files['prefs.json']).gameData, 'the record was not saved after it');
      assert.ok(page.lines.some((l) => /prefs: .*(unreadable|skipped key|kept a copy)/.test(l)),
                page.lines.join('\n'));
      await context.close();
    });
  }
});
