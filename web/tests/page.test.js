// The page in headless Chromium, driven with real key events, held against the native program
// playing the same keys: the picture pixel for pixel, the files byte for byte. The home folder
// lives in the browser's storage across reloads; files go in and out through the files panel and
// a dropped picture; printed sheets show in the page; a storage that is refused or full is said
// in words while the drawing stays.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const {root, viewport, startBrowser, openPage, waitForQuestion, idle, press, runNative, canvasMismatches,
       samePictures, homeFile} = require('./harness.js');

let session;
test.before(async () => { session = await startBrowser(); });
test.after(async () => { await session.stop(); });

async function assertCanvasIs(page, png) {
  const {mismatches, canvas} = await canvasMismatches(page, png);
  assert.deepStrictEqual(canvas, [1600, 1200], 'the sharp picture at 5 x 6 a pixel');
  assert.strictEqual(mismatches, 0, 'pixels of the canvas that differ from the native picture');
}

async function downloaded(page, start) {
  const [download] = await Promise.all([page.waitForEvent('download'), start()]);
  return {name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path())};
}

async function openFiles(page) {
  await page.click('#show-files');
  await page.waitForSelector('#files[open]');
}

test('the first drawing typed on the keyboard is the native picture, and its screen file downloads as the native one', async () => {
  const keys = fs.readFileSync(path.join(root, 'docs', 'first-drawing.keys'), 'utf8');
  const native = runNative(keys + '\n{shot end.png}');
  const page = await openPage(session);
  await press(page, keys);
  await assertCanvasIs(page, fs.readFileSync(path.join(native.work, 'end.png')));
  await openFiles(page);
  const file = await downloaded(page, () => page.click('#drives tr:has(td:text-is("first.scn")) a'));
  assert.strictEqual(file.name, 'first.scn');
  assert.ok(file.bytes.equals(fs.readFileSync(path.join(native.home, 'b', 'first.scn'))));
  await page.context().close();
});

test('a click or a tap on the picture takes the cursor there, as a click in the window does', async () => {
  const native = runNative('n {Click 40 30} {shot click.png} {Click 250 150} {shot tap.png}');
  const page = await openPage(session, {context: await session.browser.newContext({viewport, hasTouch: true})});
  await press(page, 'n');
  // The middle of a pixel of the 320-pixel screen, in the page's coordinates.
  const middleOf = (x, y) => page.evaluate(([x, y]) => {
    const canvas = document.getElementById('monitor').getBoundingClientRect();
    return [canvas.left + (x + 0.5) * canvas.width / 320, canvas.top + (y + 0.5) * canvas.height / 200];
  }, [x, y]);
  await page.mouse.click(...await middleOf(40, 30));
  await idle(page);
  await assertCanvasIs(page, fs.readFileSync(path.join(native.work, 'click.png')));
  await page.touchscreen.tap(...await middleOf(250, 150));
  await idle(page);
  await assertCanvasIs(page, fs.readFileSync(path.join(native.work, 'tap.png')));
  await page.context().close();
});

test('the page scales the picture as the window does, sharp unless the address asks for another way', async () => {
  const cases = [
    {scale: '', fits: ([w, h]) => h % 200 === 0 && w === Math.floor((h * 4 + 1) / 3), smooth: false},
    {scale: '?scale=integer', fits: ([w, h]) => w % 320 === 0 && h % 200 === 0, smooth: false},
    {scale: '?scale=smooth', fits: ([w, h], [roomW, roomH]) => w === Math.min(roomW, Math.floor(roomH * 4 / 3)), smooth: true},
  ];
  const context = await session.browser.newContext({viewport: {width: 1400, height: 1100}});
  const page = await context.newPage();
  for (const c of cases) {
    await page.goto(session.address + c.scale);
    await waitForQuestion(page);
    const [canvas, room, smooth] = await page.evaluate(() => {
      const screen = document.getElementById('screen'), monitor = document.getElementById('monitor');
      return [[monitor.width, monitor.height], [screen.clientWidth, screen.clientHeight], monitor.classList.contains('smooth')];
    });
    assert.ok(c.fits(canvas, room), `${c.scale || 'sharp'}: ${canvas} in ${room}`);
    assert.strictEqual(smooth, c.smooth, c.scale);
  }
  await context.close();
});

