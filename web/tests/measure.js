// The page's speed and size, measured (a benchmark, not a test: `npm run measure` in web/): the
// wasm and the scripts gzipped; the time from the page's start to the start-up question on the
// canvas, from the local server; and the time from a key press to the canvas drawn again.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {startBrowser, openPage, press, idle} = require('./harness.js');

const site = process.env.MERIGRAF_SITE || path.join(__dirname, '..', '..', 'build-web', 'site');
const loads = 10;
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const milliseconds = value => value.toFixed(2) + ' ms';

function gzipped(name) { return zlib.gzipSync(fs.readFileSync(path.join(site, name)), {level: 9}).length; }

async function main() {
  const files = ['merigraf.wasm', 'merigraf.js', 'page.js', 'home_store.js', 'index.html', 'page.css'];
  const sizes = files.map(name => [name, gzipped(name)]);
  const total = sizes.reduce((sum, [, size]) => sum + size, 0);
  console.log('gzipped: ' + sizes.map(([name, size]) => `${name} ${(size / 1024).toFixed(1)} KB`).join(', '));
  console.log(`gzipped wasm + script: ${((gzipped('merigraf.wasm') + gzipped('merigraf.js')) / 1024).toFixed(1)} KB; the whole site ${(total / 1024).toFixed(1)} KB`);

  const session = await startBrowser();
  const starts = [];
  for (let i = 0; i < loads; ++i) {
    const page = await openPage(session);
    starts.push(await page.evaluate(() => page.firstWaitAt));
    await page.context().close();
  }
  console.log(`page start to the start-up question: median ${milliseconds(median(starts))}, ` +
              `slowest ${milliseconds(Math.max(...starts))} (${loads} loads, a new storage each)`);

  const page = await openPage(session);
  await press(page, 'n');
  const measured = {};
  for (const [what, keys] of [['cursor key', '{Right*60} {Left*60}'], ['function key and Esc', '{F7} {Esc} {F10} {Esc}'.repeat(10)],
                              ['typed letter', '{F6} t ' + 'x'.repeat(30)]]) {
    await page.evaluate(() => { page.keyLatencies = []; });
    await press(page, keys);
    await idle(page);
    measured[what] = await page.evaluate(() => page.keyLatencies);
  }
  for (const [what, latencies] of Object.entries(measured))
    console.log(`key pressed to canvas drawn, ${what}: median ${milliseconds(median(latencies))}, ` +
                `slowest ${milliseconds(Math.max(...latencies))} (${latencies.length} keys)`);
  await session.stop();
}

main().catch(error => {
  console.error(error);
  process.exit(1);
});
