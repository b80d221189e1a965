// Pictures of the real page in headless chromium: node screenshot.mjs URL OUT.png [WIDTHxHEIGHT]
import { launch, waitForStatus } from './browser.mjs';

const [url, out, size = '1366x768'] = process.argv.slice(2);
const [width, height] = size.split('x').map(Number);
const browser = await launch();
try {
    const page = await browser.newPage({ viewport: { width, height }, deviceScaleFactor: width < 600 ? 2 : 1 });
    await page.goto(url);
    await waitForStatus(page);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    await page.screenshot({ path: out });
    console.log(`saved ${out}`);
} finally {
    await browser.close();
}