test('a reload keeps the home folder, and leaving keeps the accepted drawing in the workspace', async () => {
  const stored = 'n {F6} t Kept{Enter} y {F10} s kept{Enter} y';
  const keptOnly = ' {F6} t More{Enter} y';  // the workspace is written at every third change
  const native = runNative(stored + keptOnly + ' u');
  native.run('n {F10} w {shot back.png}');
  const page = await openPage(session);
  await press(page, stored + keptOnly);
  const screen = await homeFile(page, 'b/kept.scn');
  await page.reload();
  await waitForQuestion(page);
  assert.ok((await homeFile(page, 'b/kept.scn')).equals(screen), 'the stored screen is kept');
  assert.ok(screen.equals(fs.readFileSync(path.join(native.home, 'b', 'kept.scn'))));
  await press(page, 'n {F10} w');
  await assertCanvasIs(page, fs.readFileSync(path.join(native.work, 'back.png')));
  await page.context().close();
});

test('an uploaded figure opens with F7 o, a name that is no DOS name is refused, and a file there is replaced only when the user says so', async () => {
  const figure = path.join(root, 'tests', 'fixtures', 'mark.fig');
  const keys = '{F7} o mark.fig{Enter}';
  const native = runNative('n ' + keys + ' {shot figure.png}', home => fs.copyFileSync(figure, path.join(home, 'b', 'mark.fig')));
  const page = await openPage(session);
  await press(page, 'n');
  await openFiles(page);
  await page.setInputFiles('input[data-drive="B:"]', figure);
  await page.waitForFunction(() => page.messages.includes('Uploaded B:mark.fig'));
  const questions = [];
  page.on('dialog', dialog => { questions.push(dialog.message()); dialog.dismiss(); });
  await page.setInputFiles('input[data-drive="B:"]', {name: 'mark.fig', mimeType: 'text/plain', buffer: Buffer.from('other')});
  await page.setInputFiles('input[data-drive="A:"]', {name: 'longer than dos.fig', mimeType: 'text/plain', buffer: Buffer.from('x')});
  await page.waitForFunction(() => page.messages.some(m => m.startsWith('Bad file name: longer than dos.fig')));
  assert.deepStrictEqual(questions, ['B:mark.fig is there already. Replace it?']);
  assert.ok((await homeFile(page, 'b/mark.fig')).equals(fs.readFileSync(figure)), 'the file stays as it was');
  await page.click('#files .close');
  await press(page, keys);
  await assertCanvasIs(page, fs.readFileSync(path.join(native.work, 'figure.png')));
  await page.context().close();
});

test('a picture dropped on the page becomes a screen through the converter and opens', async () => {
  const picture = path.join(root, 'docs', 'pictures', 'stamped.png');
  const native = runNative('', home => {
    const converted = require('child_process').spawnSync(process.env.MERIGRAF_NATIVE || path.join(root, 'build', 'merigraf'),
                                                           ['convert', picture, path.join(home, 'b', 'stamped.scn')]);
    assert.strictEqual(converted.status, 0, String(converted.stderr));
  });
  native.run('n {F10} o stamped{Enter} y {shot opened.png}');
  const page = await openPage(session);
  await press(page, 'n');
  const bytes = fs.readFileSync(picture).toString('base64');
  await page.evaluate(async (base64) => {
    const file = new File([Uint8Array.from(atob(base64), c => c.charCodeAt(0))], 'stamped.png', {type: 'image/png'});
    const transfer = new DataTransfer();
    transfer.items.add(file);
    document.getElementById('screen').dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
  }, bytes);
  await page.waitForFunction(() => page.messages.some(m => m.startsWith('b:stamped.scn made from stamped.png')));
  await idle(page);
  assert.ok((await homeFile(page, 'b/stamped.scn')).equals(fs.readFileSync(path.join(native.home, 'b', 'stamped.scn'))));
  await press(page, 'y');
  await assertCanvasIs(page, fs.readFileSync(path.join(native.work, 'opened.png')));
  await page.context().close();
});

test('the print-screen key prints a sheet that the page shows and hands out with the job', async () => {
  const keys = 'n {F6} t Paper{Enter} y {PrtSc}';
  const native = runNative(keys);
  const page = await openPage(session);
  await press(page, keys);
  await page.click('#show-paper');
  const sheet = await page.waitForSelector('#sheets img[alt="job-0001-1.png"]');
  const shown = Buffer.from(await sheet.evaluate(async img => Array.from(new Uint8Array(await (await fetch(img.src)).arrayBuffer()))));
  assert.ok(await samePictures(page, shown, fs.readFileSync(path.join(native.home, 'printer', 'job-0001-1.png'))));
  const job = await downloaded(page, () => page.click('#sheets h3 a'));
  assert.strictEqual(job.name, 'job-0001.prn');
  assert.ok(job.bytes.equals(fs.readFileSync(path.join(native.home, 'printer', 'job-0001.prn'))));
  await page.context().close();
});

