// SPDX-License-Identifier: MIT
// A virtual X display of the tests' own, with IceWM on it: a browser that has no headless mode
// runs here, and without a window manager its window never becomes active, so the page would
// never have the focus nor draw a focus ring.
import { spawn, execFile } from 'node:child_process';
import { once } from 'node:events';
import { promisify } from 'node:util';

const run = promisify(execFile);
const startTimeoutMs = 10000;

async function displayNumber(server) {
    // Xvfb picks a free display itself and writes its number to the descriptor given.
    let written = '';
    const deadline = Date.now() + startTimeoutMs;
    const ended = once(server, 'exit').then(([code]) => {
        throw new Error(`Xvfb ended with ${code}`);
    });
    while (!written.includes('\n')) {
        if (Date.now() > deadline)
            throw new Error('Xvfb named no display');
        const [chunk] = await Promise.race([once(server.stdout, 'data'), ended]);
        written += chunk;
    }
    ended.catch(() => {});
    return `:${written.trim()}`;
}

async function windowManagerReady(env) {
    // A window manager announces itself on the root window once it manages the screen.
    const deadline = Date.now() + startTimeoutMs;
    while (Date.now() < deadline) {
        const { stdout } = await run('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env })
            .catch(() => ({ stdout: '' }));
        if (stdout.includes('window id'))
            return;
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error('the window manager did not take the screen');
}

// Resolves to { env, launch(program, args), close() }: env names the display; launch starts a
// program on it that close() ends with the display.
export async function startXSession({ width = 1024, height = 768 } = {}) {
    const processes = [];
    const launch = (program, args = [], options = {}) => {
        const child = spawn(program, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
        child.stdout.resume();
        child.stderr.resume();
        processes.push(child);
        return child;
    };
    const close = async () => {
        for (const child of processes.reverse()) {
            if (child.exitCode === null && child.signalCode === null) {
                const exited = once(child, 'exit');
                child.kill();
                await exited;
            }
        }
    };
    try {
        // -noreset keeps it from resetting, and making every next client wait, when one leaves.
        const server = spawn('Xvfb', ['-displayfd', '1', '-noreset', '-nolisten', 'tcp',
            '-screen', '0', `${width}x${height}x24`], { stdio: ['ignore', 'pipe', 'ignore'] });
        server.stdout.setEncoding('utf8');
        processes.push(server);
        const env = { ...process.env, DISPLAY: await displayNumber(server) };
        server.stdout.resume();
        launch('icewm', [], { env });
        await windowManagerReady(env);
        return { env, launch: (program, args) => launch(program, args, { env }), close };
    } catch (error) {
        await close();
        throw error;
    }
}
