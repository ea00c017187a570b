// Headless Chromium for the page's driver, tests and figures, through puppeteer-core (the
// project's own copy under tools/web/node_modules; it downloads no browser of its own).
'use strict';
const fs = require('fs');
const path = require('path');

const REPO = path.resolve(__dirname, '..', '..');

// The built page: MF_WEB_PAGE, else build-web/page of this repo.
function pageDir() {
  return process.env.MF_WEB_PAGE ? path.resolve(process.env.MF_WEB_PAGE)
                                 : path.join(REPO, 'build-web', 'page');
}

// MF_CHROMIUM, else chromium on PATH, else Debian's place for it.
function chromiumPath() {
  if (process.env.MF_CHROMIUM) return process.env.MF_CHROMIUM;
  for (const d of (process.env.PATH || '').split(path.delimiter)) {
    const p = path.join(d || '.', 'chromium');
    try {
      fs.accessSync(p, fs.constants.X_OK);
      return p;
    } catch (e) {
      // not here
    }
  }
  return '/usr/bin/chromium';
}

function loadPuppeteer() {
  try {
    return require('puppeteer-core');
  } catch (e) {
    throw new Error('puppeteer-core is missing: run tools/setup.sh --web (npm ci in tools/web)');
  }
}

// WebGL on the CPU (SwiftShader), as a machine without a GPU has it. Chromium's sandbox
// cannot run as root; only then is it switched off.
async function launchBrowser(extraArgs = []) {
  const puppeteer = loadPuppeteer();
  // Sound waits for a touch, click or key, as a phone's browser makes it wait.
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
                '--autoplay-policy=user-gesture-required', '--no-first-run',
                '--no-default-browser-check', ...extraArgs];
  // MF_CHROMIUM_FLAGS: more flags, e.g. for figures (space separated).
  if (process.env.MF_CHROMIUM_FLAGS) args.push(...process.env.MF_CHROMIUM_FLAGS.split(/\s+/).filter(Boolean));
  if (typeof process.geteuid === 'function' && process.geteuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args,
    protocolTimeout: 24 * 3600 * 1000,  // a driver script may run long
  });
}

module.exports = { launchBrowser, pageDir, chromiumPath, REPO };