test('a storage that is refused or full is said in words, and the drawing stays', async () => {
  const cases = [
    {what: 'refused', message: /^Storage refused: /,
     beforeLoad: () => { Object.defineProperty(window, 'indexedDB', {value: {open() { throw new DOMException('no', 'SecurityError'); }}}); }},
    {what: 'full', message: /^Storage full: /,
     beforeLoad: () => { IDBObjectStore.prototype.put = () => { throw new DOMException('full', 'QuotaExceededError'); }; }},
  ];
  const keys = 'n {F6} t Stays{Enter} y {F10} s stays{Enter} y';
  const native = runNative(keys + ' {shot stays.png}');
  for (const c of cases) {
    const page = await openPage(session, {beforeLoad: c.beforeLoad});
    await press(page, keys);
    assert.ok((await page.evaluate(() => page.messages)).some(m => c.message.test(m)), c.what);
    assert.match(await page.textContent('#message'), c.message, c.what);
    await assertCanvasIs(page, fs.readFileSync(path.join(native.work, 'stays.png')));
    assert.ok((await homeFile(page, 'b/stays.scn')).equals(fs.readFileSync(path.join(native.home, 'b', 'stays.scn'))), c.what);
    await page.context().close();
  }
});

test('leaving the page warns of keys typed since the program last wrote a file', async () => {
  for (const c of [{keys: 'n {Right*3}', warned: true}, {keys: 'n {F10} s kept{Enter} y', warned: false}]) {
    const page = await openPage(session);
    await press(page, c.keys);
    const warnings = [];
    page.on('dialog', dialog => { warnings.push(dialog.type()); dialog.accept(); });
    await page.close({runBeforeUnload: true});
    await new Promise(resolve => page.once('close', resolve).isClosed() && resolve());
    assert.deepStrictEqual(warnings, c.warned ? ['beforeunload'] : [], c.keys);
    await page.context().close();
  }
});

test('F11 and the button switch to full screen and back, F12 downloads the picture at 4:3 in square pixels, 1600 x 1200, and a tablet types with the buttons and its screen keyboard', async () => {
  const native = runNative('n {F6} t Tablet{Enter} y {shot tablet.png} C {Left*10} {F6} t');
  const page = await openPage(session);
  const fullScreen = () => page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
  await page.keyboard.press('F11');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  assert.strictEqual(await fullScreen(), 'machine');
  await page.click('#full-screen');
  await page.waitForFunction(() => document.fullscreenElement === null);
  await press(page, 'n');
  await page.click('#keys button[data-key="F6"]');
  // A tablet's screen keyboard types into the text field that the Keyboard button gives focus.
  await page.click('#show-keyboard');
  assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'typing');
  for (const text of ['t', 'Tab', 'let']) {
    await page.keyboard.insertText(text);
    await idle(page);
  }
  await page.click('#keys button[data-key="Enter"]');
  await idle(page);
  await press(page, 'y');
  const picture = await downloaded(page, () => page.keyboard.press('F12'));
  assert.strictEqual(picture.name, 'merigraf-0001.png');
  const size = await page.evaluate(async (base64) => {
    const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(base64), c => c.charCodeAt(0))]));
    return [bitmap.width, bitmap.height];
  }, picture.bytes.toString('base64'));
  assert.deepStrictEqual(size, [1600, 1200]);
  const shot = fs.readFileSync(path.join(native.work, 'tablet.png'));
  assert.ok(await samePictures(page, picture.bytes, await page.evaluate(async (base64) => {
    // The native shot widened to 1600 x 1200 by the nearest neighbour, as the window's F12 saves it.
    const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(base64), c => c.charCodeAt(0))]), {colorSpaceConversion: 'none'});
    const canvas = new OffscreenCanvas(1600, 1200);
    const context = canvas.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(bitmap, 0, 0, 1600, 1200);
    return Array.from(new Uint8Array(await (await canvas.convertToBlob({type: 'image/png'})).arrayBuffer()));
  }, shot.toString('base64')).then(Buffer.from)));
  await press(page, 'C {Left*10} {F6} t');
  assert.deepStrictEqual(await page.evaluate(() => page.beeps), [{frequency: 800, milliseconds: 250}]);
  await page.context().close();
});
