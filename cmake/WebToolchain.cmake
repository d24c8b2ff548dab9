# The browser build's libraries and flags. scripts/web-toolchain.sh builds the
# libraries into HIJAIYAH_WEB_PREFIX and scripts/build-web.sh configures this
# tree with emscripten's toolchain file (make web does both).
set(HIJAIYAH_WEB_PREFIX "$ENV{HIJAIYAH_WEB_PREFIX}" CACHE PATH
    "Where scripts/web-toolchain.sh installed the libraries built for emscripten")
if(NOT IS_DIRECTORY "${HIJAIYAH_WEB_PREFIX}")
  message(FATAL_ERROR "No web toolchain prefix (HIJAIYAH_WEB_PREFIX); build with make web")
endif()
# First: emscripten's own sysroot holds configs that point at its ports
# (-sUSE_SDL=2), which would download at build time.
list(PREPEND CMAKE_PREFIX_PATH ${HIJAIYAH_WEB_PREFIX})
list(PREPEND CMAKE_FIND_ROOT_PATH ${HIJAIYAH_WEB_PREFIX})

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(PNG REQUIRED)
# A static build exports SDL2_ttf under its static name only.
add_library(SDL2_ttf::SDL2_ttf ALIAS SDL2_ttf::SDL2_ttf-static)

# nlohmann-json and utfcpp are headers only: the system's, seen through a
# folder that holds nothing else, so no host header can reach the emscripten
# build.
find_path(HIJAIYAH_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(json_root ${CMAKE_BINARY_DIR}/include/json)
file(MAKE_DIRECTORY ${json_root})
if(NOT EXISTS ${json_root}/nlohmann)
  file(CREATE_LINK ${HIJAIYAH_JSON_INCLUDE}/nlohmann ${json_root}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${json_root})
# utfcpp's folder holds nothing else.
find_path(HIJAIYAH_UTF8CPP_INCLUDE utf8.h PATHS /usr/include/utf8cpp NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(utf8cpp INTERFACE IMPORTED)
set_target_properties(utf8cpp PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${HIJAIYAH_UTF8CPP_INCLUDE})

# No thread the app depends on: the ad network raises its events from the
# frame loop, and nothing else starts one.
set(HIJAIYAH_ADS_THREAD OFF CACHE BOOL "" FORCE)
set(HIJAIYAH_THREADS "")
# libcurl's transport stays native; the browser's sources come in.
set(HIJAIYAH_OTHER_PLATFORM "/Curl[^/]*\\.cpp$")

# What C++20 has and emscripten 3.1.6's libc++ (13) lacks, for every source.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
# Its clang (14) finds the coroutine types there and says so at every routine.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# C++ exceptions as WebAssembly's own, which every browser of the last years
# runs, instead of emscripten's slower JavaScript emulation.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
