#!/usr/bin/env bash
# Retakes the README's pictures of the page from headless chromium: a laptop
# (1366 x 768) and a phone in portrait (390 x 844), on the demo sound.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root/web"
[ -d node_modules ] || npm ci --prefer-offline --no-audit --no-fund
node build.mjs
node --input-type=module -e "
import { serve } from './serve.mjs';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
const server = await serve(0);
try {
    for (const [name, size] of [['web-laptop', '1366x768'], ['web-phone', '390x844']])
        // Not execFileSync: the server answers from this very process.
        console.log((await promisify(execFile)('node', ['screenshot.mjs', server.url, '$root/docs/' + name + '.png', size])).stdout.trim());
} finally {
    await server.close();
}
"
