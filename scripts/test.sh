#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once optimized, once
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
for preset in default sanitize; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset" --label-exclude e2e
  # One at a time: each brings up its own display, bus or sound server, and
  # real-time sound must not starve behind a neighbour's start-up.
  ctest --preset "$preset" --label-regex e2e --parallel 1
done
bash scripts/test_core_soft.sh
bash scripts/test_core_arm64.sh
bash scripts/test_cli_arm64.sh
bash scripts/test_core_wasm.sh
bash scripts/web_test.sh build
