// SPDX-License-Identifier: MIT
// A small client of the W3C WebDriver protocol over HTTP, for WebKitGTK's WebKitWebDriver, with
// the few page operations the browser tests use, named and shaped as puppeteer-core's are:
// goto, evaluate, $eval, waitForFunction, click, keyboard, screenshot, setViewport, title, url.
import { once } from 'node:events';
import { createServer } from 'node:net';

const elementKey = 'element-6066-11e4-a52e-4f735466cecf';

// The keys the tests press, by the names puppeteer gives them, as WebDriver's code points.
const keyValues = {
    Backspace: '\uE003',
    Tab: '\uE004',
    Enter: '\uE006',
    NumpadEnter: '\uE007',
    Shift: '\uE008',
    Control: '\uE009',
    Space: ' ',
    End: '\uE010',
    PageDown: '\uE00F',
    Delete: '\uE017',
};
function keyValue(key) {
    if (keyValues[key])
        return keyValues[key];
    if (/^Key[A-Z]$/.test(key))
        return key.slice(3).toLowerCase();
    if (/^Digit[0-9]$/.test(key))
        return key.slice(5);
    if ([...key].length === 1)
        return key;
    throw new Error(`no WebDriver value for the key ${key}`);
}

async function freePort() {
    const server = createServer();
    server.listen(0, '127.0.0.1');
    await once(server, 'listening');
    const { port } = server.address();
    server.close();
    await once(server, 'close');
    return port;
}

class WebDriverError extends Error {}

class Session {
    constructor(base) {
        this.base = base;
    }

    async command(method, path, body) {
        const response = await fetch(`${this.base}${path}`, {
            method,
            headers: body ? { 'Content-Type': 'application/json' } : {},
            body: body ? JSON.stringify(body) : undefined,
        });
        const { value } = await response.json();
        if (!response.ok)
            throw new WebDriverError(`${method} ${path}: ${value?.error}: ${value?.message}`);
        return value;
    }
}

// The page of one WebDriver session, as the tests see it.
class Page {
    constructor(session) {
        this.session = session;
        this.keyboard = {
            down: (key) => this.keys([{ type: 'keyDown', value: keyValue(key) }]),
            up: (key) => this.keys([{ type: 'keyUp', value: keyValue(key) }]),
            press: (key) => this.keys([
                { type: 'keyDown', value: keyValue(key) },
                { type: 'keyUp', value: keyValue(key) },
            ]),
            type: (text) => this.keys([...text].flatMap((c) => [
                { type: 'keyDown', value: keyValue(c) },
                { type: 'keyUp', value: keyValue(c) },
            ])),
        };
    }

    keys(actions) {
        return this.session.command('POST', '/actions', {
            actions: [{ type: 'key', id: 'keyboard', actions }],
        });
    }

    // The session asks WebDriver not to wait for pages to load, so that a page whose load is held
    // back can be read meanwhile; unless told waitUntil 'none', this waits for the new document's
    // load itself. The old document is marked, so that it is not taken for the new one.
    async goto(url, { waitUntil = 'load' } = {}) {
        await this.evaluate(() => {
            window.left = true;
        });
        await this.session.command('POST', '/url', { url });
        if (waitUntil === 'none')
            return;
        const failed = (error) => {
            throw new Error(`${url} did not load: ${error.message}`);
        };
        // WebDriver answers at once, maybe while the old document is still shown. A script that
        // meets the old document is never answered by it: WebKit answers for it when the document
        // unloads, that the callback was not called before the unload event. From then on a
        // script runs in the new document.
        await this.evaluate(() => (window.left ? new Promise(() => {}) : true))
            .catch((error) => (/before the unload event/.test(error.message) ? false : failed(error)));
        await this.evaluate(() => document.readyState === 'complete'
            || new Promise((resolve) => addEventListener('load', () => resolve(true), { once: true })))
            .catch(failed);
    }

    url() {
        return this.session.command('GET', '/url');
    }

    title() {
        return this.session.command('GET', '/title');
    }

    // Runs fn in the page with the arguments given, awaiting what it returns.
    async evaluate(fn, ...args) {
        const { result, error } = await this.session.command('POST', '/execute/async', {
            script: `const done = arguments[arguments.length - 1];
                Promise.resolve().then(() => (${fn}).apply(null, Array.from(arguments).slice(0, -1)))
                    .then((result) => done({ result }), (error) => done({ error: String(error) }));`,
            args,
        });
        if (error)
            throw new Error(`in the page: ${error}`);
        return result;
    }

