#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once optimized, once
# under AddressSanitizer and UndefinedBehaviorSanitizer. Ends with each part's
# wall time, also when a part fails (up to that part).
set -euo pipefail
cd "$(dirname "$0")/.."

times=()
part_started=$SECONDS
part_name=""
# Runs the rest of the line as the part named first, and notes its time.
part() {
  part_name=$1
  shift
  part_started=$SECONDS
  "$@"
  times+=("$(printf '%-20s %5d s' "$part_name" $((SECONDS - part_started)))")
  part_name=""
}
print_times() {
  local status=$?
  [ -n "$part_name" ] && times+=("$(printf '%-20s %5d s  (failed)' "$part_name" $((SECONDS - part_started)))")
  echo "== time of each part =="
  printf '%s\n' "${times[@]}"
  printf '%-20s %5d s\n' total "$SECONDS"
  return $status
}
trap print_times EXIT

part setup bash scripts/setup.sh
for preset in default sanitize; do
  part "$preset configure" cmake --preset "$preset"
  part "$preset build" cmake --build --preset "$preset"
  part "$preset tests" ctest --preset "$preset" --label-exclude e2e
  # One at a time: each brings up its own display, bus or sound server, and
  # real-time sound must not starve behind a neighbour's start-up.
  part "$preset e2e" ctest --preset "$preset" --label-regex e2e --parallel 1
done
part soft bash scripts/test_core_soft.sh
part "arm64 core" bash scripts/test_core_arm64.sh
part "arm64 cli" bash scripts/test_cli_arm64.sh
part wasm bash scripts/test_core_wasm.sh
part web bash scripts/web_test.sh build
