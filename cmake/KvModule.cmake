# Build functions for the host libraries, the system's modules and their tests.
#
#   kv_add_host_library(NAME kvwin SOURCES ... [LINKS ...] [PRIVATE_LINKS ...])
#   kv_add_module(NAME ZevaBaseDb KIND db|ui SOURCES ... [LINKS ...] [DELAY_LINKS ...]
#                 [PRIVATE_LINKS ...] [RESOURCES <folder with de-DE/ en-US/>])
#   kv_add_tests(NAME kvwinTests SOURCES ... [LINKS ...] [LABEL host|module|e2e])
#
# Every shared object is built with hidden visibility; public symbols carry the
# KV_EXPORT attribute (kvbase/export.h). Modules keep their Windows file names
# (ZevaBaseDb.mox, ZevaBaseUi.pvx) because module code builds paths from them.

include_guard(GLOBAL)

# The host's libraries of windows, dialogs and drawing views: only UI modules link them.
set(KV_HOST_UI_LIBRARIES kvui glx)

set(KV_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
# With KV_WERROR (on in CI) a warning stops the build; every target that takes
# KV_WARNINGS takes it with them.
if(KV_WERROR)
  list(APPEND KV_WARNINGS -Werror)
endif()
# A test program's own code is mostly assertion macros expanded many times over,
# and the work it checks runs in the libraries: optimising it gains its run nothing.
# At -O1 it costs more than a third of the tests' compile time, and even -Og a
# quarter of it over -O0 (a tenth of a cold build), so the test programs build at
# -O0 in every build type. Of the warnings, only -Wmaybe-uninitialized needs the
# optimisers; the libraries, where it matters, keep it.
set(KV_TEST_COMPILE_OPTIONS "-O0"
    CACHE STRING "Compile options of the test programs, after the build type's flags")
# A failed assertion names its file and line itself, so the line tables of the build type's -g1
# serve only a debugger or a backtrace through test code; in the test programs they cost about
# 4 % of each unit's compile and make every test program's link larger. The test programs build
# without them (KV_TEST_DEBUG_OPTIONS=-g1 brings them back, to step through a test), except in a
# sanitizer build, whose reports name the test's lines in their stack traces.
if(KV_SANITIZE)
  set(_kv_test_debug "")
else()
  set(_kv_test_debug "-g0")
endif()
set(KV_TEST_DEBUG_OPTIONS "${_kv_test_debug}"
    CACHE STRING "Debug-information options of the test programs, after the build type's flags")

# Every test program parses the test framework and much of the standard library
# (about 1.3 s of each of its translation units at -O0): one precompiled header,
# built once by kvTestPch with the test programs' own options, serves them all.
# A header is valid only for options that match its own, so a test program that
# adds options of its own (not definitions) must leave it (KV_TEST_PCH=OFF turns
# it off for all).
option(KV_TEST_PCH "Compile the test programs with one shared precompiled header" ON)
set(KV_TEST_PCH_HEADERS
    <gtest/gtest.h> <gmock/gmock.h> <algorithm> <array> <cmath> <cstdint> <cstdio> <cstring> <filesystem>
    <fstream> <functional> <map> <memory> <optional> <set> <sstream> <string> <unordered_map> <utility>
    <vector>)
# A test program's sources go in batches this large: its batches parse the same
# headers and emit the same inline code (at -O0 each one for itself), so fewer,
# larger batches cost less in all; the largest (quantities_db's, about 120 sources)
# then takes about 3.2 GB to compile, as much as the geometry library's exact batch.
set(KV_TEST_UNITY_BATCH_SIZE 128 CACHE STRING "Sources per batch of a test program in a unity build")
# A host library or module compiles all its sources as one batch (0): each batch
# emits the inline code it uses again at -O1, and a library's batches share most
# of it, so one batch per library costs about a tenth less in all. The largest
# (quantities_db, about 250 sources) then takes about 2.6 GB to compile. A source
# that must stay alone sets SKIP_UNITY_BUILD_INCLUSION.
set(KV_LIBRARY_UNITY_BATCH_SIZE 0 CACHE STRING "Sources per batch of a host library or module in a unity build (0: all)")

# One batch per target (KV_UNITY_BATCH_SIZE=0, the check for clashing names) holds
# for the libraries and test programs too.
function(_kv_unity_batch target size)
  if(NOT KV_UNITY_BATCH_SIZE EQUAL 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${size})
  endif()
endfunction()

function(_kv_common target)
  target_compile_options(${target} PRIVATE ${KV_WARNINGS})
  target_compile_definitions(${target} PRIVATE KV_BUILDING_$<UPPER_CASE:${target}>)
endfunction()

function(kv_add_host_library)
  cmake_parse_arguments(A "" "NAME" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  add_library(${A_NAME} SHARED ${A_SOURCES})
  target_include_directories(${A_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${A_NAME} PUBLIC ${A_LINKS} PRIVATE ${A_PRIVATE_LINKS})
  set_target_properties(${A_NAME} PROPERTIES BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
  _kv_common(${A_NAME})
  _kv_unity_batch(${A_NAME} ${KV_LIBRARY_UNITY_BATCH_SIZE})
endfunction()

function(kv_add_module)
  cmake_parse_arguments(A "" "NAME;KIND;RESOURCES" "SOURCES;LINKS;DELAY_LINKS;PRIVATE_LINKS" ${ARGN})
  if(A_KIND STREQUAL "db")
    set(suffix ".mox")
    # A database extension stands without the user interface: it links neither a
    # UI module nor the host's UI libraries, publicly or privately.
    foreach(l IN LISTS A_LINKS A_DELAY_LINKS A_PRIVATE_LINKS)
      if(l MATCHES "Ui$" OR l IN_LIST KV_HOST_UI_LIBRARIES)
        message(FATAL_ERROR "${A_NAME}: a database extension must not link the UI library ${l}")
      endif()
    endforeach()
  elseif(A_KIND STREQUAL "ui")
    # Every UI module and UI demo module is declared under a guard of
    # ZEVA_BUILD_UI, so a headless tree proves it builds without them.
    if(NOT ZEVA_BUILD_UI)
      message(FATAL_ERROR "${A_NAME}: a UI module is declared with ZEVA_BUILD_UI=OFF; guard it by ZEVA_BUILD_UI")
    endif()
    set(suffix ".pvx")
  elseif(A_KIND STREQUAL "dll")
    set(suffix ".dll")
  else()
    message(FATAL_ERROR "${A_NAME}: KIND must be db, ui or dll")
  endif()
  # Every module goes on one list, so a program that loads modules at run time (the road
  # benchmark) can be built together with all of them rather than beside stale copies.
  set_property(GLOBAL APPEND PROPERTY KV_MODULE_TARGETS ${A_NAME})
  add_library(${A_NAME} SHARED ${A_SOURCES})
  target_include_directories(${A_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  # "Delay-loaded" bindings of the original become ordinary lazy bindings here.
  target_link_libraries(${A_NAME} PUBLIC ${A_LINKS} ${A_DELAY_LINKS} PRIVATE ${A_PRIVATE_LINKS})
  set_target_properties(${A_NAME} PROPERTIES
    PREFIX "" SUFFIX "${suffix}"
    NO_SONAME OFF
    BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN")
  target_link_options(${A_NAME} PRIVATE "-Wl,-soname,${A_NAME}${suffix}")
  _kv_common(${A_NAME})
  _kv_unity_batch(${A_NAME} ${KV_LIBRARY_UNITY_BATCH_SIZE})
  if(A_RESOURCES)
    kv_add_resources(${A_NAME} ${A_RESOURCES})
  endif()
endfunction()

# Copies the module's resource files (res/<lang>/<Module>.kvr, and the pictures
# their [bitmap] sections name) into the product tree.
function(kv_add_resources target folder)
  file(GLOB langs RELATIVE ${folder} ${folder}/*)
  foreach(lang IN LISTS langs)
    if(IS_DIRECTORY ${folder}/${lang})
      file(GLOB files ${folder}/${lang}/*.kvr ${folder}/${lang}/*.png ${folder}/${lang}/*.bmp)
      foreach(f IN LISTS files)
        get_filename_component(n ${f} NAME)
        configure_file(${f} ${KV_BIN_DIR}/${lang}/${n} COPYONLY)
      endforeach()
    endif()
  endforeach()
endfunction()

# The compiler cache takes a precompiled header only when told that the source
# does not change the header's macros and does not print the time (ccache's
# sloppiness); only the targets that use the header are told so.
function(_kv_pch_launcher target)
  if(CCACHE_PROGRAM)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CCACHE_PROGRAM}")
  endif()
endfunction()

# The target that builds the test programs' shared precompiled header: a test
# program of its own in all but name (same options, same libraries), never run.
function(_kv_test_pch)
  if(TARGET kvTestPch)
    return()
  endif()
  add_executable(kvTestPch ${PROJECT_SOURCE_DIR}/cmake/tests/TestPch.cpp)
  target_link_libraries(kvTestPch PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(kvTestPch PRIVATE ${KV_WARNINGS} ${KV_TEST_COMPILE_OPTIONS} ${KV_TEST_DEBUG_OPTIONS})
  target_precompile_headers(kvTestPch PRIVATE ${KV_TEST_PCH_HEADERS})
  set_target_properties(kvTestPch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
  _kv_pch_launcher(kvTestPch)
endfunction()

function(kv_add_tests)
  cmake_parse_arguments(A "" "NAME;LABEL" "SOURCES;LINKS" ${ARGN})
  if(NOT A_LABEL)
    set(A_LABEL host)
  endif()
  add_executable(${A_NAME} ${A_SOURCES})
  if(KV_SANITIZE)
    target_sources(${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/sanitizer/LeakSuppressions.cpp)
  endif()
  target_link_libraries(${A_NAME} PRIVATE ${A_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${A_NAME} PRIVATE ${KV_WARNINGS} ${KV_TEST_COMPILE_OPTIONS} ${KV_TEST_DEBUG_OPTIONS})
  set_target_properties(${A_NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${KV_TEST_BIN_DIR}
    BUILD_RPATH "${KV_BIN_DIR}")
  _kv_unity_batch(${A_NAME} ${KV_TEST_UNITY_BATCH_SIZE})
  if(KV_TEST_PCH)
    _kv_test_pch()
    target_precompile_headers(${A_NAME} REUSE_FROM kvTestPch)
    _kv_pch_launcher(${A_NAME})
  endif()
  # Two properties with one value each: a list in a discovered test's
  # properties loses all but its first entry. KORVEX_TEST makes the host's
  # checks of the open protocol throw. With KV_SANITIZE, leak detection is on
  # by default.
  gtest_discover_tests(${A_NAME}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS ${A_LABEL}
               ENVIRONMENT "KORVEX_PRODUCT_DIR=${KV_PRODUCT_DIR}"
               ENVIRONMENT_MODIFICATION "KORVEX_TEST=set:1")
endfunction()

# A libFuzzer target (only with KV_BUILD_FUZZ and clang; the libraries are then
# instrumented too, see the top-level CMakeLists.txt). It lands in the product's
# Bin folder and takes its temporary folder from testkit::WatchedTempDir.
#   kv_add_fuzz(NAME kvdbDxfReaderFuzz SOURCES fuzz/DxfReaderFuzz.cpp LINKS kvdb)
#
# With SEEDS (folders of inputs: the seeds and the minimised cases of findings) every
# build also gets the test ${NAME}Replay, which hands each file of those folders to the
# same LLVMFuzzerTestOneInput as an ordinary test, so CI keeps them. With NAMED_REFUSALS the
# target says each refusal with its error (testkit::fuzzRefused) and the replay expects one for
# every seed whose name starts with "damaged" and none for the others.
function(kv_add_fuzz)
  cmake_parse_arguments(A "NAMED_REFUSALS" "NAME" "SOURCES;LINKS;SEEDS" ${ARGN})
  if(A_SEEDS)
    set(folders "")
    foreach(folder ${A_SEEDS})
      get_filename_component(folder "${folder}" ABSOLUTE)
      list(APPEND folders "${folder}")
    endforeach()
    string(REPLACE ";" "|" folders "${folders}")
    kv_add_tests(NAME ${A_NAME}Replay LABEL host
      SOURCES ${A_SOURCES} ${PROJECT_SOURCE_DIR}/host/testkit/src/FuzzReplay.cpp
      LINKS ${A_LINKS} testkitTemp)
    target_compile_definitions(${A_NAME}Replay PRIVATE KV_FUZZ_SEEDS="${folders}" KV_FUZZ_SUITE=${A_NAME}
      KV_PRODUCT_DIR="${KV_PRODUCT_DIR}")
    if(A_NAMED_REFUSALS)
      target_compile_definitions(${A_NAME}Replay PRIVATE KV_FUZZ_NAMED_REFUSALS=1)
    endif()
  endif()
  if(NOT KV_BUILD_FUZZ OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  add_executable(${A_NAME} ${A_SOURCES})
  target_compile_options(${A_NAME} PRIVATE -fsanitize=fuzzer,address ${KV_WARNINGS})
  target_link_options(${A_NAME} PRIVATE -fsanitize=fuzzer,address)
  target_link_libraries(${A_NAME} PRIVATE ${A_LINKS} testkitTemp)
  target_compile_definitions(${A_NAME} PRIVATE KV_PRODUCT_DIR="${KV_PRODUCT_DIR}")
  set_target_properties(${A_NAME} PROPERTIES BUILD_RPATH "${KV_BIN_DIR}")
endfunction()
