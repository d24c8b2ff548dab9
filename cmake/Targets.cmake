# Helpers that turn the folder layout into targets, so adding a source file
# never means editing the build.

# Some sources belong to one platform: Browser*.cpp to the browser build (its
# frame loop, fetch, storage), Curl*.cpp to the native one (no browser has
# libcurl). HIJAIYAH_OTHER_PLATFORM matches those the build leaves out.
if(NOT DEFINED HIJAIYAH_OTHER_PLATFORM)
  set(HIJAIYAH_OTHER_PLATFORM "/Browser[^/]*\\.cpp$")
endif()
function(hijaiyah_platform_sources out)
  set(sources ${ARGN})
  list(FILTER sources EXCLUDE REGEX "${HIJAIYAH_OTHER_PLATFORM}")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# hijaiyah_layer(NAME DIR [PUBLIC_LIBS libs...])
# A library of the sources under DIR whose headers only its users can include:
# its include root holds DIR alone (a link into the sources), so an include of a
# layer that the library does not link fails to compile.
function(hijaiyah_layer name dir)
  cmake_parse_arguments(ARG "" "" "PUBLIC_LIBS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(link_parent ${root}/${dir} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  if(NOT EXISTS ${root}/${dir})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  hijaiyah_platform_sources(sources ${sources})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
  set_property(GLOBAL APPEND PROPERTY HIJAIYAH_LAYERS ${name})
endfunction()

# hijaiyah_library(NAME DIR [EXCLUDE files or folders...] [PUBLIC_LIBS libs...])
# The app's library: it sits above every layer and sees the whole source tree.
function(hijaiyah_library name dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;PUBLIC_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    foreach(source ${sources})
      string(FIND "${source}" "${CMAKE_SOURCE_DIR}/${excluded}" at)
      if(at EQUAL 0)
        list(REMOVE_ITEM sources ${source})
      endif()
    endforeach()
  endforeach()
  hijaiyah_platform_sources(sources ${sources})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
endfunction()

# hijaiyah_layer_probe(NAME LAYER PROBE [MISSING header])
# Compiles one probe file with the include path LAYER really builds with, its own
# root and all it links, so a wrong link shows. With MISSING the probe must fail
# for that header being out of reach, not for any other error; without, it must
# compile.
function(hijaiyah_layer_probe name layer probe)
  cmake_parse_arguments(ARG "" "MISSING" "" ${ARGN})
  add_test(NAME ${name}
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
            "-I$<JOIN:$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${layer},INCLUDE_DIRECTORIES>>,;-I>"
            ${CMAKE_SOURCE_DIR}/tests/layers/${probe}
    COMMAND_EXPAND_LISTS)
  if(ARG_MISSING)
    string(REGEX REPLACE "([.+])" "\\\\\\1" header "${ARG_MISSING}")
    # The compiler's own words, untranslated.
    set_tests_properties(${name} PROPERTIES ENVIRONMENT LC_ALL=C
      PASS_REGULAR_EXPRESSION "fatal error: ${header}: No such file or directory")
  endif()
endfunction()

# The layer's archive calls no function whose name starts with PATTERN. An include
# path cannot keep <SDL2/SDL.h> out, /usr/include holds it, but a call shows here.
function(hijaiyah_layer_calls_none name layer pattern)
  add_test(NAME ${name} COMMAND ${CMAKE_NM} -u $<TARGET_FILE:${layer}>)
  set_tests_properties(${name} PROPERTIES FAIL_REGULAR_EXPRESSION " U ${pattern}")
endfunction()

# No file under DIR matches PATTERN (an extended regular expression, any case).
function(hijaiyah_names_nothing_of name dir pattern)
  add_test(NAME ${name} COMMAND grep -rniIE "${pattern}" ${CMAKE_SOURCE_DIR}/${dir})
  # It passes on no output at all: grep prints every match, and its errors.
  set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "^$")
endfunction()

# Every tools/NAME/ folder builds the program hijaiyah-NAME from its main.cpp; its
# other sources form the library hijaiyah_tool_NAME, which the tool's tests link too.
# tools/common/ (no main.cpp) is what every tool shares, such as its command line.
function(hijaiyah_tools)
  file(GLOB common_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/common/*.cpp)
  add_library(hijaiyah_tool_common STATIC ${common_sources})
  target_link_libraries(hijaiyah_tool_common PUBLIC hijaiyah_app)
  set_property(GLOBAL APPEND PROPERTY HIJAIYAH_TOOL_LIBS hijaiyah_tool_common)
  file(GLOB tool_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*)
  foreach(tool_dir ${tool_dirs})
    if(IS_DIRECTORY ${tool_dir} AND EXISTS ${tool_dir}/main.cpp)
      get_filename_component(tool ${tool_dir} NAME)
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${tool_dir}/*.cpp)
      list(REMOVE_ITEM sources ${tool_dir}/main.cpp)
      add_executable(hijaiyah-${tool} ${tool_dir}/main.cpp)
      if(sources)
        add_library(hijaiyah_tool_${tool} STATIC ${sources})
        target_link_libraries(hijaiyah_tool_${tool} PUBLIC hijaiyah_tool_common PkgConfig::CPPHTTPLIB)
        target_include_directories(hijaiyah_tool_${tool} PUBLIC ${HTTPLIB_INCLUDE_DIR})
        target_link_libraries(hijaiyah-${tool} PRIVATE hijaiyah_tool_${tool})
        set_property(GLOBAL APPEND PROPERTY HIJAIYAH_TOOL_LIBS hijaiyah_tool_${tool})
      endif()
      target_link_libraries(hijaiyah-${tool} PRIVATE hijaiyah_tool_common PkgConfig::CPPHTTPLIB)
      target_include_directories(hijaiyah-${tool} PRIVATE ${HTTPLIB_INCLUDE_DIR})
      add_dependencies(hijaiyah-${tool} assets)
      set_property(GLOBAL APPEND PROPERTY HIJAIYAH_TOOLS hijaiyah-${tool})
    endif()
  endforeach()
endfunction()

# hijaiyah_tests(NAME DIR LIBS libs... [SUPPORT dirs...] [HTTP] [DEPENDS targets...] [APP])
# tests/DIR/**.cpp, with the .cpp files of tests/support/SUPPORT/, become one
# GoogleTest program NAME linked to LIBS and nothing above them, so the tests of
# a layer see only that layer and those below: including another layer's
# header fails to compile, and an edit above the layer rebuilds none of them.
# HTTP adds the loopback test servers (cpp-httplib); DEPENDS, programs the
# tests run as processes; APP, the app's asset folder variable.
function(hijaiyah_tests name dir)
  cmake_parse_arguments(ARG "HTTP;APP" "" "LIBS;SUPPORT;DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  foreach(support ${ARG_SUPPORT})
    file(GLOB support_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/${support}/*.cpp)
    list(APPEND sources ${support_sources})
  endforeach()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock Threads::Threads)
  if(ARG_HTTP)
    target_include_directories(${name} PRIVATE ${HTTPLIB_INCLUDE_DIR})
    target_link_libraries(${name} PRIVATE PkgConfig::CPPHTTPLIB)
  endif()
  add_dependencies(${name} assets ${ARG_DEPENDS})
  if(ARG_APP)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "HIJAIYAH_ASSETS=${HIJAIYAH_ASSET_DIR}")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  endif()
  set_property(GLOBAL APPEND PROPERTY HIJAIYAH_TEST_PROGRAMS ${name})
endfunction()

# bench/NAME.cpp becomes the Google Benchmark program bench_NAME, and
# bench/preload/NAME.cpp the library bench_preload_NAME.so that a benchmark
# puts into a program it runs (LD_PRELOAD) to time it from the inside.
function(hijaiyah_benchmarks)
  file(GLOB preloads CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/preload/*.cpp)
  set(names "")
  foreach(source ${preloads})
    get_filename_component(name ${source} NAME_WE)
    add_library(bench_preload_${name} MODULE ${source})
    set_target_properties(bench_preload_${name} PROPERTIES PREFIX "")
    target_link_libraries(bench_preload_${name} PRIVATE ${CMAKE_DL_LIBS})
    list(APPEND names bench_preload_${name})
  endforeach()
  set(preload_names ${names})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    # Like the tests, a benchmark keeps the user's data in a temporary folder.
    add_executable(bench_${name} ${source} ${CMAKE_SOURCE_DIR}/tests/support/app/TestDataFolder.cpp)
    target_link_libraries(bench_${name} PRIVATE hijaiyah_app benchmark::benchmark)
    target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    # Some run the program itself as a child (peak memory).
    add_dependencies(bench_${name} assets hijaiyah ${preload_names})
    list(APPEND names bench_${name})
  endforeach()
  add_custom_target(benchmarks DEPENDS ${names})
endfunction()

# fuzz/NAME_fuzzer.cpp becomes the libFuzzer program fuzz_NAME, linked to the
# app's library like the program itself, so a fuzzer builds from the same
# sources and cannot fall behind them; the target `fuzzers` builds them all.
function(hijaiyah_fuzzers)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzzer.cpp)
  set(names "")
  foreach(source ${sources})
    get_filename_component(file ${source} NAME_WE)
    string(REGEX REPLACE "_fuzzer$" "" name ${file})
    add_executable(fuzz_${name} ${source})
    target_link_libraries(fuzz_${name} PRIVATE hijaiyah_app)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    list(APPEND names fuzz_${name})
  endforeach()
  add_custom_target(fuzzers DEPENDS ${names})
endfunction()
