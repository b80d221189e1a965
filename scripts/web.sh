#!/usr/bin/env bash
# Builds the page (the core as WebAssembly with Debian's emscripten, the
# TypeScript with esbuild) into web/build/site and serves it on 127.0.0.1,
# port HARMONICS_WEB_PORT (default 8640), printing the URL. Without a display
# it also saves a screenshot of the page from headless chromium and prints where.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
port="${HARMONICS_WEB_PORT:-8640}"
screenshot="$root/web/build/screenshot.png"

bash "$root/scripts/setup.sh"
cd "$root/web"
# The lockfile pins every package; what npm has cached is used first.
[ -d node_modules ] || npm ci --prefer-offline --no-audit --no-fund
node build.mjs

node serve.mjs "$port" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
url="http://127.0.0.1:$port/"
for _ in $(seq 100); do
  curl -fs -o /dev/null "$url" && break
  kill -0 "$server" 2>/dev/null || { echo "web.sh: the server did not start" >&2; exit 1; }
  sleep 0.1
done

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  node screenshot.mjs "$url" "$screenshot"
fi
echo "Serving the page on $url (Ctrl+C stops it)"
wait "$server"
