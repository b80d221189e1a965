#!/usr/bin/env bash
# The page's tests: builds it and runs node's test runner, which drives
# Debian's chromium headless against harmonics-cli of the build tree given
# (default build/). Also type-checks the TypeScript.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"  # before the cd below
cd "$root/web"
started=$SECONDS
npm ci --prefer-offline --no-audit --no-fund --loglevel=error
npx tsc --noEmit -p .
node build.mjs
HARMONICS_CLI="$build/cli/harmonics-cli" node --test --test-reporter=tap test/*.test.mjs
echo "web tests: $((SECONDS - started)) s"
