// SPDX-License-Identifier: MIT
// A virtual X display of the tests' own, with IceWM on it (tests/support/x-session.sh): a browser
// that has no headless mode runs here, and without a window manager its window never becomes
// active, so the page would never have the focus nor draw a focus ring.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { fileURLToPath } from 'node:url';

const script = fileURLToPath(new URL('../support/x-session.sh', import.meta.url));
// Beyond the script's own bounds: 10 s for the server, 10 s more for the window manager.
const startTimeoutMs = 30000;

// Resolves to the display's name, which the script prints once the session is ready.
function displayName(session) {
    return new Promise((resolve, reject) => {
        let written = '';
        let said = '';
        const timer = setTimeout(
            () => reject(new Error(`x-session.sh named no display in ${startTimeoutMs} ms`)),
            startTimeoutMs);
        const settle = (error, name) => {
            clearTimeout(timer);
            if (error)
                reject(error);
            else
                resolve(name);
        };
        session.stderr.on('data', (chunk) => { said += chunk; });
        session.stdout.on('data', (chunk) => {
            written += chunk;
            if (written.includes('\n'))
                settle(null, written.slice(0, written.indexOf('\n')));
        });
        session.once('error', settle);
        session.once('exit', (code) => settle(new Error(`x-session.sh ended with ${code}: ${said}`)));
    });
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
            // One that never started has no pid, and Node 20.20.2's kill() of it signals this
            // process's own group instead.
            if (child.pid !== undefined && child.exitCode === null && child.signalCode === null) {
                const exited = once(child, 'exit');
                child.kill();
                await exited;
            }
        }
    };
    try {
        // Its input stays open, and the session with it, until close() or the end of this process.
        const session = spawn(script, ['--window-manager', '--print-display', '--size',
            `${width}x${height}`], { stdio: ['pipe', 'pipe', 'pipe'] });
        session.stdout.setEncoding('utf8');
        session.stderr.setEncoding('utf8');
        processes.push(session);
        const env = { ...process.env, DISPLAY: await displayName(session) };
        return { env, launch: (program, args) => launch(program, args, { env }), close };
    } catch (error) {
        await close();
        throw error;
    }
}
