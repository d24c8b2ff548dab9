#!/usr/bin/env bash
# make fuzz (SECONDS 20) and make fuzz-long (300): builds the libFuzzer targets
# of fuzz/ into build-fuzz/ (the fuzz preset: clang, AddressSanitizer and UBSan,
# each target linked to the app's own library, so none can fall behind the
# program's sources) and runs them side by side for SECONDS each.
#
# Each starts from its committed seeds (fuzz/seeds/NAME/) and the shipped
# content it reads, and keeps what it finds in build-fuzz/corpus/NAME/. The run
# fails on a crash, an uncaught exception, a hang (10 s on one input), a leak,
# one allocation over 100 MB or a process over 300 MB (ASan's own shadow and
# quarantine included), or fewer than 10,000 inputs tried; what failed is in
# build-fuzz/artifacts/, and `build-fuzz/fuzz_NAME FILE` runs it again.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
jobs=${JOBS:-$(nproc)}
out=build-fuzz

scripts/ensure-deps.sh
test -f "$out/CMakeCache.txt" || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzzers

# The shipped content each target reads, besides its own seeds.
content() {
  case $1 in
    script) ls content/scripts/*.txt ;;
    settings) ls content/settings/*.json ;;
    letters) echo content/letters.json ;;
    phonemes) echo content/audio/phonemes.json ;;
    strokes) ls content/tracing/*.json ;;
  esac
}

mkdir -p "$out/artifacts" "$out/logs"
export ASAN_OPTIONS=quarantine_size_mb=16:detect_leaks=1
names=()
for program in "$out"/fuzz_*; do
  name=${program#"$out"/fuzz_}
  names+=("$name")
  corpus=$out/corpus/$name
  mkdir -p "$corpus"
  cp -r "fuzz/seeds/$name/." "$corpus/" 2>/dev/null || true
  for file in $(content "$name"); do cp "$file" "$corpus/"; done
  "$program" -max_total_time="$seconds" -timeout=10 -malloc_limit_mb=100 -rss_limit_mb=300 \
    -print_final_stats=1 -artifact_prefix="$out/artifacts/$name-" "$corpus" \
    >"$out/logs/$name.log" 2>&1 &
  # At most JOBS at once.
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
done

wait
failed=0
for name in "${names[@]}"; do
  log=$out/logs/$name.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  peak=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -1)
  if grep -q "^SUMMARY: \|ERROR: libFuzzer" "$log" || [ "${runs:-0}" -lt 10000 ]; then
    echo "fuzz_$name: FAILED after ${runs:-0} inputs (see $log)"
    grep -m 3 "^SUMMARY: \|ERROR: " "$log" || true
    failed=1
  else
    echo "fuzz_$name: ${runs} inputs in ${seconds} s, peak ${peak} MB, nothing found"
  fi
done
exit $failed
