// The README's picture of the page: the first drawing typed into the page in headless Chromium,
// the whole page photographed (`npm run screenshot` in web/ writes docs/pictures/page.png).
'use strict';

const fs = require('fs');
const path = require('path');
const {root, startBrowser, press} = require('./harness.js');

async function main() {
  const session = await startBrowser();
  const context = await session.browser.newContext({viewport: {width: 1024, height: 860}});
  const page = await context.newPage();
  await page.goto(session.address);
  await page.waitForFunction(() => page.firstWaitAt !== null);
  await press(page, fs.readFileSync(path.join(root, 'docs', 'first-drawing.keys'), 'utf8'));
  await page.screenshot({path: path.join(root, 'docs', 'pictures', 'page.png')});
  await session.stop();
}

main().catch(error => {
  console.error(error);
  process.exit(1);
});
