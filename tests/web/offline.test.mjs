// SPDX-License-Identifier: MIT
// The page kept by its service worker, in Debian's Chromium: opened once from a host, it opens and
// answers with the host gone and the browser offline, and a screen never downloads the diagram
// drawn for another density; a new release, built as the build makes one,
// replaces the old one and its cache; opened from disk, it registers no worker. The site comes
// from SITE (build-web/site by default) and is copied, so that a release can be made beside it.
//   node --test tests/web/offline.test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, relative, resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { launch } from './browser.mjs';
import { diagramRenditions, pictureFile } from './pictures.mjs';
import { serve } from './server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.env.SITE ?? join(here, '../../build-web/site'));
const webSources = join(here, '../../src/window/web');
// The build's own page generator, beside the site in the web build's folder.
const generatePage = resolve(process.env.GENERATE_PAGE ?? join(site, '../src/window/web/generate-page.js'));
const typedCounts = JSON.parse(readFileSync(join(here, '../cases/typed-counts.json'), 'utf8'));
const worker = 'serviceworker.js';
// The page is opened at a density of 1: the diagram it shows, and those it must never fetch.
const shownDiagram = pictureFile('diagram');
const otherDensities = diagramRenditions().filter((name) => name !== shownDiagram);
// Then once on a screen twice as dense, which fetches its own diagram through the worker.
const denserDiagram = pictureFile('diagram2x');
const neverShown = otherDensities.filter((name) => name !== denserDiagram);

const controls = { countBox: '#Text2', button: '[id="Command1(0)"]', outputBox: '[id="Text1(0)"]' };

let browser;
let page;
const watched = { messages: [] };

before(async () => {
    browser = await launch();
    page = await browser.newPage();
    await page.setViewport({ width: 561, height: 336 });
    page.on('console', (message) => {
        if (message.type() === 'error' || message.type() === 'warn')
            watched.messages.push(`${message.type()}: ${message.text()}`);
    });
    page.on('pageerror', (error) => watched.messages.push(String(error)));
    // Records each call of register() with how far the page had loaded.
    await page.evaluateOnNewDocument(() => {
        window.workerRegistrations = [];
        const container = globalThis.ServiceWorkerContainer?.prototype;
        if (!container)
            return;
        const register = container.register;
        container.register = function (...args) {
            window.workerRegistrations.push({ script: String(args[0]), readyState: document.readyState });
            return register.apply(this, args);
        };
    });
});

after(async () => {
    await browser?.close();
});

function filesOf(folder) {
    return readdirSync(folder, { recursive: true, withFileTypes: true })
        .filter((entry) => entry.isFile())
        .map((entry) => relative(folder, join(entry.parentPath ?? entry.path, entry.name)).split('\\').join('/'))
        .sort();
}

// What the browser keeps for the site: the names of the caches, and the addresses in each.
const cacheStorage = () =>
    page.evaluate(async () => {
        const kept = [];
        for (const name of await caches.keys()) {
            const cache = await caches.open(name);
            kept.push({ name, urls: (await cache.keys()).map((request) => request.url).sort() });
        }
        return kept;
    });

async function loadAndWaitForCore(load) {
    await load();
    await page.waitForFunction(() => performance.getEntriesByName('core-ready').length > 0);
}

async function answers(typed) {
    await page.click(controls.countBox, { clickCount: 3 });
    await page.keyboard.press('Backspace');
    await page.keyboard.type(typed);
    await page.click(controls.button);
    return page.$eval(controls.outputBox, (box) => box.value);
}

const writeWorker = (folder) =>
    execFileSync('cmake', [`-DSITE=${folder}`, '-P', join(webSources, 'writeserviceworker.cmake')]);

// A new release as the build makes one: the page generated again from a changed template, then
// the worker written again over the folder.
function buildRelease(folder, changeTemplate) {
    const template = readFileSync(join(webSources, 'index.html.in'), 'utf8');
    const changed = changeTemplate(template);
    assert.notEqual(changed, template, 'the new release changes the page');
    const scratch = mkdtempSync(join(tmpdir(), 'release-'));
    try {
        const templatePath = join(scratch, 'index.html.in');
        writeFileSync(templatePath, changed);
        execFileSync(process.execPath, [generatePage, templatePath, join(folder, 'index.html')]);
    } finally {
        rmSync(scratch, { recursive: true, force: true });
    }
    writeWorker(folder);
}

