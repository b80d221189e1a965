#!/usr/bin/env bash
# The core's speed on the x87 and on the software extended type, side by side:
# the analysis, a whole command (analysis, ordering, rebuild) and a whole
# decomposition (with both sweeps) of one block, each arithmetic in a build of
# its own. Prints the times and soft / x87; then the same three by a plain
# timer (bench/bench_core_timer.cpp) in both native builds and in WebAssembly
# under node, and how many bytes the angle values take in each binary.
set -euo pipefail
cd "$(dirname "$0")/.."

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
run() {  # arithmetic -> "name time_us" lines
  local build=build-bench-$1
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DHARMONICS_BUILD_WINDOW=OFF -DBUILD_TESTING=OFF \
    -DHARMONICS_EXTENDED="$1" "${launcher[@]}" >/dev/null
  cmake --build "$build" --target bench_analysis bench_sweep bench_core_timer -j2 >/dev/null
  "$build/bench/bench_core_timer" >"/tmp/harmonics-timer-$1.txt"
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
# The object file of the angle values: its data is what they add to a binary.
angle_bytes() {  # build -> bytes
  local object=$1/analysis/CMakeFiles/analysis.dir/angle_values_data.cpp.o
  if [[ $1 == *wasm* ]]; then
    llvm-size -A "$object" | awk '$1 == "DATA" { print $2 }'
  else
    size -A "$object" | awk '$1 == ".rodata" || $1 == ".data" { n += $2 } END { print n }'
  fi
}
run auto >/tmp/harmonics-bench-x87.txt
run soft >/tmp/harmonics-bench-soft.txt
# WebAssembly: the core and the timer built with emscripten (the software type,
# chosen by the target) and run under node, with the flags that
# scripts/test_core_wasm.sh explains.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-bench-wasm -DCMAKE_BUILD_TYPE=Release -DHARMONICS_CORE_ONLY=ON -DBUILD_TESTING=OFF \
  -DCMAKE_EXE_LINKER_FLAGS="-sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864" >/dev/null
cmake --build build-bench-wasm --target bench_core_timer -j2 >/dev/null
node --no-experimental-fetch build-bench-wasm/bench/bench_core_timer.js >/tmp/harmonics-timer-wasm.txt
echo "median of 5, microseconds of CPU per block"
join /tmp/harmonics-bench-x87.txt /tmp/harmonics-bench-soft.txt |
  awk 'BEGIN { printf "%-10s %10s %10s %8s\n", "", "x87", "soft", "soft/x87" }
       { printf "%-10s %10.1f %10.1f %8.2f\n", $1, $2, $3, $3 / $2 }'
echo
echo "median of 7, microseconds of CPU per block, the same plain timer in each build"
join /tmp/harmonics-timer-auto.txt /tmp/harmonics-timer-soft.txt | join - /tmp/harmonics-timer-wasm.txt |
  awk 'BEGIN { printf "%-10s %10s %10s %10s %9s %9s\n", "", "x87", "soft", "wasm", "soft/x87", "wasm/x87" }
       { printf "%-10s %10.1f %10.1f %10.1f %9.2f %9.2f\n", $1, $2, $3, $4, $3 / $2, $4 / $2 }'
echo
echo "bytes the angle values add to each binary: x87 $(angle_bytes build-bench-auto)," \
  "soft $(angle_bytes build-bench-soft), wasm $(angle_bytes build-bench-wasm)"
