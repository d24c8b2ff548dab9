#!/usr/bin/env bash
# make soak: a restless child plays with the app for MINUTES of the fixed clock
# (default 60) in BUILD (build-sanitize: AddressSanitizer, UBSan and leak
# detection), printing the peak memory of every ten minutes and the frames;
# then the program itself plays the script the child played, which must end
# with status 0 and log no error, as the soak did.
set -euo pipefail
build=${1:-build-sanitize}
minutes=${2:-60}
seed=${3:-1}
out=$build/soak
rm -rf "$out"
# A small quarantine: the default quarter of a gigabyte would fill slowly and
# look like memory growing.
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=32
"$build/hijaiyah-soak" --seed "$seed" --minutes "$minutes" --out "$out" 2>&1 | grep -v '^info: '

echo "Playing $out/soak.txt again with the program"
log=$out/replay.log
if ! "$build/hijaiyah" --headless --seed "$seed" --script "$out/soak.txt" --screenshot-dir "$out" \
     --stats >"$log" 2>&1; then
  tail -n 20 "$log"
  echo "the program stopped on the soak's script; its output is in $log" >&2
  exit 1
fi
if grep -E '^(error|exception|assert): ' "$log"; then
  echo "the program logged errors on the soak's script; its output is in $log" >&2
  exit 1
fi
grep '^stats: ' "$log"
