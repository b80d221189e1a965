#!/usr/bin/env bash
# Builds the Debian package harmonics_<version>_amd64.deb into build-package/:
# the three programs (optimized, without tests or benchmarks), packed by CPack.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DHARMONICS_BUILD_BENCH=OFF
cmake --build build-package --parallel 2
(cd build-package && cpack -G DEB)
ls -l build-package/harmonics_*_amd64.deb
