#!/usr/bin/env bash
# Builds the decryption fuzzer with clang's libFuzzer and AddressSanitizer into
# build-fuzz/ and runs it for SECONDS (default 180). Not part of the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-180}
scripts/ensure-deps.sh clang libclang-rt-14-dev

out=build-fuzz
mkdir -p "$out/corpus"
sources=(
  fuzz/decrypt_fuzzer.cpp
  app/crypto/{LumovaraHelper,CryptoSecrets,CryptoError,CryptoAlgorithms,AesCbc,Base64,Pbkdf2,PasswordDeriveBytes,Utf16}.cpp
  app/shell/AppSettings.cpp adsdk/NetworkSettings.cpp
  engine/core/{Settings,Log,Assets,Hex,Utf8}.cpp
)
clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I. -I/usr/include/utf8cpp "${sources[@]}" -lcrypto -o "$out/decrypt_fuzzer"

"$out/decrypt_fuzzer" -max_total_time="$seconds" -print_final_stats=1 "$out/corpus" fuzz/seeds
