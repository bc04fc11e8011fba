// SPDX-License-Identifier: MIT
// The built page against the oldest browsers that docs/install.md promises: its
// scripts' syntax and built-ins (es-check), the browser APIs they call (eslint-plugin-compat)
// and the WebAssembly features its module uses (wabt finds them, MDN's compatibility data says
// from which version each engine has them). The documented version of each browser must open
// the page, and the version before it must not, so the page names the oldest, as found here.
//   SITE=build-web/site node --test tests/browser-minimum/minimum.test.mjs
//   SITE=build-web/site node tests/browser-minimum/minimum.test.mjs --find   (prints the oldest)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, writeFile, mkdtemp, rm } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { runChecks } from 'es-check';
import { ESLint } from 'eslint';
import compat from 'eslint-plugin-compat';
import wabtModule from 'wabt';

const require = createRequire(import.meta.url);
const bcd = require('@mdn/browser-compat-data');
const browserslist = require('browserslist');

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const document = path.join(root, 'docs/install.md');
const site = path.resolve(process.env.SITE ?? path.join(root, 'build-web/site'));

// The browsers the table names, as browserslist and MDN's data call them.
const browserIds = {
    'Chrome': 'chrome',
    'Edge': 'edge',
    'Firefox': 'firefox',
    'Safari': 'safari',
    'Safari on iOS': 'ios_saf',
};
const bcdIds = { chrome: 'chrome', edge: 'edge', firefox: 'firefox', safari: 'safari', ios_saf: 'safari_ios' };

// The table under "The oldest browsers": | engine | browsers | oldest version |
async function documentedMinimum() {
    const lines = (await readFile(document, 'utf8')).split('\n');
    const header = lines.findIndex((line) => /^\|.*\|\s*oldest version\s*\|$/.test(line));
    assert.ok(header >= 0, `${document} has no table with an "oldest version" column`);
    const minimum = [];
    for (let number = header + 2; number < lines.length && lines[number].startsWith('|'); ++number) {
        const cells = lines[number].split('|').slice(1, -1).map((cell) => cell.trim());
        for (const name of cells[1].split(',').map((browser) => browser.trim())) {
            const id = browserIds[name];
            assert.ok(id, `${document}:${number + 1}: no browser called ${name}`);
            minimum.push({ name, id, version: cells[2], line: number + 1 });
        }
    }
    return minimum;
}

function parts(version) {
    return String(version).replace(/^≤/, '').split(/[.-]/).map(Number);
}

function atLeast(version, wanted) {
    const [a, b] = [parts(version), parts(wanted)];
    for (let i = 0; i < Math.max(a.length, b.length); ++i) {
        if ((a[i] ?? 0) !== (b[i] ?? 0))
            return (a[i] ?? 0) > (b[i] ?? 0);
    }
    return true;
}

// The version from which MDN's data says a browser has a feature, or null for none.
function versionAdded(compatData, browser) {
    const support = compatData?.__compat?.support?.[bcdIds[browser]];
    const entries = (Array.isArray(support) ? support : [support]).filter(
        (entry) => entry && !entry.prefix && !entry.flags && !entry.alternative_name && !entry.partial_implementation);
    const added = entries.map((entry) => entry.version_added).filter((v) => typeof v === 'string' && /^≤?\d/.test(v));
    return added.length ? added.sort((x, y) => (atLeast(x, y) ? 1 : -1))[0] : null;
}

