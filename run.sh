#!/usr/bin/env bash
# Builds the app and runs it: a window when there is a display, otherwise the headless tour.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-deps.sh
make all
scripts/run-app.sh "$@"
