// The page's benchmark in headless chromium: latencies from bench.html and the
// transfer size of what the page loads, compressed as the server sends it.
// Usage: node bench.mjs   (after node build.mjs)
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch } from './browser.mjs';
import { serve, siteRoot } from './serve.mjs';

const server = await serve(0);
const browser = await launch();
try {
    const page = await browser.newPage({ viewport: { width: 1366, height: 768 } });
    const loaded = new Set();
    page.on('requestfinished', (request) => loaded.add(new URL(request.url()).pathname));
    await page.goto(`${server.url}bench.html`);
    await page.waitForSelector('#bench-results', { timeout: 300_000, state: 'attached' });
    const results = JSON.parse(await page.locator('#bench-results').textContent());
    // What a visitor of the page loads (the benchmark's own script aside).
    const files = [...loaded].map((p) => (p === '/' || p === '/bench.html' ? 'index.html' : p.slice(1))).filter((f) => f !== 'bench.js');
    const gzip = files.reduce((sum, f) => sum + gzipSync(readFileSync(join(siteRoot, f)), { level: 9 }).length, 0);
    results.transferGzipBytes = gzip;
    results.files = files.sort();
    const goals = { nChange: 8, stretchMove: 33, waveChange: 33, drawingStep: 33 };
    console.log('harmonics in the browser (headless chromium), ms from the ask to the frame that shows it painted,');
    console.log('less the idle wait for that frame to begin (the display\'s refresh, reported apart):');
    for (const [name, goal] of Object.entries(goals)) {
        const r = results[name];
        console.log(
            `  ${name.padEnd(12)} median ${r.median}  p95 ${r.p95}  max ${r.max}   (goal ${goal}; medians of the parts: worker ${r.compute}, page ${r.paint}, frame ${r.frame}; with the wait ${r.painted}, the wait ${r.wait})`,
        );
    }
    console.log(`  first load to the demo's status line: ${results.firstLoadMs} ms (goal 1500)`);
    console.log(`  transfer size (gzip): ${(gzip / 1024).toFixed(1)} KiB (goal < 1.5 MB): ${results.files.join(' ')}`);
} finally {
    await browser.close();
    await server.close();
}
