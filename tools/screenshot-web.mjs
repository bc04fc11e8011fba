// SPDX-License-Identifier: MIT
// Photographs the web page as a browser shows it on a 1x screen: the window on its backdrop, the
// focus in the output box as at load. ENGINE is chromium (the default), firefox or webkit. Needs
// the site (make web) and the test's packages (cd tests/web && npm ci).
//   node tools/screenshot-web.mjs build-web/site docs/window-web.png [ENGINE]
import { writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { openEngine } from '../tests/web/browser.mjs';

const [site, output, engine = 'chromium'] = process.argv.slice(2);
if (!site || !output) {
    console.error('usage: screenshot-web.mjs SITE OUTPUT.png [ENGINE]');
    process.exit(2);
}

// The viewport is the window and this much backdrop around it: the page centres the window.
const margin = 16;
const session = await openEngine(engine);
try {
    const { page } = session;
    await page.setViewport({ width: 561 + 2 * margin, height: 336 + 2 * margin });
    await page.goto(pathToFileURL(join(resolve(site), 'index.html')).href, { waitUntil: 'load' });
    await page.waitForFunction(() => performance.getEntriesByName('core-ready').length > 0
        && document.activeElement !== document.body);
    const box = await page.$eval('#IVeltrano', (window) => window.getBoundingClientRect().toJSON());
    if (box.x !== margin || box.y !== margin)
        throw new Error(`the window is at ${box.x}, ${box.y}, not centred`);
    writeFileSync(output, await page.screenshot({ type: 'png' }));
    console.log(`wrote ${output}`);
} finally {
    await session.close();
}