describe('the worker the build writes', () => {
    it('stays the same for the same files, and changes with any byte of any file', (t) => {
        const folder = mkdtempSync(join(tmpdir(), 'worker-site-'));
        t.after(() => rmSync(folder, { recursive: true, force: true }));
        cpSync(site, folder, { recursive: true });
        const built = readFileSync(join(site, worker), 'utf8');
        writeWorker(folder);
        // Else every build would be a release, and every browser would fetch the whole site again.
        assert.equal(readFileSync(join(folder, worker), 'utf8'), built);

        // A picture that a 1x screen never loads: the release and that file's line change, and
        // nothing else.
        const denser = pictureFile('diagram2x');
        const picture = join(folder, denser);
        const bytes = readFileSync(picture);
        bytes[bytes.length - 3] ^= 1;
        writeFileSync(picture, bytes);
        writeWorker(folder);
        const before = built.split('\n');
        const changed = readFileSync(join(folder, worker), 'utf8').split('\n')
            .filter((line, i) => line !== before[i]);
        assert.equal(changed.length, 2, changed.join('\n'));
        assert.match(changed[0], /^const release = '[0-9a-f]{64}';$/);
        assert.equal(changed[1].replace(/'[0-9a-f]{64}'/, 'SHA256'), `    ['${denser}', SHA256],`);
    });
});

