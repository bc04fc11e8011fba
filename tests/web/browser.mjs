// SPDX-License-Identifier: MIT
// The browsers the page is tested in, each started so that it never reaches the network on its
// own: Debian's Chromium, headless, and Firefox, headless over WebDriver BiDi, both through
// puppeteer-core; WebKitGTK through its WebDriver on a virtual display. Each opens one page with
// the same small set of operations (puppeteer's names), and says what else it can do.
import { existsSync } from 'node:fs';
import puppeteer from 'puppeteer-core';

import { startWebDriver } from './webdriver.mjs';
import { startXSession } from './xsession.mjs';

function firstPresent(what, candidates) {
    const path = candidates.find((candidate) => candidate && existsSync(candidate));
    if (!path)
        throw new Error(`no ${what}: run tools/install-deps.sh test-web`);
    return path;
}

export const chromiumPath = () =>
    firstPresent('Chromium', [process.env.CHROMIUM, '/usr/lib/chromium/chromium', '/usr/bin/chromium']);
const firefoxPath = () =>
    firstPresent('Firefox', [process.env.FIREFOX, '/usr/lib/firefox-esr/firefox-esr']);
const webkitDriverPath = () =>
    firstPresent('WebKitWebDriver', [process.env.WEBKIT_WEBDRIVER, '/usr/bin/WebKitWebDriver']);

export function launch() {
    const args = [
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--no-first-run',
        '--disable-gpu',
    ];
    // Chromium refuses to run as root inside its sandbox.
    if (process.getuid?.() === 0)
        args.push('--no-sandbox');
    return puppeteer.launch({
        executablePath: chromiumPath(),
        headless: true,
        args,
        // The output box's scroll bar is part of what the tests look at.
        ignoreDefaultArgs: ['--hide-scrollbars'],
    });
}

function launchFirefox() {
    return puppeteer.launch({
        browser: 'firefox',
        executablePath: firefoxPath(),
        headless: true,
        // The browser's own settings are set from its chrome window, which WebDriver BiDi
        // reaches only when this lets it.
        args: ['--remote-allow-system-access'],
        extraPrefsFirefox: {
            // Nothing of its own on the network: no updates, reports, studies or suggestions.
            'app.update.enabled': false,
            'datareporting.policy.dataSubmissionEnabled': false,
            'toolkit.telemetry.enabled': false,
            'app.normandy.enabled': false,
            'browser.safebrowsing.malware.enabled': false,
            'browser.safebrowsing.phishing.enabled': false,
            'network.captive-portal-service.enabled': false,
            'network.connectivity-service.enabled': false,
        },
    });
}

// puppeteer-core's keyboard over WebDriver BiDi (24.43.1) refuses some key names that its
// Chromium keyboard takes; these are the values BiDi takes for them.
const bidiKeys = { Space: ' ', NumpadEnter: '\uE007' };

function withBidiKeys(page) {
    const keyboard = page.keyboard;
    const named = (key) => bidiKeys[key] ?? key;
    return new Proxy(page, {
        get(target, property) {
            if (property === 'keyboard') {
                return {
                    down: (key, options) => keyboard.down(named(key), options),
                    up: (key) => keyboard.up(named(key)),
                    press: (key, options) => keyboard.press(named(key), options),
                    type: (text, options) => keyboard.type(text, options),
                };
            }
            const value = Reflect.get(target, property);
            return typeof value === 'function' ? value.bind(target) : value;
        },
    });
}

