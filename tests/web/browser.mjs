// SPDX-License-Identifier: MIT
// Debian's Chromium, headless, started so that it never reaches the network on its own.
import { existsSync } from 'node:fs';
import puppeteer from 'puppeteer-core';

const candidates = [process.env.CHROMIUM, '/usr/lib/chromium/chromium', '/usr/bin/chromium'];

export function chromiumPath() {
    const path = candidates.find((candidate) => candidate && existsSync(candidate));
    if (!path)
        throw new Error('no Chromium: run tools/install-deps.sh web');
    return path;
}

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
