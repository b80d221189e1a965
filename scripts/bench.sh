#!/usr/bin/env bash
# Installs what is missing, builds optimized, and runs the benchmarks
# (medians of 5 repetitions, with the speed-up over the plain reference).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default
cmake --build --preset default
./build/bench/bench_analysis --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
if [ -x ./build/bench/bench_window ]; then
  QT_QPA_PLATFORM=offscreen ./build/bench/bench_window --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
fi
