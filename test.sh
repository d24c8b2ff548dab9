#!/usr/bin/env bash
# Builds everything and runs every test: the native ones, then the browser
# build's in Chromium. HIJAIYAH_SKIP_WEB=1 leaves the browser build out (and
# its packages), for a quick native run.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-deps.sh
make test
if [ "${HIJAIYAH_SKIP_WEB:-0}" != 1 ]; then
  make test-web
fi