// What a browser lets the tests do beyond driving the page (can):
//   watch      console errors, uncaught errors and every request, as they happen
//   preload    run a script in every new document before the page's own
//   density    a screen of twice the density
//   phone      a phone's screen: a narrow viewport laid out at the width the page asks for
//   clipboardApi    a test may use the page's clipboard API, after clipboardGrant when that is set
//   accessibilityTree  the test reads the tree the browser gives screen readers (Chromium's own
//                   protocol; WebDriver BiDi has none)
// and what each engine does its own way, which the page leaves as it is (ways):
//   scrollBarWidth  the output box's scroll bar takes this many pixels beside the text
//   readOnlyCaret   keys move a caret through the read-only output box; WebKit has none to move
//                   there, and scrolls the box by Page Down instead
//   zoomedShotInCssPixels  a screenshot of a zoomed page has one pixel for each CSS pixel, not
//                   for each device pixel the screen shows (Firefox over WebDriver BiDi)
//   zoomAfterFirstLayout  the browser's zoom reaches a page after it has begun loading at 100 %:
//                   Firefox asks for the 1x picture first and drops it when the zoom arrives
// WebKit also draws ButtonText, the labels' and the button's text, black at 80% opacity, and
// Firefox without a display paints no thumb in the scroll bar; no test depends on either.
//   zoom       the browser's own zoom, as a person sets it, through zoom(factor): the default zoom
//              of the browser's settings, which every page loaded after it takes
const engines = {
    chromium: {
        async open() {
            const browser = await launch();
            const page = await browser.newPage();
            // Settings' page zoom, set where the settings page sets it.
            const zoom = async (factor) => {
                const settings = await browser.newPage();
                try {
                    await settings.goto('chrome://settings/appearance');
                    await settings.evaluate((f) => new Promise((done) => chrome.settingsPrivate.setDefaultZoom(f, done)), factor);
                } finally {
                    await settings.close();
                }
            };
            return { browser, page, zoom, close: () => browser.close() };
        },
        can: { watch: true, preload: true, density: true, phone: true, zoom: true,
            clipboardApi: true, clipboardGrant: true, accessibilityTree: true },
        ways: { scrollBarWidth: 15, readOnlyCaret: true },
    },
    firefox: {
        async open() {
            const browser = await launchFirefox();
            const page = withBidiKeys(await browser.newPage());
            // The default zoom of Firefox's settings, kept where its settings page keeps it.
            const zoom = async (factor) => {
                const { result: tree } = await browser.connection.send('browsingContext.getTree',
                    { 'moz:scope': 'chrome', maxDepth: 0 });
                const { result } = await browser.connection.send('script.evaluate', {
                    expression: `new Promise((resolve, reject) => Cc['@mozilla.org/content-pref/service;1']
                        .getService(Ci.nsIContentPrefService2)
                        .setGlobal('browser.content.full-zoom', ${Number(factor)}, null,
                            { handleCompletion: () => resolve('set'), handleError: reject }))`,
                    target: { context: tree.contexts[0].context },
                    awaitPromise: true,
                });
                if (result.type !== 'success')
                    throw new Error(`Firefox kept its zoom: ${JSON.stringify(result)}`);
            };
            return { browser, page, zoom, close: () => browser.close() };
        },
        // Phone emulation is Chromium's own, not WebDriver BiDi's. Firefox refuses to be asked
        // for the clipboard, and lets the page use it without.
        can: { watch: true, preload: true, density: true, phone: false, zoom: true,
            clipboardApi: true, clipboardGrant: false, accessibilityTree: false },
        ways: { scrollBarWidth: 12, readOnlyCaret: true, zoomedShotInCssPixels: true,
            zoomAfterFirstLayout: true },
    },
    webkit: {
        async open() {
            const display = await startXSession();
            try {
                const { page, close } = await startWebDriver({
                    program: webkitDriverPath(),
                    launch: display.launch,
                    capabilities: {
                        // The scroll bar takes room beside the text, as on the desktop.
                        'webkitgtk:browserOptions': { useOverlayScrollbars: false },
                    },
                });
                return { page, close: async () => { await close(); await display.close(); } };
            } catch (error) {
                await display.close();
                throw error;
            }
        },
        // Classic WebDriver has no events: the page is driven and read, not watched. A script
        // it runs is no user's gesture, which WebKit's clipboard API asks for.
        // Nor has it a command for the browser's zoom.
        can: { watch: false, preload: false, density: false, phone: false, zoom: false,
            clipboardApi: false, clipboardGrant: false, accessibilityTree: false },
        ways: { scrollBarWidth: 21, readOnlyCaret: false },
    },
};

export const engineNames = Object.keys(engines);

function engine(name) {
    if (!engines[name])
        throw new Error(`no browser engine ${name}: one of ${engineNames.join(', ')}`);
    return engines[name];
}

export const capabilitiesOf = (name) => engine(name).can;
export const waysOf = (name) => engine(name).ways;

// Resolves to { page, browser (puppeteer's, when there is one), close() }.
export const openEngine = (name) => engine(name).open();
