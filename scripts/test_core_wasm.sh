#!/usr/bin/env bash
# The core and its tests built for WebAssembly with Debian's emscripten and run
# under node: the same results as on x86-64.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-core-wasm
# Debian's emscripten finds its node modules here; this node's fetch clashes
# with the one emscripten's runtime brings.
export NODE_PATH=/usr/share/nodejs
node=$(command -v node)
# Exceptions are off by default in emscripten, and the tests expect throws;
# the real file system lets the tests run as they do natively; the tests keep
# tables of 100 kB by value, more stack than emscripten gives by default.
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DHARMONICS_CORE_ONLY=ON -DHARMONICS_WERROR=ON \
  -Dgtest_disable_pthreads=ON -DCMAKE_CXX_FLAGS="-fexceptions" \
  -DCMAKE_EXE_LINKER_FLAGS="-fexceptions -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -sTOTAL_STACK=16777216 -sINITIAL_MEMORY=67108864" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$node;--no-experimental-fetch" >/dev/null
cmake --build "$build" -j2
ctest --test-dir "$build" --output-on-failure -j2
