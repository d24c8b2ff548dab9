#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libpng-dev
  libcurl4-openssl-dev libssl-dev
  nlohmann-json3-dev libcpp-httplib-dev libsqlite3-dev libutfcpp-dev
  libmicrohttpd-dev libpq-dev postgresql
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core fonts-sil-andika
  espeak-ng sox
  chromium nodejs
)
# The browser build, unless HIJAIYAH_SKIP_WEB=1: emscripten, dpkg-dev, which
# unpacks the Debian sources the web toolchain builds its libraries from, and
# fonttools, which cuts the page's fonts down (its tests use the Chromium and
# node above).
web_packages=(emscripten dpkg-dev fonttools)
[ "${HIJAIYAH_SKIP_WEB:-0}" = 1 ] || packages+=("${web_packages[@]}")
packages+=("$@")

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# apt-get source needs deb-src entries beside the deb ones; Debian's own
# sources are mirrored as such into a file of ours, once.
ensure_debian_sources() {
  [ -n "$(apt-cache showsrc zlib 2>/dev/null)" ] && return 0
  local list=/etc/apt/sources.list.d/hijaiyah-deb-src
  echo "Adding deb-src entries for Debian's sources ($list.*)"
  if compgen -G "/etc/apt/sources.list.d/*.sources" >/dev/null; then
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb/ && !/deb-src/ && /debian/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
      /etc/apt/sources.list.d/*.sources | $sudo tee "$list.sources" >/dev/null
  fi
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list | $sudo tee "$list.list" >/dev/null
  fi
  $sudo apt-get update -qq >/dev/null
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with some builds of nodejs and apart from Debian's: a program, not a package, is needed.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -eq 0 ]; then
  [ "${HIJAIYAH_SKIP_WEB:-0}" = 1 ] || ensure_debian_sources
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
log=$(mktemp)
# apt's progress lines would bury the build's own output; they are shown only on failure.
if ! { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq \
       --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "Installing ${missing[*]} failed; the full output is in $log" >&2
  exit 1
fi
rm -f "$log"
echo "Installed: ${missing[*]}"
[ "${HIJAIYAH_SKIP_WEB:-0}" = 1 ] || ensure_debian_sources
