#!/usr/bin/env bash
# make web: the browser build. The toolchain first (built once, into a cache
# folder outside the tree), then the program and its page: CMake's tree is
# build-web/, the page build/web/.
set -euo pipefail
cd "$(dirname "$0")/.."
eval "$(scripts/web-toolchain.sh)"
# Another toolchain (its script or patches changed) is built against afresh.
if [ "$(cat build-web/toolchain 2>/dev/null)" != "$HIJAIYAH_WEB_PREFIX" ]; then
  rm -rf build-web
fi
if [ ! -f build-web/Makefile ]; then  # a configure that failed leaves none
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
  echo "$HIJAIYAH_WEB_PREFIX" >build-web/toolchain
fi
cmake --build build-web -j "${JOBS:-$(nproc)}"
echo "The page is in $(pwd)/build/web/"
