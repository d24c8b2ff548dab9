#!/usr/bin/env bash
# The browser build's toolchain: Debian's emscripten with a writable config and
# cache of our own, and the C libraries the app links (zlib, libpng, FreeType,
# HarfBuzz, SDL2, SDL2_ttf) built for it from Debian's source packages. Built
# once into a cache folder outside the build tree, kept by a key of this
# script and the emscripten version, and reused by every later build.
#
# Prints the shell lines that put the toolchain in place (eval them):
#   EM_CONFIG, NODE_PATH, HIJAIYAH_WEB_PREFIX (the libraries' install prefix).
# HIJAIYAH_WEB_CACHE chooses the cache folder; JOBS how many compilers run.
set -euo pipefail

# The order matters: each library is built against the ones before it.
sources=(zlib libpng1.6 freetype harfbuzz libsdl2 libsdl2-ttf)

say() { echo "web toolchain: $*" >&2; }
fail() {
  say "$*"
  exit 1
}

command -v emcc >/dev/null || fail "emcc is missing (scripts/ensure-deps.sh web installs emscripten)"
script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
emscripten_root=$(dirname "$(readlink -f "$(command -v emcc)")")
[ -f "$emscripten_root/emcc.py" ] || emscripten_root=/usr/share/emscripten
emscripten_version=$(cat "$emscripten_root/emscripten-version.txt" 2>/dev/null | tr -d '"' || echo unknown)
# Our changes to Debian's sources, applied before a library is built (web/patches/LIBRARY-*.patch).
patches=$(cd "$script_dir/../web/patches" && pwd)
key=$( (cat "${BASH_SOURCE[0]}" "$patches"/*.patch; echo "$emscripten_version") | sha256sum | cut -c1-16)
cache_root=${HIJAIYAH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hijaiyah/web-toolchain}
home=$cache_root/$key
prefix=$home/prefix
jobs=${JOBS:-$(nproc)}
# Debian's emscripten runs its JavaScript tools on whatever node is first on
# PATH; they need Debian's node modules (acorn) whichever node that is.
node_path=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
[[ ":${NODE_PATH:-}:" == *:/usr/share/nodejs:* ]] && node_path=$NODE_PATH

print_environment() {
  echo "export EM_CONFIG='$home/emscripten/config'"
  echo "export NODE_PATH='$node_path'"
  echo "export HIJAIYAH_WEB_PREFIX='$prefix'"
}

# Debian's config points at its own cache, which is read-only and frozen. Ours
# points at a tree of links to it: the prebuilt system libraries are used as
# they are, and nothing is ever written beside them. Frozen, so emcc never
# tries to build or download a library (its ports would fail offline).
make_emscripten_config() {
  local dir=$home/emscripten
  rm -rf "$dir"
  mkdir -p "$dir"
  cp -as "$emscripten_root/cache" "$dir/cache"
  {
    cat "$emscripten_root/.emscripten"
    echo
    echo "CACHE = '$dir/cache'"
    echo "FROZEN_CACHE = True"
  } >"$dir/config"
}

# The newest version of a source package that the mirror really serves (an
# index may list a version whose files are gone).
fetch_source() {
  local package=$1 version
  for version in $(apt-cache showsrc "$package" 2>/dev/null |
    awk -v p="$package" '/^Package:/ {ours = ($2 == p)} ours && /^Version:/ {print $2}' |
    sort -u | sort -r -V); do
    if apt-get source -qq --download-only "$package=$version" >/dev/null 2>&1; then
      dpkg-source -x --no-check ./"${package}_${version#*:}.dsc" "$package" >/dev/null
      echo "$package $version" >>"$home/versions.txt"
      return 0
    fi
  done
  fail "cannot download the Debian source of $package (are deb-src entries in apt's sources? scripts/ensure-deps.sh web adds them)"
}

cmake_build() {
  local dir=$1
  shift
  emcmake cmake -S "$dir" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" "$@" >"$dir/configure.log" 2>&1 ||
    fail "configuring $dir failed; see $dir/configure.log"
  cmake --build "$dir/build" -j "$jobs" >"$dir/build.log" 2>&1 ||
    fail "building $dir failed; see $dir/build.log"
  cmake --install "$dir/build" >>"$dir/build.log" 2>&1 || fail "installing $dir failed"
}

build_zlib() {
  local dir=$1
  (cd "$dir" && emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j "$jobs" libz.a && emmake make install) >"$dir/build.log" 2>&1 ||
    fail "building zlib failed; see $dir/build.log"
}

# SDL's CMake build runs some 300 checks, each a compile and link with emcc (4
# to 5 minutes) to find what SDL_config_emscripten.h already says. Emscripten's
# own SDL port compiles the sources against that header instead; so do we.
build_sdl2() {
  local dir=$1 version patch
  for patch in "$patches"/sdl2-*.patch; do
    patch -d "$dir" -p1 --quiet <"$patch" || fail "$(basename "$patch") does not apply to SDL2"
  done
  version=$(sed -n 's/^#define SDL_\(MAJOR_VERSION\|MINOR_VERSION\|PATCHLEVEL\) *\([0-9]*\).*/\2/p' \
    "$dir/include/SDL_version.h" | paste -sd.)
  local -a sources
  mapfile -t sources < <(cd "$dir/src" && ls ./*.c \
    {atomic,audio,cpuinfo,dynapi,events,file,haptic,joystick,locale,misc,power,render}/*.c \
    {sensor,stdlib,thread,timer,video}/*.c \
    audio/{disk,dummy,emscripten}/*.c video/{dummy,emscripten,yuv2rgb}/*.c \
    render/{software,opengles2}/*.c joystick/emscripten/*.c haptic/dummy/*.c \
    sensor/dummy/*.c power/emscripten/*.c filesystem/emscripten/*.c timer/unix/*.c \
    thread/generic/*.c loadso/dlopen/*.c locale/emscripten/*.c misc/emscripten/*.c)
  mkdir -p "$dir/obj" "$prefix/include/SDL2" "$prefix/lib/cmake/SDL2"
  printf '%s\n' "${sources[@]}" | (cd "$dir/src" && xargs -P "$jobs" -I{} sh -c \
    'emcc -O2 -w -I../include -c "$1" -o "../obj/$(echo "$1" | tr / _ | sed "s/^\._//").o"' _ {}) \
    >"$dir/build.log" 2>&1 || fail "building SDL2 failed; see $dir/build.log"
  emar rcs "$prefix/lib/libSDL2.a" "$dir"/obj/*.o
  cp "$dir"/include/*.h "$prefix/include/SDL2/"
  sdl2_config "$version" >"$prefix/lib/cmake/SDL2/SDL2Config.cmake"
  cat >"$prefix/lib/cmake/SDL2/SDL2ConfigVersion.cmake" <<VERSION
set(PACKAGE_VERSION "$version")
set(PACKAGE_VERSION_COMPATIBLE TRUE)
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
endif()
VERSION
}

# What find_package(SDL2 CONFIG) gives: the static library under both of SDL's
# target names.
sdl2_config() {
  cat <<CONFIG
get_filename_component(_sdl2_prefix "\${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(SDL2_VERSION "$1")
if(NOT TARGET SDL2::SDL2-static)
  add_library(SDL2::SDL2-static STATIC IMPORTED)
  set_target_properties(SDL2::SDL2-static PROPERTIES
    IMPORTED_LOCATION "\${_sdl2_prefix}/lib/libSDL2.a"
    INTERFACE_INCLUDE_DIRECTORIES "\${_sdl2_prefix}/include;\${_sdl2_prefix}/include/SDL2")
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
endif()
set(SDL2_FOUND TRUE)
CONFIG
}

# HarfBuzz is one source file that includes the others; its CMake build spends
# half a minute on checks and installs a CMake config that names no headers.
build_harfbuzz() {
  local dir=$1
  mkdir -p "$prefix/include/harfbuzz"
  # One thread (HB_NO_MT), and the FreeType functions 2.12 has.
  em++ -O2 -DNDEBUG -DHB_NO_MT -DHAVE_FREETYPE -DHAVE_FT_GET_VAR_BLEND_COORDINATES \
    -DHAVE_FT_SET_VAR_BLEND_COORDINATES -DHAVE_FT_DONE_MM_VAR -DHAVE_FT_GET_TRANSFORM \
    -fno-exceptions -fno-rtti -I"$prefix/include/freetype2" -c "$dir/src/harfbuzz.cc" \
    -o "$dir/harfbuzz.o" >"$dir/build.log" 2>&1 || fail "building HarfBuzz failed; see $dir/build.log"
  emar rcs "$prefix/lib/libharfbuzz.a" "$dir/harfbuzz.o"
  cp "$dir"/src/hb*.h "$prefix/include/harfbuzz/"  # the public headers (.hh are its own)
}

timed() {
  local name=$1 started
  shift
  started=$(date +%s)
  "$@"
  say "$name: $(($(date +%s) - started)) s"
}

build_all() {
  local src=$home/src
  rm -rf "$src" "$prefix" "$home/versions.txt"
  mkdir -p "$src"
  cd "$src"
  for package in "${sources[@]}"; do fetch_source "$package"; done
  timed zlib build_zlib "$src/zlib"
  timed libpng cmake_build "$src/libpng1.6" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
  # SDL2_ttf shapes with HarfBuzz itself; FreeType only reads the fonts. Its
  # gzip support takes our zlib (without it, it compiles a copy of its own).
  timed FreeType cmake_build "$src/freetype" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
  timed HarfBuzz build_harfbuzz "$src/harfbuzz"
  timed SDL2 build_sdl2 "$src/libsdl2"
  timed SDL2_ttf cmake_build "$src/libsdl2-ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
    -DSDL2TTF_SAMPLES=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
  # Its installed config looks HarfBuzz up with this module, which 2.20.1 leaves out.
  cp "$src/libsdl2-ttf/cmake/Findharfbuzz.cmake" "$prefix/lib/cmake/SDL2_ttf/"
  cd "$home"
  rm -rf "$src"
}

# Toolchains an earlier version of this script built go, unless a build holds one.
prune_other_toolchains() {
  local other
  for other in "$cache_root"/*/; do
    other=${other%/}
    [ "$other" = "$home" ] || [ ! -f "$other/done" ] && continue
    (flock -n 8 && rm -rf "$other" "$other.lock") 8>"$other.lock" || true
  done
}

mkdir -p "$home"
exec 9>"$home.lock"
flock 9  # two builds at once share one toolchain build
if [ ! -f "$home/done" ]; then
  say "building the toolchain into $home (once)"
  started=$(date +%s)
  make_emscripten_config
  export EM_CONFIG=$home/emscripten/config NODE_PATH=$node_path
  build_all
  touch "$home/done"
  prune_other_toolchains
  say "built in $(($(date +%s) - started)) s: $(tr '\n' ' ' <"$home/versions.txt")"
fi
print_environment