    $eval(selector, fn, ...args) {
        return this.evaluate(`function (selector, ...args) {
            const element = document.querySelector(selector);
            if (!element)
                throw new Error('no element ' + selector);
            return (${fn})(element, ...args);
        }`, selector, ...args);
    }

    $$eval(selector, fn, ...args) {
        return this.evaluate(`function (selector, ...args) {
            return (${fn})(Array.from(document.querySelectorAll(selector)), ...args);
        }`, selector, ...args);
    }

    async waitForFunction(fn, options = {}, ...args) {
        const deadline = Date.now() + (options.timeout ?? 30000);
        while (!(await this.evaluate(fn, ...args))) {
            if (Date.now() > deadline)
                throw new Error(`waiting for ${fn} timed out`);
            await new Promise((resolve) => setTimeout(resolve, 20));
        }
    }

    // A real pointer press in the element's middle, as many times as asked in a row.
    async click(selector, { clickCount = 1 } = {}) {
        const element = await this.session.command('POST', '/element', { using: 'css selector', value: selector });
        const presses = Array.from({ length: clickCount }, () => [
            { type: 'pointerDown', button: 0 },
            { type: 'pointerUp', button: 0 },
        ]).flat();
        await this.session.command('POST', '/actions', {
            actions: [{
                type: 'pointer',
                id: 'mouse',
                parameters: { pointerType: 'mouse' },
                actions: [{ type: 'pointerMove', origin: { [elementKey]: element[elementKey] }, x: 0, y: 0 }, ...presses],
            }],
        });
    }

    // The viewport only, as a PNG, once what the page last changed has been drawn: WebKit's
    // snapshot takes what is on screen, black before the first frame (WebKitGTK 2.50.6).
    // As puppeteer's: a PNG's bytes, or its base64 text when asked for that encoding.
    async screenshot({ encoding = 'binary' } = {}) {
        await this.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const png = await this.session.command('GET', '/screenshot');
        return encoding === 'base64' ? png : Buffer.from(png, 'base64');
    }

    // The window is sized so that its viewport is as asked: the browser's frame around it is
    // measured, not assumed. WebKit answers once the window has its new size; the page is told
    // of it by its resize event.
    async setViewport({ width, height }) {
        const inner = await this.evaluate(() => [innerWidth, innerHeight]);
        if (inner[0] === width && inner[1] === height)
            return;
        const outer = await this.session.command('GET', '/window/rect');
        await this.session.command('POST', '/window/rect', {
            width: outer.width + width - inner[0],
            height: outer.height + height - inner[1],
        });
        const sized = await this.evaluate((w, h, waitMs) => new Promise((resolve) => {
            const seen = () => [innerWidth, innerHeight];
            if (innerWidth === w && innerHeight === h)
                return resolve(seen());
            const heard = () => {
                if (innerWidth === w && innerHeight === h) {
                    clearTimeout(deadline);
                    removeEventListener('resize', heard);
                    resolve(seen());
                }
            };
            const deadline = setTimeout(() => {
                removeEventListener('resize', heard);
                resolve(seen());
            }, waitMs);
            addEventListener('resize', heard);
        }), width, height, 10000);
        if (sized[0] !== width || sized[1] !== height)
            throw new Error(`the viewport stays ${sized}, not ${width}x${height}`);
    }
}

// Starts WebKitWebDriver on the display of env and opens one session. Resolves to
// { page, close() }.
export async function startWebDriver({ program, capabilities, launch }) {
    const port = await freePort();
    const driver = launch(program, [`--port=${port}`]);
    const exited = once(driver, 'exit');
    const base = `http://127.0.0.1:${port}`;
    const deadline = Date.now() + 10000;
    for (;;) {
        const ready = await fetch(`${base}/status`).then((r) => r.json()).then((s) => s.value?.ready, () => false);
        if (ready)
            break;
        if (driver.exitCode !== null || Date.now() > deadline)
            throw new Error(`${program} did not start`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const root = new Session(base);
    const { sessionId } = await root.command('POST', '/session', {
        capabilities: { alwaysMatch: { ...capabilities, pageLoadStrategy: 'none' } },
    });
    const session = new Session(`${base}/session/${sessionId}`);
    return {
        page: new Page(session),
        close: async () => {
            await session.command('DELETE', '').catch(() => {});
            if (driver.exitCode === null) {
                driver.kill();
                await exited;
            }
        },
    };
}
