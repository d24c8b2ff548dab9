#!/usr/bin/env bash
# Runs the browser tests (or, with --run, a program that drives the browser,
# a benchmark): installs puppeteer-core from package-lock.json when
# node_modules is missing or older than the lock, then node's test runner.
# HIJAIYAH_BUILD names the build folder whose programs they start.
set -euo pipefail
cd "$(dirname "$0")"
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules ]; then
  npm ci --no-audit --no-fund --loglevel=error
  touch node_modules
fi
if [ "${1:-}" = "--run" ]; then
  shift
  exec node "$@"
fi
exec node --test "$@"
