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
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with some builds of nodejs and apart from Debian's: a program, not a package, is needed.
command -v npm >/dev/null || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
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
