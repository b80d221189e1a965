// Serves the built page as static files on 127.0.0.1, compressed with gzip
// where the browser takes it. Usage: node serve.mjs [PORT]
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json',
    '.wasm': 'application/wasm',
    '.wav': 'audio/wav',
    '.flac': 'audio/flac',
    '.png': 'image/png',
};

export const siteRoot = resolve(fileURLToPath(new URL('.', import.meta.url)), 'build', 'site');

// Starts the server; resolves to its URL and a close function. Port 0 takes a free one.
export function serve(port, root = siteRoot, host = '127.0.0.1') {
    const server = createServer(async (request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
        if (!file.startsWith(root + sep)) {
            response.writeHead(403).end();
            return;
        }
        try {
            let body = await readFile(file);
            const headers = { 'Content-Type': types[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache' };
            if (/\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
                body = gzipSync(body, { level: 9 });
                headers['Content-Encoding'] = 'gzip';
            }
            response.writeHead(200, headers).end(body);
        } catch {
            response.writeHead(404).end('not found');
        }
    });
    return new Promise((done, fail) => {
        server.once('error', fail);
        server.listen(port, host, () => {
            const { port: bound } = server.address();
            done({ url: `http://${host}:${bound}/`, close: () => new Promise((closed) => server.close(closed)), server });
        });
    });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const port = Number(process.argv[2] ?? process.env.HARMONICS_WEB_PORT ?? 8640);
    const { url } = await serve(port);
    console.log(`harmonics in the browser: ${url}`);
}
