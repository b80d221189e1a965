#!/usr/bin/env bash
# Installs what is missing, builds optimized, and runs the benchmarks
# (medians of 5 repetitions, with the speed-up over the plain reference).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default
cmake --build --preset default
repeat=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
./build/bench/bench_analysis "${repeat[@]}" "$@"
./build/bench/bench_sweep "${repeat[@]}" "$@"
./build/bench/bench_pitch "${repeat[@]}" "$@"
# Writes a 1-hour WAV (about 635 MB) into a temporary folder and removes it.
./build/bench/bench_audio "${repeat[@]}" "$@"
for gui in bench_window bench_drawing bench_lab; do
  if [ -x "./build/bench/$gui" ]; then
    QT_QPA_PLATFORM=offscreen "./build/bench/$gui" "${repeat[@]}" "$@"
  fi
done
# The Python package beside the core and the CLI, and the Dask batch on 1 and 2 local workers.
if [ -d build/python/harmonics ]; then
  PYTHONPATH=build/python /usr/bin/python3 bench/bench_python.py build 5
fi