describe('served once, then offline', () => {
    const folder = mkdtempSync(join(tmpdir(), 'offline-site-'));
    let server;
    let url;

    before(async () => {
        cpSync(site, folder, { recursive: true });
        server = await serve(folder);
        url = server.url;
    });

    after(async () => {
        await page.setOfflineMode(false);
        await server?.close();
        rmSync(folder, { recursive: true, force: true });
    });

    it('registers its worker after the load, and keeps every file but the diagrams of other densities', async () => {
        watched.messages = [];
        await loadAndWaitForCore(() => page.goto(url, { waitUntil: 'load' }));
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        assert.deepEqual(await page.evaluate(() => window.workerRegistrations),
            [{ script: worker, readyState: 'complete' }]);
        assert.equal(await page.$eval('#Picture1 img', (img) => img.currentSrc), new URL(shownDiagram, url).href);
        assert.ok(otherDensities.length > 0, 'the diagram has renditions for denser screens');

        const kept = await cacheStorage();
        const expected = filesOf(folder).filter((name) => name !== worker && !otherDensities.includes(name))
            .map((name) => new URL(name, url).href);
        assert.equal(kept.length, 1, 'one cache');
        assert.deepEqual(kept[0].urls, expected);
        // Neither the page nor its worker asked the host for a diagram this screen does not show.
        const served = server.served.map((path) => path.slice(1));
        assert.deepEqual(served.filter((name) => otherDensities.includes(name)), []);
        assert.ok(served.includes(shownDiagram), served.join(' '));

        // What Chromium asks of an app before it offers to install it: a manifest with a name,
        // icons, a start page and a display, and a worker that handles fetches.
        const session = await page.createCDPSession();
        try {
            const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
            assert.deepEqual(installabilityErrors, []);
        } finally {
            await session.detach();
        }
        assert.deepEqual(watched.messages, []);
    });

    it('keeps the diagram a denser screen fetches, and no other', async () => {
        watched.messages = [];
        server.served.length = 0;
        await page.setViewport({ width: 561, height: 336, deviceScaleFactor: 2 });
        try {
            await loadAndWaitForCore(() => page.reload({ waitUntil: 'load' }));
            assert.equal(await page.$eval('#Picture1 img', (img) => img.currentSrc), new URL(denserDiagram, url).href);
            await page.waitForFunction(async (href) => (await caches.match(href)) !== undefined, {},
                new URL(denserDiagram, url).href);
        } finally {
            await page.setViewport({ width: 561, height: 336 });
        }
        const [kept] = await cacheStorage();
        assert.deepEqual(kept.urls.filter((href) => neverShown.some((name) => href === new URL(name, url).href)), []);
        assert.deepEqual(server.served.filter((path) => neverShown.includes(path.slice(1))), []);
        assert.deepEqual(watched.messages, []);
    });

    it('opens and answers with the host gone and the browser offline', async () => {
        await server.close();
        server = null;
        await page.setOfflineMode(true);
        watched.messages = [];
        await loadAndWaitForCore(() => page.reload({ waitUntil: 'load' }));

        for (const { name, typed, expected } of typedCounts)
            assert.equal(await answers(typed), expected, name);
        assert.ok(await page.$eval('#Picture1 img', (img) => img.complete && img.naturalWidth > 0), 'the diagram');
        assert.deepEqual(watched.messages, []);

        // Every file the page may still ask for, the manifest and icons among them, and nothing
        // else: the network really is gone, and a diagram for a density never shown was never kept.
        const statuses = await page.evaluate(async (names) => {
            const status = (name) => fetch(name).then((response) => response.status, () => 'no network');
            return Object.fromEntries(await Promise.all(names.map(async (name) => [name, await status(name)])));
        }, [...filesOf(folder).filter((name) => name !== worker), 'not-in-the-site.txt']);
        assert.deepEqual(statuses, {
            ...Object.fromEntries(filesOf(folder).filter((name) => name !== worker)
                .map((name) => [name, neverShown.includes(name) ? 'no network' : 200])),
            'not-in-the-site.txt': 'no network',
        });
    });

    it('keeps the release it has while the host holds only part of a new one', async () => {
        const [old] = await cacheStorage();
        watched.messages = [];
        const pagePath = join(folder, 'index.html');
        const oldPage = readFileSync(pagePath);
        buildRelease(folder, (template) => template.replace('<title>{{caption}}', '<title>{{caption}} 2'));
        const newPage = readFileSync(pagePath);
        // Midway through copying the release: the new worker is there, the page is still the old one.
        writeFileSync(pagePath, oldPage);
        server = await serve(folder, { port: Number(new URL(url).port) });
        await page.setOfflineMode(false);

        const outcome = await page.evaluate(async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            const installed = new Promise((resolve) => {
                registration.addEventListener('updatefound', () => {
                    const found = registration.installing;
                    found.addEventListener('statechange', () => {
                        if (found.state !== 'installing')
                            resolve(found.state);
                    });
                });
            });
            await registration.update();
            return installed;
        });
        assert.equal(outcome, 'redundant', 'the new worker is not installed');
        assert.deepEqual(await cacheStorage(), [old]);
        assert.deepEqual(watched.messages, []);
        writeFileSync(pagePath, newPage);
    });

    it('takes a new release and drops the old one, without reloading the open page', async () => {
        const [old] = await cacheStorage();
        watched.messages = [];
        const newTitle = `${await page.title()} 2`;

        // The next visit shows what the cache holds and meanwhile finds the new worker.
        await loadAndWaitForCore(() => page.reload({ waitUntil: 'load' }));
        await page.evaluate(() => {
            window.openedBeforeTheRelease = true;
        });
        assert.equal(await answers('3'), typedCounts.find((c) => c.typed === '3').expected);
        // Installed beside the page, and then activated: the worker has nothing left to do.
        await page.waitForFunction(async (oldName) => {
            const registration = await navigator.serviceWorker.getRegistration();
            return (await caches.keys()).some((name) => name !== oldName) && !registration.installing
                && !registration.waiting && registration.active.state === 'activated';
        }, {}, old.name);
        const kept = await cacheStorage();
        assert.equal(kept.length, 1, `the old cache is gone: ${kept.map((cache) => cache.name)}`);
        const [current] = kept;
        assert.notEqual(current.name, old.name);
        assert.deepEqual(current.urls, old.urls);
        assert.ok(await page.evaluate(() => window.openedBeforeTheRelease), 'the open page was left as it was');

        // The visit after that has the new release, and so has the browser offline.
        await loadAndWaitForCore(() => page.reload({ waitUntil: 'load' }));
        assert.equal(await page.title(), newTitle);
        await server.close();
        server = null;
        await page.setOfflineMode(true);
        await loadAndWaitForCore(() => page.reload({ waitUntil: 'load' }));
        assert.equal(await page.title(), newTitle);
        assert.equal(await answers('3'), typedCounts.find((c) => c.typed === '3').expected);
        assert.deepEqual((await cacheStorage()).map((cache) => cache.name), [current.name]);
        assert.deepEqual(watched.messages, []);
    });
});

describe('opened from disk', () => {
    it('registers no worker and says nothing in the console', async () => {
        watched.messages = [];
        const workersBefore = browser.targets().filter((target) => target.type() === 'service_worker').length;
        await loadAndWaitForCore(() => page.goto(pathToFileURL(join(site, 'index.html')).href, { waitUntil: 'load' }));
        // Whatever the load event set going has had its turn.
        await page.evaluate(() => new Promise((resolve) => setTimeout(resolve)));
        assert.deepEqual(await page.evaluate(() => window.workerRegistrations), []);
        const workersAfter = browser.targets().filter((target) => target.type() === 'service_worker').length;
        assert.equal(workersAfter, workersBefore);
        assert.deepEqual(watched.messages, []);
    });
});
