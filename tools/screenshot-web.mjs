// SPDX-License-Identifier: MIT
// Photographs the web page as a browser shows it on a 1x screen: the window on its backdrop, the
// focus in the output box as at load. Needs the site (make web) and the test's packages
// (cd tests/web && npm ci).
//   node tools/screenshot-web.mjs build-web/site docs/window-web.png
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { launch } from '../tests/web/browser.mjs';

const [site, output] = process.argv.slice(2);
if (!site || !output) {
    console.error('usage: screenshot-web.mjs SITE OUTPUT.png');
    process.exit(2);
}

const margin = 16;
const browser = await launch();
try {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    await page.goto(pathToFileURL(join(resolve(site), 'index.html')).href, { waitUntil: 'load' });
    await page.waitForFunction(() => performance.getEntriesByName('core-ready').length > 0);
    const box = await page.$eval('#IVeltrano', (window) => window.getBoundingClientRect().toJSON());
    await page.screenshot({
        path: output,
        captureBeyondViewport: false, // which would lay the page out again at the clip's size
        clip: { x: box.x - margin, y: box.y - margin, width: box.width + 2 * margin, height: box.height + 2 * margin },
    });
    console.log(`wrote ${output}`);
} finally {
    await browser.close();
}
