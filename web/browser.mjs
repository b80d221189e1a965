// Debian's chromium, headless, through playwright-core (no browser of its own).
import { chromium } from 'playwright-core';

export const chromiumPath = process.env.HARMONICS_CHROMIUM ?? '/usr/bin/chromium';

export function launch() {
    return chromium.launch({
        executablePath: chromiumPath,
        headless: true,
        args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--disable-gpu'],
    });
}

// Resolves once the page shows the demo's (or any) status line from the core.
export async function waitForStatus(page, timeout = 30_000) {
    await page.waitForFunction(() => /^N = /.test(document.getElementById('status')?.textContent ?? ''), null, { timeout });
}
