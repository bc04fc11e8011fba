// SPDX-License-Identifier: MIT
// The web page as a person meets it, in every engine a person may bring: Chromium, Firefox and
// WebKit, real key presses and clicks, the real clipboard. The site comes from SITE
// (build-web/site by default), served on 127.0.0.1 and once opened from disk. ENGINES picks some
// (chromium,firefox,webkit; all by default).
//   node --test tests/web/page.test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { capabilitiesOf, engineNames, openEngine, waysOf } from './browser.mjs';
import { pictureFile } from './pictures.mjs';
import { serve } from './server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.env.SITE ?? join(here, '../../build-web/site'));
const typedCounts = JSON.parse(readFileSync(join(here, '../cases/typed-counts.json'), 'utf8'));
const sequences = JSON.parse(readFileSync(join(here, '../cases/sequences.json'), 'utf8'));
// axe-core, the audit that accessibility checkers run, as the lock file pins it.
const axeSource = readFileSync(join(here, 'node_modules/axe-core/axe.min.js'), 'utf8');

// What a person sees and a screen reader gets in the window, written out by hand once for every
// face's tests, with the LF line ends a text box hands back.
const expected = JSON.parse(readFileSync(join(here, '../cases/window.json'), 'utf8'));
const control = (name) => expected.controls.find((c) => c.name === name);
// A screen reader names a control by the name given to it, else by its own text, else by the
// label that names it.
const readAs = (c) => c.accessibleName ?? c.text ?? control(c.labelledBy).text;
const statement = control('Text1(0)').value;
const { prompt } = expected;
const listingOfThree = typedCounts.find((c) => c.typed === '3').expected;
// What a sequence says a box holds: the text written, the one the window opened with, or what a
// typed count lists.
const heldText = (name, held) => {
    if (typeof held === 'string')
        return held;
    if (held['as at start'])
        return control(name).value;
    return typedCounts.find((c) => c.typed === held['listing for']).expected;
};
// The sequences name keys as xdotool does, the drivers as puppeteer does.
const keyNames = { Return: 'Enter', KP_Enter: 'NumpadEnter', BackSpace: 'Backspace', space: 'Space' };
const modifierNames = { ctrl: 'Control', shift: 'Shift' };
const [clientWidth, clientHeight] = expected.clientSize;
const [, , diagramWidth, diagramHeight] = expected.diagram;
// The controls Tab reaches, from the one with the focus at start round to it again.
const startsAt = expected.tabOrder.indexOf(expected.focusAtStart);
const tabbed = [...expected.tabOrder.slice(startsAt), ...expected.tabOrder.slice(0, startsAt)];

const controls = {
    countBox: '#Text2',
    button: '[id="Command1(0)"]',
    outputBox: '[id="Text1(0)"]',
    picture: '#Picture1',
};

