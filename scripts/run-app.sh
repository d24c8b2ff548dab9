#!/usr/bin/env bash
# Runs the built program: in a window when a display is present, otherwise the
# headless tour, which writes screenshots and says where they are.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/hijaiyah "$@"
fi
shots=${HIJAIYAH_SHOTS:-shots}
mkdir -p "$shots"
build/hijaiyah --headless --script content/scripts/tour.txt --screenshot-dir "$shots" "$@"
echo "No display found: ran the headless tour. Screenshots are in $(cd "$shots" && pwd)/"
