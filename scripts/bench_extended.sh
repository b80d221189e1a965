#!/usr/bin/env bash
# The core's speed on the x87 and on the software extended type, side by side:
# the analysis, a whole command (analysis, ordering, rebuild) and a whole
# decomposition (with both sweeps) of one block, each arithmetic in a build of
# its own. Prints the times and soft / x87.
set -euo pipefail
cd "$(dirname "$0")/.."

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
run() {  # arithmetic -> "name time_us" lines
  local build=build-bench-$1
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DHARMONICS_BUILD_WINDOW=OFF -DBUILD_TESTING=OFF \
    -DHARMONICS_EXTENDED="$1" "${launcher[@]}" >/dev/null
  cmake --build "$build" --target bench_analysis bench_sweep -j2 >/dev/null
  local out=$build/bench-extended
  # The benchmarks print through their own reporter; the CSV goes to a file.
  # CPU time, not wall time: the machine may be shared.
  "$build/bench/bench_analysis" --benchmark_filter='^(Analyze|Command)$' --benchmark_repetitions=5 \
    --benchmark_out="$out-analysis.csv" --benchmark_out_format=csv >/dev/null
  "$build/bench/bench_sweep" --benchmark_filter='^Decompose$' --benchmark_repetitions=5 \
    --benchmark_out="$out-sweep.csv" --benchmark_out_format=csv >/dev/null
  cat "$out-analysis.csv" "$out-sweep.csv" |
    awk -F, '$1 ~ /_median"$/ { gsub(/"/, "", $1); sub(/_median$/, "", $1);
               t = $4; if ($5 == "ms") t *= 1000;printf "%s %.1f\n", $1, t }'
}
run auto >/tmp/harmonics-bench-x87.txt
run soft >/tmp/harmonics-bench-soft.txt
echo "median of 5, microseconds of CPU per block"
join /tmp/harmonics-bench-x87.txt /tmp/harmonics-bench-soft.txt |
  awk 'BEGIN { printf "%-10s %10s %10s %8s\n", "", "x87", "soft", "soft/x87" }
       { printf "%-10s %10.1f %10.1f %8.2f\n", $1, $2, $3, $3 / $2 }'