function suite(engine) {
    const can = capabilitiesOf(engine);
    const way = waysOf(engine);
    let session;
    let server;
    let page; // one tab for the whole run: a new one costs a renderer process
    const watched = { errors: [], requests: [] };
    // What an engine cannot do, the tests that need it say instead of running.
    const needs = (capability, what) => ({ skip: !can[capability] && `${engine} cannot ${what}` });

    before(async () => {
        session = await openEngine(engine);
        server = await serve(site);
        page = session.page;
        if (can.watch) {
            page.on('console', (message) => {
                if (message.type() === 'error')
                    watched.errors.push(message.text());
            });
            page.on('pageerror', (error) => watched.errors.push(String(error)));
            page.on('requestfailed', (request) => watched.errors.push(`failed: ${request.url()}`));
            page.on('request', (request) => watched.requests.push(request.url()));
        }
        if (can.clipboardGrant) {
            await session.browser.defaultBrowserContext().overridePermissions(new URL(server.url).origin, [
                'clipboard-read',
                'clipboard-write',
                'clipboard-sanitized-write',
            ]);
        }
    });

    after(async () => {
        await session?.close();
        await server?.close();
    });

    // The page loaded afresh at the window's size, its core ready; no console error may follow.
    async function withPage(test, { url = server.url, deviceScaleFactor = 1, width = clientWidth, height = clientHeight } = {}) {
        // Whatever the last page still loads ends here, not in this test's record.
        await page.goto('about:blank');
        watched.errors = [];
        watched.requests = [];
        await page.setViewport({ width, height, deviceScaleFactor });
        await page.goto(url, { waitUntil: 'load' });
        await page.waitForFunction(() => performance.getEntriesByName('core-ready').length > 0);
        await test(page, watched);
        if (can.watch)
            assert.deepEqual(watched.errors, [], 'console errors');
    }

    // Every URL the page has asked for: as they went out, or else as the page's own resource
    // timing lists them, which names what it loaded but not a request that never left.
    const requestsOf = (page) => (can.watch
        ? watched.requests
        : page.evaluate(() => [location.href, ...performance.getEntriesByType('resource').map((entry) => entry.name)]));

    // How the diagram's device pixels in a screenshot differ from the file the page chose scaled
    // by the canvas's smoothest filter to the frame: the share within the likeness's levels in
    // every channel and the mean difference in levels. An engine may snap the picture's edges to device pixels
    // either way, so the best of a pixel's shift and a pixel more or less each way is taken.
    async function diagramDifference(page, scale) {
        const shot = (await page.screenshot({ type: 'png', encoding: 'base64' }));
        return page.evaluate(async (png, scale, tolerance) => {
            const img = document.querySelector('#Picture1 img');
            const box = img.getBoundingClientRect();
            const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
            const screen = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
            const left = Math.round(box.left * scale) - 1;
            const top = Math.round(box.top * scale) - 1;
            const width = Math.round(box.width * scale);
            const height = Math.round(box.height * scale);
            const around = new OffscreenCanvas(width + 3, height + 3).getContext('2d');
            around.drawImage(screen, -left, -top);
            const shown = around.getImageData(0, 0, width + 3, height + 3).data;
            // Each placement is tried on every third row and column; the best is measured whole.
            const measure = (drawn, w, h, dx, dy, step) => {
                let within = 0;
                let levels = 0;
                let count = 0;
                for (let y = 0; y < h; y += step) {
                    for (let x = 0; x < w; x += step) {
                        const i = 4 * (y * w + x);
                        const j = 4 * ((y + dy) * (width + 3) + x + dx);
                        const r = Math.abs(drawn[i] - shown[j]);
                        const g = Math.abs(drawn[i + 1] - shown[j + 1]);
                        const b = Math.abs(drawn[i + 2] - shown[j + 2]);
                        levels += r + g + b;
                        within += r <= tolerance && g <= tolerance && b <= tolerance ? 1 : 0;
                        ++count;
                    }
                }
                return { share: within / count, meanLevels: levels / (3 * count), width: w, height: h, dx: dx - 1, dy: dy - 1 };
            };
            let best = null;
            let bestDrawn = null;
            for (let w = width - 1; w <= width + 1; ++w) {
                for (let h = height - 1; h <= height + 1; ++h) {
                    const reference = new OffscreenCanvas(w, h).getContext('2d');
                    reference.imageSmoothingQuality = 'high';
                    reference.drawImage(img, 0, 0, w, h);
                    const drawn = reference.getImageData(0, 0, w, h).data;
                    for (let dy = 0; dy <= 2; ++dy) {
                        for (let dx = 0; dx <= 2; ++dx) {
                            const here = measure(drawn, w, h, dx, dy, 3);
                            if (!best || here.meanLevels < best.meanLevels) {
                                best = here;
                                bestDrawn = drawn;
                            }
                        }
                    }
                }
            }
            return measure(bestDrawn, best.width, best.height, best.dx + 1, best.dy + 1, 1);
        }, shot, scale, expected.diagramLikeness.levels);
    }

    const valueOf = (page, selector) => page.$eval(selector, (box) => box.value);
    const focusedId = (page) => page.evaluate(() => document.activeElement?.id ?? null);

    async function typeCount(page, text) {
        await page.click(controls.countBox, { clickCount: 3 });
        await page.keyboard.press('Backspace');
        await page.keyboard.type(text);
    }

    // A key by its xdotool name, with the modifiers before it held down: "ctrl+v".
    async function press(page, name) {
        const [key, ...modifiers] = name.split('+').reverse();
        const held = modifiers.reverse().map((modifier) => modifierNames[modifier]);
        for (const modifier of held)
            await page.keyboard.down(modifier);
        await page.keyboard.press(/^[a-z]$/.test(key) ? `Key${key.toUpperCase()}` : keyNames[key] ?? key);
        for (const modifier of held.reverse())
            await page.keyboard.up(modifier);
    }

    async function pressWithControl(page, key) {
        await page.keyboard.down('Control');
        await page.keyboard.press(key);
        await page.keyboard.up('Control');
    }

    // The system clipboard, through the page's clipboard API where the engine lets a test use it,
    // or else as a person would: Ctrl+C from a box of the text, Ctrl+V into an empty one.
    async function writeClipboard(page, text) {
        if (can.clipboardApi) {
            await page.evaluate((t) => navigator.clipboard.writeText(t), text);
            return;
        }
        await page.evaluate((t) => {
            const box = document.createElement('textarea');
            box.id = 'clipboard';
            box.value = t;
            document.body.append(box);
            box.select();
        }, text);
        await pressWithControl(page, 'KeyC');
        await page.evaluate(() => document.getElementById('clipboard').remove());
    }

    async function readClipboard(page) {
        if (can.clipboardApi)
            return page.evaluate(() => navigator.clipboard.readText());
        await page.evaluate(() => {
            const box = document.createElement('textarea');
            box.id = 'clipboard';
            document.body.append(box);
            box.focus();
        });
        await pressWithControl(page, 'KeyV');
        return page.evaluate(() => {
            const box = document.getElementById('clipboard');
            box.remove();
            return box.value;
        });
    }

    // axe-core's violations on the whole document as it is now, each with the rule's id, its
    // impact, what it asks for, and every element it found, by selector. The source goes in
    // through the driver's own script evaluation, as a global script: the page loads nothing of
    // the kind itself.
    async function audit(page) {
        await page.evaluate((source) => {
            (0, eval)(source);
        }, axeSource);
        return page.evaluate(async () => {
            const results = await axe.run(document, { resultTypes: ['violations'] });
            return results.violations.map(({ id, impact, help, nodes }) =>
                ({ id, impact, help, targets: nodes.map((node) => node.target.join(' ')) }));
        });
    }

    // The pixels of a PNG at the given points, decoded by the browser itself.
    function pixelsOf(png, points) {
        return page.evaluate(
            async (base64, at) => {
                const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
                const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
                const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
                const context = canvas.getContext('2d');
                context.drawImage(bitmap, 0, 0);
                return at.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3)));
            },
            Buffer.from(png).toString('base64'),
            points,
        );
    }

    // How many pixels differ between two PNGs of the same size within the outer rectangle and
    // outside the inner one, decoded by the browser itself.
    function changedPixels(pngA, pngB, outer, inner) {
        return page.evaluate(
            async (images, o, i) => {
                const decode = async (base64) => {
                    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
                    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
                    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
                    const context = canvas.getContext('2d');
                    context.drawImage(bitmap, 0, 0);
                    return context.getImageData(o.x, o.y, o.width, o.height).data;
                };
                const [a, b] = await Promise.all(images.map(decode));
                let changed = 0;
                for (let y = 0; y < o.height; ++y) {
                    for (let x = 0; x < o.width; ++x) {
                        const inside = o.x + x >= i.x && o.x + x < i.x + i.width && o.y + y >= i.y && o.y + y < i.y + i.height;
                        const at = 4 * (y * o.width + x);
                        if (!inside && [0, 1, 2].some((c) => a[at + c] !== b[at + c]))
                            ++changed;
                    }
                }
                return changed;
            },
            [pngA, pngB].map((png) => Buffer.from(png).toString('base64')),
            outer,
            inner,
        );
    }

    // Loads the page while the server holds back the files whose path matches, until the returned
    // release(); the server does the holding, so that it holds in every engine alike.
    async function loadHolding(matches) {
        await page.setViewport({ width: clientWidth, height: clientHeight });
        // A first visit: the worker that an earlier load registered would answer from its cache,
        // and what is held would never be asked of the server.
        await page.goto(server.url, { waitUntil: 'load' });
        await page.evaluate(async () => {
            for (const registration of (await navigator.serviceWorker?.getRegistrations()) ?? [])
                await registration.unregister();
        });
        const hold = server.hold(matches);
        // Not awaited: the load event waits for what is held.
        const loaded = page.goto(server.url, { waitUntil: 'load' });
        // The new document asks for what is held only once it has replaced the old one: a test
        // that reads the page before then could meet the old one going away.
        await hold.reached;
        return async () => {
            hold.release();
            await loaded;
        };
    }

    describe('served from 127.0.0.1', () => {
        it('shows the window with its caption', () =>
            withPage(async (page) => {
                assert.equal(await page.title(), expected.caption);
                assert.equal(await page.$eval('html', (html) => html.lang), 'bg');
                const box = await page.$eval('#IVeltrano', (main) => {
                    const r = main.getBoundingClientRect();
                    return [r.width, r.height];
                });
                assert.deepEqual(box, expected.clientSize);
            }));

        // What the page gives a screen reader for each control: the text it shows, the name it is
        // read by (its own label, the label it points to, or its text), its description and what
        // it holds.
        it('shows and names each control as the desktop\'s window does', () =>
            withPage(async (page) => {
                const seen = await page.evaluate((names) => names.map((id) => {
                    const element = document.getElementById(id);
                    const box = element.matches('input, textarea');
                    const labelledBy = element.getAttribute('aria-labelledby');
                    const text = box ? '' : element.textContent;
                    return {
                        name: id,
                        text,
                        accessibleName: element.getAttribute('aria-label')
                            ?? (labelledBy ? document.getElementById(labelledBy).textContent : text),
                        description: element.querySelector('img')?.alt ?? '',
                        value: box ? element.value : null,
                    };
                }), expected.controls.map((c) => c.name));
                assert.deepEqual(seen, expected.controls.map((c) => ({
                    name: c.name,
                    text: c.text ?? '',
                    accessibleName: readAs(c),
                    description: c.description ?? '',
                    value: c.value ?? null,
                })));
            }));

        it('is read by those names in the browser\'s accessibility tree', needs('accessibilityTree', 'show its accessibility tree'), () =>
            withPage(async (page) => {
                const names = [];
                const walk = (node) => {
                    names.push(node.name);
                    node.children?.forEach(walk);
                };
                walk(await page.accessibility.snapshot());
                for (const c of expected.controls) {
                    assert.ok(names.includes(readAs(c)), `${c.name}: no object named «${readAs(c)}» in ${JSON.stringify(names)}`);
                }
            }));

        it('draws every control in the window\'s font', () =>
            withPage(async (page) => {
                // Form controls bring fonts of their own (a textarea's is monospace) unless told.
                const fonts = await page.$$eval('#IVeltrano > *', (controls) =>
                    controls.map((control) => {
                        const style = getComputedStyle(control);
                        return `${control.id}: ${style.fontSize} ${style.fontFamily.split(',')[0]}`;
                    }));
                assert.deepEqual(fonts, ['Label1(0)', 'Text1(0)', 'Label1(1)', 'Text2', 'Command1(0)', 'Picture1']
                    .map((id) => `${id}: ${expected.fontPointSize * 96 / 72}px "Times New Roman"`));
            }));

        it('centres the window on whole pixels', async () => {
            try {
                for (const [width, height] of [[800, 600], [801, 601]]) {
                    await page.setViewport({ width, height });
                    const box = await page.$eval('#IVeltrano', (main) => main.getBoundingClientRect().toJSON());
                    assert.ok(Number.isInteger(box.x) && Number.isInteger(box.y), `at ${box.x}, ${box.y}`);
                    assert.ok(Math.abs(box.x - (width - box.width) / 2) <= 0.5, `left ${box.x} in ${width}`);
                    assert.ok(Math.abs(box.y - (height - box.height) / 2) <= 0.5, `top ${box.y} in ${height}`);
                }
            } finally {
                await page.setViewport({ width: clientWidth, height: clientHeight });
            }
        });

        describe('typed counts are listed', () => {
            for (const { name, typed, expected } of typedCounts) {
                it(name, () =>
                    withPage(async (page) => {
                        await typeCount(page, typed);
                        await page.click(controls.button);
                        assert.equal(await valueOf(page, controls.outputBox), expected);
                    }));
            }
        });

        describe('does what a person asks', () => {
            for (const { name, steps, holds } of sequences) {
                it(name, () =>
                    withPage(async (page) => {
                        // The page gives the focus once the window is on screen.
                        await page.waitForFunction(() => document.activeElement !== document.body);
                        for (const step of steps) {
                            if ('click' in step)
                                await page.click(`[id="${step.click}"]`);
                            else if ('type' in step)
                                await page.keyboard.type(step.type);
                            else if ('keys' in step)
                                for (const key of step.keys)
                                    await press(page, key);
                            else if ('clipboard' in step)
                                await writeClipboard(page, step.clipboard.repeat(step.times ?? 1));
                            else
                                assert.fail(`a step of no known kind: ${JSON.stringify(step)}`);
                        }
                        for (const [box, held] of Object.entries(holds))
                            assert.equal(await valueOf(page, `[id="${box}"]`), heldText(box, held), box);
                        assert.equal(await page.url(), server.url, 'the page was not submitted or reloaded');
                    }));
            }
        });

        it('cuts a longer value set by a script to two characters when the button acts', () =>
            withPage(async (page) => {
                await page.$eval(controls.countBox, (box) => {
                    box.value = '64'.repeat(100000);
                });
                await page.click(controls.button);
                assert.equal(await valueOf(page, controls.countBox), '64');
                assert.equal(await valueOf(page, controls.outputBox), typedCounts.find((c) => c.typed === '64').expected);
            }));

        it('starts with the focus in the output box and tabs in the design order', () =>
            withPage(async (page) => {
                // The page gives the focus once the window is on screen, not while it parses.
                await page.waitForFunction(() => document.activeElement !== document.body);
                const order = [await focusedId(page)];
                for (let i = 1; i < tabbed.length; ++i) {
                    await page.keyboard.press('Tab');
                    order.push(await focusedId(page));
                }
                assert.deepEqual(order, tabbed);
                await page.keyboard.down('Shift');
                await page.keyboard.press('Tab');
                await page.keyboard.up('Shift');
                assert.equal(await focusedId(page), tabbed.at(-2));
            }));

        it('leaves the focus where the user put it before the window showed', needs('preload', 'run a script before the page\'s'), async () => {
            // Focuses the count box the moment the parser inserts it, long before the first frame.
            const { identifier } = await page.evaluateOnNewDocument(() => {
                new MutationObserver((_, observer) => {
                    const countBox = document.getElementById('Text2');
                    if (countBox) {
                        countBox.focus();
                        observer.disconnect();
                    }
                }).observe(document, { childList: true, subtree: true });
            });
            try {
                await page.goto(server.url, { waitUntil: 'load' });
                await page.waitForFunction(() => performance.getEntriesByName('core-ready').length > 0);
                // Two frames on, the page's own focusing has had its turn.
                await page.evaluate(() => new Promise((resolve) =>
                    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve)))));
                assert.equal(await focusedId(page), 'Text2');
            } finally {
                await page.removeScriptToEvaluateOnNewDocument(identifier);
            }
        });

        // Every rule axe-core knows, in the states a person brings the page to; a violation of any
        // impact fails, named by its rule and the elements it found. On a screen larger than the
        // window: where the window fills the view, axe-core takes it, placed over the whole page,
        // for an open modal dialog, and lets the page pass without a heading or a main landmark.
        describe('passes the accessibility audit', () => {
            const states = [
                ['at start', async () => {}],
                ['with a listing shown', async (page) => {
                    await typeCount(page, '3');
                    await page.click(controls.button);
                    assert.equal(await valueOf(page, controls.outputBox), listingOfThree);
                }],
                ['with the prompt for a count', async (page) => {
                    await page.click(controls.button);
                    assert.equal(await valueOf(page, controls.outputBox), prompt);
                }],
            ];
            for (const [state, bringTo] of states) {
                it(state, () =>
                    withPage(async (page) => {
                        await bringTo(page);
                        const violations = await audit(page);
                        const found = violations.map(({ id, impact, help, targets }) =>
                            `${id} (${impact}): ${help}: ${targets.join(', ')}`);
                        assert.deepEqual(found, [], `axe-core finds ${found.length}:\n${found.join('\n')}`);
                    }, { width: 800, height: 600 }));
            }
        });

        it('never gives the focus to a label', () =>
            withPage(async (page) => {
                await page.click(controls.countBox);
                for (const label of ['Label1(0)', 'Label1(1)']) {
                    await page.click(`[id="${label}"]`);
                    assert.notEqual(await focusedId(page), label);
                }
            }));

        // The answer's last line, or the prompt, goes to a polite live region while the focus stays
        // on the button; the same answer again is a new text, which a screen reader speaks again.
        it('hands a screen reader the answer where the focus is, each time', () =>
            withPage(async (page) => {
                const heard = () => page.$eval('[role="status"]', (region) => region.textContent);
                const lastLine = (text) => text.slice(text.lastIndexOf('\n') + 1);
                const said = [];
                for (const typed of ['3', '3', '']) {
                    await typeCount(page, typed);
                    await page.keyboard.press('Tab');
                    await page.keyboard.press('Space');
                    assert.equal(await focusedId(page), 'Command1(0)');
                    said.push(await heard());
                }
                assert.deepEqual(said.map((text) => text.trim()), [lastLine(listingOfThree), lastLine(listingOfThree), prompt]);
                assert.notEqual(said[0], said[1], 'the same answer twice must be a new text');
            }));

        it('lets the output box be copied', () =>
            withPage(async (page) => {
                await page.click(controls.outputBox);
                for (const key of ['KeyA', 'KeyC'])
                    await pressWithControl(page, key);
                assert.equal(await readClipboard(page), statement);
            }));

        it('gives the same text on a second click and replaces the prompt', () =>
            withPage(async (page) => {
                await page.click(controls.button);
                assert.equal(await valueOf(page, controls.outputBox), prompt);
                await typeCount(page, '3');
                await page.click(controls.button);
                await page.click(controls.button);
                assert.equal(await valueOf(page, controls.outputBox), listingOfThree);
            }));

        it('shows the first line after 99, with a vertical scroll bar and no horizontal one', () =>
            withPage(async (page) => {
                // Scrolled to the end of the statement first; the keyboard scrolls smoothly, so wait.
                const atEnd = (selector) => {
                    const output = document.querySelector(selector);
                    return output.scrollTop > 0 && output.scrollTop + output.clientHeight >= output.scrollHeight - 1;
                };
                // A Page Down has scrolled on by at least half the box, or to the end.
                const scrolledOn = (selector, from) => {
                    const output = document.querySelector(selector);
                    return output.scrollTop >= from + output.clientHeight / 2
                        || output.scrollTop + output.clientHeight >= output.scrollHeight - 1;
                };
                await page.click(controls.outputBox);
                if (way.readOnlyCaret) {
                    await pressWithControl(page, 'End');
                } else {
                    while (!(await page.evaluate(atEnd, controls.outputBox))) {
                        const from = await page.$eval(controls.outputBox, (output) => output.scrollTop);
                        await page.keyboard.press('PageDown');
                        await page.waitForFunction(scrolledOn, {}, controls.outputBox, from);
                    }
                }
                await page.waitForFunction(atEnd, {}, controls.outputBox);
                await typeCount(page, '99');
                await page.click(controls.button);
                const box = await page.$eval(controls.outputBox, (output) => ({
                    scrollTop: output.scrollTop,
                    caret: output.selectionStart,
                    overflows: output.scrollHeight > output.clientHeight,
                    scrollBar: output.offsetWidth - output.clientWidth - 2 * output.clientLeft,
                    wideContent: output.scrollWidth > output.clientWidth,
                }));
                assert.deepEqual(box, { scrollTop: 0, caret: 0, overflows: true, scrollBar: way.scrollBarWidth, wideContent: false });
            }));

        it('sets the output box\'s lines one font height apart, 14 in view', () =>
            withPage(async (page) => {
                // Short lines, none wrapped, measured by the height the box lays them out in.
                // The pitch is what twenty more lines add, whatever an engine adds below the last.
                const lines = await page.$eval(controls.outputBox, (box) => {
                    const heightOf = (count) => {
                        box.value = Array.from({ length: count }, (_, i) => String(i + 1)).join('\n');
                        return box.scrollHeight;
                    };
                    const pitch = (heightOf(40) - heightOf(20)) / 20;
                    const style = getComputedStyle(box);
                    const padding = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
                    return { pitch, inView: Math.floor((box.clientHeight - padding) / pitch) };
                });
                // Times New Roman's ascent and descent at 12 point, on whole pixels.
                assert.deepEqual(lines, { pitch: 18, inView: 14 });
            }));

        it('rings the control it tabs to, and no longer once the focus leaves', () =>
            withPage(async (page) => {
                await page.waitForFunction(() => document.activeElement !== document.body);
                const focused = {};
                for (const id of tabbed.slice(1)) {
                    await page.keyboard.press('Tab');
                    assert.equal(await focusedId(page), id);
                    focused[id] = await page.screenshot({ type: 'png' });
                }
                await page.keyboard.down('Shift');
                for (let i = 1; i < tabbed.length; ++i)
                    await page.keyboard.press('Tab');
                await page.keyboard.up('Shift');
                assert.equal(await focusedId(page), tabbed[0]);
                focused[tabbed[0]] = await page.screenshot({ type: 'png' });
                await page.evaluate(() => document.activeElement.blur());
                const unfocused = await page.screenshot({ type: 'png' });
                for (const [id, shot] of Object.entries(focused)) {
                    const box = await page.$eval(`[id="${id}"]`, (control) => control.getBoundingClientRect().toJSON());
                    // The band along the control's edge, from a little outside it to just inside
                    // its border: a ring shows there, a caret blinking inside does not.
                    const changed = await changedPixels(shot, unfocused,
                        { x: box.x - 4, y: box.y - 4, width: box.width + 8, height: box.height + 8 },
                        { x: box.x + 1, y: box.y + 1, width: box.width - 2, height: box.height - 2 });
                    const perimeter = 2 * (box.width + box.height);
                    assert.ok(changed >= perimeter, `${id}: ${changed} pixels change around it, fewer than its ${perimeter}-pixel edge`);
                }
            }));

        it('shows the design colours on screen', () =>
            withPage(async (page) => {
                // Focus and caret drawn elsewhere must not matter: the probes avoid both.
                const shot = await page.screenshot({ type: 'png' });
                const pixels = await pixelsOf(shot, expected.colourProbes.map(({ at }) => at));
                expected.colourProbes.forEach(({ where, at, colour, tolerance }, i) => {
                    const near = pixels[i].every((channel, c) => Math.abs(channel - colour[c]) <= tolerance);
                    assert.ok(near, `${where}: (${at}) is ${pixels[i]}, not ${colour}`);
                });
            }));

        // The screen's density, and the browser's own zoom at the steps people take on a laptop
        // or a projector: zoomed, the page's pixels are as dense as on a screen of that scale,
        // so srcset picks what it picks there.
        const zoomed = [125, 150, 200].map((percent) => ({ ...expected.scales.find((s) => s.percent === percent), zoom: true }));
        describe('fills the frame with the diagram drawn for the density', () => {
            for (const { percent, diagram: role, odd, zoom } of [...expected.scales, ...zoomed]) {
                const factor = percent / 100;
                const file = pictureFile(role);
                const density = zoom ? needs('zoom', 'zoom as a person does')
                    : factor === 1 ? {} : needs('density', 'show a denser screen');
                const at = zoom ? `zoomed to ${percent} %` : `on a ${percent} % screen${odd ? ', which no desktop offers,' : ''}`;
                // Zoomed, the window's device pixels are the same, and the page sees fewer of them.
                const view = zoom
                    ? { deviceScaleFactor: 0, width: Math.ceil(clientWidth * factor), height: Math.ceil(clientHeight * factor) }
                    : { deviceScaleFactor: factor };
                it(`${at} from ${file}`, density, async () => {
                    if (zoom)
                        await session.zoom(factor);
                    try {
                        await withPage(
                            async (page, seen) => {
                                const picture = await page.$eval(`${controls.picture} img`, (img, width, height) => {
                                    const r = img.getBoundingClientRect();
                                    return { file: img.currentSrc.split('/').pop(), width: r.width, height: r.height,
                                        alt: img.alt, percent: Math.round(devicePixelRatio * 100),
                                        fits: innerWidth >= width && innerHeight >= height };
                                }, clientWidth, clientHeight);
                                assert.deepEqual(picture, {
                                    file,
                                    width: diagramWidth,
                                    height: diagramHeight,
                                    alt: control('Picture1').description,
                                    percent,
                                    fits: true,
                                });
                                // What the screen shows against the rendition scaled smoothly to the frame's
                                // device pixels, sampled across the whole picture; or to its CSS pixels
                                // where the engine's screenshot of a zoomed page has no more.
                                const shotScale = zoom && way.zoomedShotInCssPixels ? 1 : factor;
                                const difference = await diagramDifference(page, shotScale);
                                console.log(`${engine} ${at}: ${JSON.stringify(difference)}`);
                                const whole = expected.diagram.slice(0, 2).every((at) => Number.isInteger(at * shotScale));
                                const bound = expected.diagramLikeness[whole ? 'drawn' : 'resampled'];
                                assert.ok(difference.share >= bound.share && difference.meanLevels <= bound.meanLevels,
                                    JSON.stringify(difference));
                                // The 1x picture asked for before the engine's zoom reached the page, and
                                // dropped when it did, is the engine's way; nothing else may fail.
                                if (zoom && way.zoomAfterFirstLayout) {
                                    const early = `failed: ${server.url}${pictureFile('diagram')}`;
                                    seen.errors = seen.errors.filter((error) => error !== early);
                                }
                            },
                            view,
                        );
                    } finally {
                        if (zoom)
                            await session.zoom(1);
                    }
                });
            }

            it('with its own pixels, unscaled', () =>
                withPage(async (page) => {
                    const origin = await page.$eval(`${controls.picture} img`, (img) => {
                        const r = img.getBoundingClientRect();
                        return [r.left, r.top];
                    });
                    const shot = await page.screenshot({ type: 'png' });
                    const points = [[3, 3], [120, 7], [60, 130], [200, 240]];
                    const shown = await pixelsOf(shot, points.map(([x, y]) => [origin[0] + x, origin[1] + y]));
                    const own = await page.evaluate(async (at) => {
                        const img = document.querySelector('#Picture1 img');
                        const canvas = new OffscreenCanvas(img.naturalWidth, img.naturalHeight);
                        const context = canvas.getContext('2d');
                        context.drawImage(img, 0, 0);
                        return at.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3)));
                    }, points);
                    assert.deepEqual(shown, own);
                }));
        });

        it('requests nothing outside its own folder', () =>
            withPage(async (page) => {
                await typeCount(page, '3');
                await page.click(controls.button);
                const requests = await requestsOf(page);
                const outside = requests.filter((url) => !url.startsWith(server.url) && !url.startsWith('data:'));
                assert.deepEqual(outside, []);
                assert.ok(requests.includes(`${server.url}chess-binary-sum.js`));
            }));

        it('offers a manifest whose icons are all there', () =>
            withPage(async (page) => {
                const manifestUrl = await page.$eval('link[rel=manifest]', (link) => link.href);
                const manifest = await (await fetch(manifestUrl)).json();
                assert.equal(manifest.lang, 'bg');
                assert.ok(manifest.icons.some((icon) => icon.sizes === '256x256'));
                for (const icon of manifest.icons) {
                    const response = await fetch(new URL(icon.src, manifestUrl));
                    assert.equal(response.status, 200, icon.src);
                    assert.equal(response.headers.get('content-type'), icon.type, icon.src);
                }
            }));

        it('paints the statement and the picture before its script arrives', async () => {
            const release = await loadHolding((path) => path.endsWith('.js'));
            try {
                await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0
                    && document.querySelector('#Picture1 img').complete);
                assert.equal(await valueOf(page, controls.outputBox), statement);
            } finally {
                await release();
            }
            await page.waitForFunction(() => performance.getEntriesByName('core-ready').length > 0);
        });

        it('answers a click made before the module is ready', needs('preload', 'run a script before the page\'s'), async () => {
            // The module is compiled from the script itself; hold its instantiation back instead.
            const { identifier } = await page.evaluateOnNewDocument(() => {
                const instantiate = WebAssembly.instantiate;
                const held = new Promise((resolve) => {
                    window.releaseModule = resolve;
                });
                WebAssembly.instantiate = (...args) => held.then(() => instantiate(...args));
            });
            try {
                await page.goto(server.url, { waitUntil: 'load' });
                await typeCount(page, '3');
                await page.click(controls.button);
                assert.equal(await valueOf(page, controls.outputBox), statement, 'no core yet');
                await page.evaluate(() => window.releaseModule());
                await page.waitForFunction((three) => document.getElementById('Text1(0)').value === three, {}, listingOfThree);
            } finally {
                await page.removeScriptToEvaluateOnNewDocument(identifier);
            }
        });

        it('fits a phone\'s width, scaled as one picture', needs('phone', 'lay a page out as a phone does'), async () => {
            try {
                await page.setViewport({ width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
                await page.goto(server.url, { waitUntil: 'load' });
                const layout = await page.evaluate(() => {
                    const box = document.getElementById('IVeltrano').getBoundingClientRect();
                    const output = document.getElementById('Text1(0)').getBoundingClientRect();
                    return { scale: visualViewport.scale, width: box.width, left: box.left,
                        output: [output.left - box.left, output.top - box.top, output.width, output.height] };
                });
                assert.ok(Math.abs(layout.scale * layout.width - 360) < 1, `the box is ${layout.scale * layout.width} pixels wide`);
                assert.equal(layout.left, 0);
                assert.deepEqual(layout.output, [8, 72, 289, 257], 'laid out as on the desktop');
            } finally {
                await page.setViewport({ width: clientWidth, height: clientHeight });
            }
        });
    });

    describe('opened from disk', () => {
        it('shows the window and answers a click', () =>
            withPage(
                async (page) => {
                    assert.equal(await valueOf(page, controls.outputBox), statement);
                    await typeCount(page, '3');
                    await page.click(controls.button);
                    assert.equal(await valueOf(page, controls.outputBox), listingOfThree);
                    const folder = pathToFileURL(site).href + '/';
                    const outside = (await requestsOf(page)).filter((url) => !url.startsWith(folder) && !url.startsWith('data:'));
                    assert.deepEqual(outside, []);
                },
                { url: pathToFileURL(join(site, 'index.html')).href },
            ));
    });
}

for (const engine of process.env.ENGINES?.split(',') ?? engineNames)
    describe(engine, () => suite(engine));
