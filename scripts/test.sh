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
  # These start a virtual X server and a window manager of their own; once in
  # a few dozen runs one of those comes up too slowly, so they get a second try.
  ctest --preset "$preset" --label-regex e2e --repeat until-pass:2
done
