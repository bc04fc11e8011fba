// SPDX-License-Identifier: MIT
// A static file server on 127.0.0.1, as small as any host that only hands out files.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.webmanifest': 'application/manifest+json',
    '.jpg': 'image/jpeg',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
};

// isolated: send the headers that make the page cross-origin isolated, which lets
// performance.now() resolve microseconds instead of a tenth of a millisecond.
// port: the port of a server stopped before, so that the browser sees the same host come back.
// served lists the path of every request, whoever made it: the page or its service worker.
// hold(matches) keeps back the answer to every request whose path matches, and returns
// { reached, release() }: reached resolves once such a request has come in.
export async function serve(folder, { isolated = false, port = 0 } = {}) {
    const root = normalize(folder) + sep;
    let holding = null;
    const served = [];
    const server = createServer(async (request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
        served.push(path);
        const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
        if (holding?.matches(path)) {
            holding.arrived();
            await holding.released;
        }
        try {
            if (!file.startsWith(root))
                throw new Error('outside the folder');
            const body = await readFile(file);
            const headers = { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' };
            if (isolated) {
                headers['Cross-Origin-Opener-Policy'] = 'same-origin';
                headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
            }
            response.writeHead(200, headers);
            response.end(body);
        } catch {
            response.writeHead(404);
            response.end();
        }
    });
    await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        served,
        close: () => new Promise((resolve) => server.close(resolve)),
        hold(matches) {
            const hold = { matches };
            const reached = new Promise((resolve) => {
                hold.arrived = resolve;
            });
            hold.released = new Promise((resolve) => {
                hold.release = resolve;
            });
            holding = hold;
            return {
                reached,
                release() {
                    holding = null;
                    hold.release();
                },
            };
        },
    };
}
