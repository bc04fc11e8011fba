// SPDX-License-Identifier: MIT
// The web page's figures: what a 1x screen loads, first contentful paint against a floor page (the
// same box with one line of text and no script), the time until the button answers, and the
// click at N = 99 to the new text laid out. Prints a table; it checks nothing.
//   WEB_DIR=build-web node bench/web/bench.mjs
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { launch } from '../../tests/web/browser.mjs';
import { serve } from '../../tests/web/server.mjs';

const webDir = resolve(process.env.WEB_DIR ?? 'build-web');
const pairedRuns = 25;
const warmUpRuns = 3;
const clickRuns = 501;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => value.toFixed(1);

function folderBytes(folder) {
    return readdirSync(folder, { withFileTypes: true }).reduce((sum, entry) => {
        const path = join(folder, entry.name);
        return sum + (entry.isDirectory() ? folderBytes(path) : statSync(path).size);
    }, 0);
}

// What the server hands out, all from one origin as a host would: the site, the floor page, and
// the site as it is but for the page's script tag (what the page costs before any of the module).
function servedFolder() {
    const root = mkdtempSync(join(tmpdir(), 'bench-web-'));
    symlinkSync(join(webDir, 'site'), join(root, 'site'));
    symlinkSync(join(webDir, 'bench'), join(root, 'bench'));
    const site = join(webDir, 'site');
    const folder = join(root, 'site-without-script');
    mkdirSync(folder);
    for (const name of readdirSync(site)) {
        if (name !== 'index.html')
            symlinkSync(join(site, name), join(folder, name));
    }
    const page = readFileSync(join(site, 'index.html'), 'utf8');
    const withoutScript = page.replace(/<script [^>]*><\/script>\n?/, '');
    if (withoutScript === page)
        throw new Error('the page has no script tag to leave out');
    writeFileSync(join(folder, 'index.html'), withoutScript);
    return root;
}

// A first visit: no cache, a new tab, the window's size on a 1x screen.
async function visit(browser, url) {
    const page = await browser.newPage();
    await page.setCacheEnabled(false);
    // The site's worker, registered by the first visit, would answer the later ones from its cache.
    await page.setBypassServiceWorker(true);
    await page.setViewport({ width: 561, height: 336, deviceScaleFactor: 1 });
    const loaded = new Map();
    page.on('response', async (response) => {
        if (response.url().startsWith('http'))
            loaded.set(response.url(), (await response.buffer().catch(() => Buffer.alloc(0))).length);
    });
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
    return { page, loaded };
}

const firstContentfulPaint = (page) =>
    page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0].startTime);

const browser = await launch();
const root = servedFolder();
const server = await serve(root);
// Only for the click: isolation costs the page load a process of its own, which would blur FCP.
const isolatedServer = await serve(webDir, { isolated: true });
const siteUrl = `${server.url}site/index.html`;
const floorUrl = `${server.url}bench/floor.html`;
const withoutScriptUrl = `${server.url}site-without-script/index.html`;

try {
    // What the page loads, once the core is ready and the manifest and icon are in.
    const first = await visit(browser, siteUrl);
    await first.page.waitForFunction(() => performance.getEntriesByName('core-ready').length > 0);
    await first.page.waitForNetworkIdle({ idleTime: 300 });
    const loadedBytes = [...first.loaded.values()].reduce((a, b) => a + b, 0);
    const loadedFiles = [...first.loaded.keys()].map((url) => url.slice(server.url.length));
    await first.page.close();

    const paints = { site: [], floor: [], noScript: [] };
    const ready = [];
    const kinds = Object.keys(paints);
    for (let run = 0; run < warmUpRuns + pairedRuns; ++run) {
        // The order rotates, so that drift on the machine falls on every page alike.
        const order = kinds.map((_, i) => kinds[(i + run) % kinds.length]);
        for (const which of order) {
            const url = { site: siteUrl, floor: floorUrl, noScript: withoutScriptUrl }[which];
            const { page } = await visit(browser, url);
            const fcp = await firstContentfulPaint(page);
            if (which === 'site') {
                await page.waitForFunction(() => performance.getEntriesByName('core-ready').length > 0);
                if (run >= warmUpRuns)
                    ready.push(await page.evaluate(() => performance.getEntriesByName('core-ready')[0].startTime));
            }
            if (run >= warmUpRuns)
                paints[which].push(fcp);
            await page.close();
        }
    }

    // The click in the page itself: the handler, the core, the text set and laid out again.
    const { page } = await visit(browser, `${isolatedServer.url}site/index.html`);
    await page.waitForFunction(() => performance.getEntriesByName('core-ready').length > 0);
    const clicks = {};
    for (const count of ['99', '64', '']) {
        await page.click('#Text2', { clickCount: 3 });
        await page.keyboard.press('Backspace');
        if (count)
            await page.keyboard.type(count);
        clicks[count || 'prompt'] = await page.evaluate((runs) => {
            if (!crossOriginIsolated)
                throw new Error('the timer would round to 0.1 ms');
            const button = document.getElementById('Command1(0)');
            const output = document.getElementById('Text1(0)');
            const times = [];
            for (let run = 0; run < runs; ++run) {
                output.value = '';
                void output.scrollHeight;
                const start = performance.now();
                button.click();
                void output.scrollHeight; // the new text laid out
                times.push(performance.now() - start);
            }
            return times.sort((a, b) => a - b)[Math.floor(runs / 2)];
        }, clickRuns);
    }
    await page.close();

    const site = median(paints.site);
    const floor = median(paints.floor);
    console.log(`site folder, every file: ${folderBytes(join(webDir, 'site'))} bytes`);
    console.log(`loaded by a 1x screen: ${loadedBytes} bytes (${loadedFiles.join(', ')})`);
    const noScript = median(paints.noScript);
    console.log(`first contentful paint, median of ${pairedRuns} paired runs: page ${ms(site)} ms, ` +
        `floor ${ms(floor)} ms, page / floor ${(site / floor).toFixed(2)}; ` +
        `the page with its script empty ${ms(noScript)} ms (${(noScript / floor).toFixed(2)})`);
    console.log(`button answers (core ready), median: ${ms(median(ready))} ms after navigation start`);
    for (const [count, time] of Object.entries(clicks))
        console.log(`click to the new text laid out, N = ${count}, median of ${clickRuns}: ${(time * 1000).toFixed(0)} µs`);
} finally {
    await browser.close();
    await server.close();
    await isolatedServer.close();
    rmSync(root, { recursive: true });
}
