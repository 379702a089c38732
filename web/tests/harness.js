// What the page's tests and measurements share: the site served on 127.0.0.1, Debian's chromium
// driven by playwright-core (never a downloaded browser), key scripts pressed as real key events,
// the native program run on the same keys, and pictures compared in the browser.
'use strict';

const {chromium} = require('playwright-core');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve} = require('../serve.js');

const root = path.resolve(__dirname, '..', '..');
const site = process.env.MERIGRAF_SITE || path.join(root, 'build-web', 'site');
const nativeProgram = process.env.MERIGRAF_NATIVE || path.join(root, 'build', 'merigraf');
const chromiumPath = process.env.MERIGRAF_CHROMIUM || '/usr/bin/chromium';
// Room for the sharp 1600 x 1200 picture, where each pixel of the 320-pixel mode is 5 x 6.
const viewport = {width: 1700, height: 1400};

async function startBrowser() {
  const {server, address} = await serve(site, 0);
  const browser = await chromium.launch({executablePath: chromiumPath, args: ['--no-sandbox']});
  return {server, address, browser, async stop() { await browser.close(); server.close(); }};
}

// A page in a context of its own, so that each test starts with an empty storage unless it
// reloads. `beforeLoad` runs in the page before its scripts (to take the storage away, say).
async function openPage(session, {context, beforeLoad} = {}) {
  context = context || await session.browser.newContext({viewport, acceptDownloads: true});
  if (beforeLoad) await context.addInitScript(beforeLoad);
  const page = await context.newPage();
  page.on('pageerror', error => { throw error; });
  await page.goto(session.address);
  await waitForQuestion(page);
  return page;
}

async function waitForQuestion(page) {
  await page.waitForFunction(() => page.firstWaitAt !== null, null, {timeout: 15000});
}

// The program waits for a key with none typed ahead.
async function idle(page) {
  await page.waitForFunction(() => page.wakeUp !== null && page.idle, null, {timeout: 15000});
}

const namedKeys = {
  enter: 'Enter', esc: 'Escape', space: ' ', tab: 'Tab', 'shift-tab': 'Shift+Tab', backspace: 'Backspace',
  up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight', home: 'Home', end: 'End',
  pgup: 'PageUp', pgdn: 'PageDown', ins: 'Insert', del: 'Delete', prtsc: 'PrintScreen',
  lbrace: '{', rbrace: '}', '#': '#',
};

// A key script's keys as the key presses of a real keyboard; its snapshot commands are left out.
function keyPresses(script) {
  const presses = [];
  for (const line of script.split('\n')) {
    if (line.startsWith('#')) continue;
    for (const token of line.match(/\{[^}]*\}|[^\s{]/g) || []) {
      if (!token.startsWith('{')) {
        presses.push(token);
        continue;
      }
      if (/^\{(shot|dump|text|state)\s/i.test(token)) continue;
      const named = token.match(/^\{([^*}]+)(?:\*(\d+))?\}$/);
      const name = named[1].toLowerCase();
      const key = namedKeys[name] || (/^f\d+$/.test(name) ? name.toUpperCase() : null) ||
                  (name.startsWith('ctrl-') ? 'Control+' + name.slice(5).toUpperCase() : null) ||
                  (name.startsWith('alt-') ? 'Alt+' + name.slice(4).toUpperCase() : null);
      if (!key) throw new Error('no key press for ' + token);
      for (let i = 0; i < Number(named[2] || 1); ++i) presses.push(key);
    }
  }
  return presses;
}

async function press(page, script) {
  for (const key of keyPresses(script)) {
    await page.keyboard.press(key);
    await idle(page);
  }
}

// The native program on a home folder of its own, playing `script`; `prepare(home)` fills the
// home first. Returns the home and the work folder, where the snapshots are.
function runNative(script, prepare) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'merigraf-page-'));
  const home = path.join(folder, 'home'), work = path.join(folder, 'work');
  fs.mkdirSync(work, {recursive: true});
  const run = (keys) => {
    fs.writeFileSync(path.join(work, 'keys.txt'), keys);
    const result = childProcess.spawnSync(nativeProgram, ['--home', home, '--keys', 'keys.txt'], {cwd: work});
    if (result.status !== 0) throw new Error('the native program ended with ' + result.status + ': ' + result.stderr);
  };
  if (prepare) {
    run('');
    prepare(home);
  }
  run(script);
  return {home, work, run};
}

// How many pixels of the page's canvas differ from the picture (a PNG), scaled to the canvas by
// the nearest neighbour; the canvas must be the picture's whole multiple, as 1600 x 1200 is.
async function canvasMismatches(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}), {colorSpaceConversion: 'none'});
    const decoded = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    decoded.drawImage(bitmap, 0, 0);
    const expected = decoded.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const canvas = document.getElementById('monitor');
    const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let mismatches = 0;
    for (let y = 0; y < canvas.height; ++y) {
      const row = Math.floor(y * bitmap.height / canvas.height);
      for (let x = 0; x < canvas.width; ++x) {
        const from = (row * bitmap.width + Math.floor(x * bitmap.width / canvas.width)) * 4, at = (y * canvas.width + x) * 4;
        if (shown[at] !== expected[from] || shown[at + 1] !== expected[from + 1] || shown[at + 2] !== expected[from + 2]) ++mismatches;
      }
    }
    return {mismatches, canvas: [canvas.width, canvas.height]};
  }, Buffer.from(png).toString('base64'));
}

// The pixels of two PNGs, decoded by the browser, are the same.
async function samePictures(page, a, b) {
  return page.evaluate(async ([first, second]) => {
    const pixels = async (base64) => {
      const bytes = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}), {colorSpaceConversion: 'none'});
      const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return [bitmap.width, bitmap.height, context.getImageData(0, 0, bitmap.width, bitmap.height).data.join()];
    };
    return JSON.stringify(await pixels(first)) === JSON.stringify(await pixels(second));
  }, [Buffer.from(a).toString('base64'), Buffer.from(b).toString('base64')]);
}

// A file of the page's home folder, as the program wrote it.
async function homeFile(page, name) {
  return Buffer.from(await page.evaluate(name => Array.from(Module.FS.readFile('/home/merigraf/' + name)), name));
}

module.exports = {root, viewport, startBrowser, openPage, waitForQuestion, idle, keyPresses, press, runNative,
                  canvasMismatches, samePictures, homeFile};
