#!/usr/bin/env bash
# make web: the browser build. The toolchain first (built once, into a cache
# folder outside the tree), then the program and its page: CMake's tree is
# build-web/, the page build/web/.
set -euo pipefail
cd "$(dirname "$0")/.."
eval "$(scripts/web-toolchain.sh)"
if [ ! -f build-web/Makefile ]; then  # a configure that failed leaves none
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build-web -j "${JOBS:-$(nproc)}"
echo "The page is in $(pwd)/build/web/"