// The site's scripts: the page's own (inline in index.html), the program's and the worker.
async function scripts(work) {
    const html = await readFile(path.join(site, 'index.html'), 'utf8');
    const inline = [...html.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((match) => match[1]);
    const files = [path.join(site, 'chess-binary-sum.js'), path.join(site, 'serviceworker.js')];
    for (const [index, text] of inline.entries()) {
        const file = path.join(work, `index-inline-${index}.js`);
        await writeFile(file, text);
        files.push(file);
    }
    return files;
}

// The WebAssembly module inlined in the program's script, and which post-MVP features it uses:
// a feature is used when the module no longer validates without it.
const wasmFeatures = {
    mutable_globals: 'mutable-globals',
    sat_float_to_int: 'non-trapping-float-to-int-conversions',
    sign_extension: 'sign-extension-operations',
    simd: 'fixed-width-SIMD',
    threads: 'threads-and-atomics',
    multi_value: 'multi-value',
    tail_call: 'tail-calls',
    bulk_memory: 'bulk-memory-operations',
    reference_types: 'reference-types',
    exceptions: 'exception-handling',
    gc: 'garbage-collection',
    memory64: 'memory64',
    extended_const: 'extended-constant-expressions',
    function_references: 'typedFunctionReferences',
    relaxed_simd: 'relaxed-SIMD',
};

async function featuresOfModule() {
    const script = await readFile(path.join(site, 'chess-binary-sum.js'), 'utf8');
    const match = script.match(/data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/);
    assert.ok(match, 'the program\'s script holds no inlined WebAssembly module');
    const bytes = new Uint8Array(Buffer.from(match[1], 'base64'));
    const wabt = await wabtModule();
    const all = Object.fromEntries(Object.keys(wasmFeatures).map((feature) => [feature, true]));
    const validates = (features) => {
        try {
            const module = wabt.readWasm(bytes, { readDebugNames: false, ...features });
            try {
                module.validate();
                return true;
            } finally {
                module.destroy();
            }
        } catch {
            return false;
        }
    };
    assert.ok(validates(all), 'the inlined WebAssembly module does not validate');
    return Object.keys(wasmFeatures).filter((feature) => !validates({ ...all, [feature]: false }));
}

// Everything a browser lacks to open the page, each named; empty when it opens it.
async function missingIn(browser, version, files, moduleFeatures) {
    const query = `${browser} ${version}`;
    const missing = [];
    const wasm = versionAdded(bcd.webassembly.api, browser);
    if (!wasm || !atLeast(version, wasm))
        missing.push(`WebAssembly (from ${wasm ?? 'never'})`);
    for (const feature of moduleFeatures) {
        const added = versionAdded(bcd.webassembly[wasmFeatures[feature]], browser);
        if (!added || !atLeast(version, added))
            missing.push(`WebAssembly ${wasmFeatures[feature]} (from ${added ?? 'never'})`);
    }
    // Without a logger es-check answers as a library, where with one it would end the process.
    const syntax = await runChecks([{ files, checkBrowser: true, checkFeatures: true, browserslistQuery: query }]);
    for (const error of syntax.errors ?? [])
        missing.push(`${path.basename(error.file)}: ${error.err?.message ?? error.message ?? error}`);
    const eslint = new ESLint({
        cwd: root,
        overrideConfigFile: true,
        overrideConfig: [{
            files: ['**/*.js'],
            plugins: { compat },
            languageOptions: { ecmaVersion: 'latest', sourceType: 'script' },
            settings: { browsers: [query] },
            rules: { 'compat/compat': 'error' },
        }],
    });
    // Linted as text under the checkout's name: ESLint skips a file outside the folder it runs in.
    for (const file of files) {
        const [result] = await eslint.lintText(await readFile(file, 'utf8'),
            { filePath: path.join(root, path.basename(file)) });
        for (const message of result.messages)
            missing.push(`${path.basename(file)}:${message.line}: ${message.message}`);
    }
    return missing;
}

// The released versions of a browser, oldest first.
function released(browser) {
    return browserslist.data[browser].released.slice().sort((x, y) => (atLeast(x, y) ? 1 : -1));
}

async function withScripts(body) {
    const work = await mkdtemp(path.join(tmpdir(), 'browser-minimum-'));
    try {
        return await body(await scripts(work));
    } finally {
        await rm(work, { recursive: true, force: true });
    }
}

if (process.argv.includes('--find')) {
    await withScripts(async (files) => {
        const moduleFeatures = await featuresOfModule();
        console.log(`the module uses: ${moduleFeatures.map((f) => wasmFeatures[f]).join(', ') || 'no post-MVP feature'}`);
        for (const browser of Object.values(browserIds)) {
            let oldest = null;
            for (const version of released(browser)) {
                if (!(await missingIn(browser, version, files, moduleFeatures)).length) {
                    oldest = version;
                    break;
                }
            }
            console.log(`${browser}: ${oldest ?? 'none'}`);
        }
    });
} else {
    test('the oldest browsers the documents name open the page, and the versions before them do not', async (t) => {
        const minimum = await documentedMinimum();
        await withScripts(async (files) => {
            const moduleFeatures = await featuresOfModule();
            for (const { name, id, version, line } of minimum) {
                await t.test(`${name} ${version}`, async () => {
                    const missing = await missingIn(id, version, files, moduleFeatures);
                    assert.deepEqual(missing, [],
                        `${name} ${version} (docs/install.md:${line}) lacks what the page uses:\n  ${missing.join('\n  ')}`);
                    const versions = released(id);
                    const before = versions[versions.indexOf(version) - 1];
                    assert.ok(versions.includes(version), `${name} has no released version ${version}`);
                    if (before) {
                        const missingBefore = await missingIn(id, before, files, moduleFeatures);
                        assert.notDeepEqual(missingBefore, [],
                            `${name} ${before} opens the page too: docs/install.md:${line} should name it`);
                    }
                });
            }
        });
    });
}
