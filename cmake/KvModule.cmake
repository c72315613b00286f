# Build functions for the host libraries, the system's modules and their tests.
#
#   kv_add_host_library(NAME kvwin SOURCES ... [LINKS ...] [PRIVATE_LINKS ...])
#   kv_add_module(NAME ZevaBaseDb KIND db|ui SOURCES ... [LINKS ...] [DELAY_LINKS ...]
#                 [PRIVATE_LINKS ...] [RESOURCES <folder with de-DE/ en-US/>])
#   kv_add_tests(NAME kvwinTests SOURCES ... [LINKS ...] [LABEL host|module|e2e])
#   kv_add_test_library(NAME ZevaResizeLayoutCheck SOURCES ... [LINKS ...])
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
# Every module parses the same standard headers and the base host headers (half
# a second of each module's batch at -O1, 30-40 s of a cold build): one
# precompiled header, built once by kvModulePch with the modules' own options,
# serves every module that links the libraries those headers come from
# (kv_add_module_pch, called once all modules are declared). The header is
# force-included, so KV_MODULE_PCH=OFF checks that each module still includes
# what it uses.
option(KV_MODULE_PCH "Compile the modules with one shared precompiled header" ON)
set(KV_MODULE_PCH_LIBRARIES kvbase kvcom kvcore kvdb kvge kvrx kvwin mfcx volumod)
set(KV_MODULE_PCH_HEADERS
    <algorithm> <array> <atomic> <cassert> <cmath> <cstdarg> <cstddef> <cstdint> <cstdio> <cstdlib>
    <cstring> <functional> <limits> <list> <map> <memory> <string> <string_view> <tuple>
    <unordered_map> <utility> <vector>
    <kvbase/ErrorStatus.h> <kvbase/HostAssertion.h> <kvbase/KvArray.h> <kvbase/compat.h>
    <kvbase/crt.h> <kvbase/export.h> <kvbase/transcript.h> <kvbase/vararg.h> <kvcom/comdef.h>
    <kvcom/oleauto.h> <kvcom/unknwn.h> <kvcore/KvApDocManager.h> <kvcore/KvEdCommandStack.h>
    <kvdb/KvCmColor.h> <kvdb/KvDbDatabase.h> <kvdb/KvDbEntity.h>
    <kvdb/KvDbHostApplicationServices.h> <kvdb/KvDbObject.h> <kvdb/KvDbObjectId.h>
    <kvdb/KvDbProxy.h> <kvdb/KvDbSymbolTable.h> <kvdb/KvDbTransactionManager.h> <kvdb/resbuf.h>
    <kvge/KvArray.h> <kvge/KvGeCircArc2d.h> <kvge/KvGeCircArc3d.h> <kvge/KvGeCurve2d.h>
    <kvge/KvGeCurve3d.h> <kvge/KvGeEntity2d.h> <kvge/KvGeEntity3d.h> <kvge/KvGeInterval.h>
    <kvge/KvGeLinearEnt2d.h> <kvge/KvGeMatrix2d.h> <kvge/KvGeMatrix3d.h> <kvge/KvGePlane.h>
    <kvge/KvGePoint2d.h> <kvge/KvGePoint3d.h> <kvge/KvGeScale3d.h> <kvge/KvGeTol.h>
    <kvge/KvGeVector2d.h> <kvge/KvGeVector3d.h> <kvrx/KvRxApp.h> <kvrx/KvRxObject.h>
    <kvwin/controls.h> <kvwin/dialogs.h> <kvwin/files.h> <kvwin/gdi.h> <kvwin/ini.h>
    <kvwin/kernel.h> <kvwin/locale.h> <kvwin/modules.h> <kvwin/msgbox.h> <kvwin/registry.h>
    <kvwin/types.h> <kvwin/user.h> <kvwin/windows.h> <mfcx/CString.h> <mfcx/collections.h>
    <mfcx/gdi.h> <volumod/Body.h> <volumod/Epsilon.h> <volumod/Geometry.h>)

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

# The libraries a target links, with all that each of them hands on to its users.
function(_kv_link_closure target out)
  get_target_property(libs ${target} LINK_LIBRARIES)
  set(closure "")
  while(libs)
    list(POP_FRONT libs l)
    if(TARGET ${l} AND NOT l IN_LIST closure)
      list(APPEND closure ${l})
      get_target_property(more ${l} INTERFACE_LINK_LIBRARIES)
      if(more)
        list(APPEND libs ${more})
      endif()
    endif()
  endwhile()
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# True when the target links every library of KV_MODULE_PCH_LIBRARIES.
function(_kv_links_pch_libraries target out)
  _kv_link_closure(${target} links)
  set(all ON)
  foreach(l IN LISTS KV_MODULE_PCH_LIBRARIES)
    if(NOT l IN_LIST links)
      set(all OFF)
    endif()
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# Gives every module that links all of KV_MODULE_PCH_LIBRARIES the shared
# precompiled header. kvModulePch is a module in all but name: same options,
# same libraries, never loaded. A header that no longer fits a module's options
# is said (-Winvalid-pch), not silently parsed again. Called once, when every
# module is declared.
function(kv_add_module_pch)
  if(NOT KV_MODULE_PCH)
    return()
  endif()
  add_library(kvModulePch OBJECT ${PROJECT_SOURCE_DIR}/cmake/modules/ModulePch.cpp)
  target_link_libraries(kvModulePch PRIVATE ${KV_MODULE_PCH_LIBRARIES})
  # The modules' options, not their definitions: each module defines its own
  # KV_BUILDING_ name, and a header is valid only where every definition made when
  # it was built is made again.
  target_compile_options(kvModulePch PRIVATE ${KV_WARNINGS} -Winvalid-pch)
  target_precompile_headers(kvModulePch PRIVATE ${KV_MODULE_PCH_HEADERS})
  _kv_pch_launcher(kvModulePch)
  get_property(modules GLOBAL PROPERTY KV_MODULE_TARGETS)
  foreach(m IN LISTS modules)
    _kv_links_pch_libraries(${m} all)
    if(all)
      target_compile_options(${m} PRIVATE -Winvalid-pch)
      target_precompile_headers(${m} REUSE_FROM kvModulePch)
      _kv_pch_launcher(${m})
    endif()
  endforeach()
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

# Test code that several test programs share (a fixture with heavy code of its own), compiled
# once with the test programs' options into a static library they link.
#   kv_add_test_library(NAME ZevaResizeLayoutCheck SOURCES ... LINKS ...)
function(kv_add_test_library)
  cmake_parse_arguments(A "" "NAME" "SOURCES;LINKS" ${ARGN})
  add_library(${A_NAME} STATIC ${A_SOURCES})
  target_link_libraries(${A_NAME} PUBLIC ${A_LINKS} GTest::gtest)
  target_compile_options(${A_NAME} PRIVATE ${KV_WARNINGS} ${KV_TEST_COMPILE_OPTIONS} ${KV_TEST_DEBUG_OPTIONS})
  # Code for programs only, as the test programs' own: compiled as they are (no -fPIC), it
  # can take their precompiled header.
  set_target_properties(${A_NAME} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  if(KV_TEST_PCH)
    _kv_test_pch()
    target_compile_options(${A_NAME} PRIVATE -Winvalid-pch)
    target_precompile_headers(${A_NAME} REUSE_FROM kvTestPch)
    _kv_pch_launcher(${A_NAME})
  endif()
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
      SOURCES ${A_SOURCES} ${PROJECT_SOURCE_DIR}/host/testkit/src/FuzzReplayTest.cpp
      LINKS ${A_LINKS} testkitFuzzReplay testkitTemp)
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
