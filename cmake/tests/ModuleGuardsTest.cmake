# kv_add_module's layering guards on small trees made in a temporary folder: a database
# module that links a UI module, or the host's UI library kvui / glx publicly or privately,
# stops the configure step naming the library; a UI module declared with ZEVA_BUILD_UI=OFF
# stops it naming the module; a database module on the host's other libraries configures.
#
#   cmake -DKV_CMAKE_DIR=<cmake folder> -DKV_GENERATOR=<generator>
#         [-DKV_MAKE_PROGRAM=<program>] -P ModuleGuardsTest.cmake
cmake_minimum_required(VERSION 3.25)

set(tmp "$ENV{TMPDIR}")
if(tmp STREQUAL "")
  set(tmp /tmp)
endif()
string(RANDOM LENGTH 8 suffix)
set(work ${tmp}/moduleguards-${suffix})

# A tree with stand-ins of the host's libraries and one module declared by `declaration`.
function(write_tree root ui declaration)
  file(WRITE ${root}/x.cpp "int kvGuardProbe() { return 0; }\n")
  file(WRITE ${root}/CMakeLists.txt
    "cmake_minimum_required(VERSION 3.25)\n"
    "project(ModuleGuards CXX)\n"
    "option(ZEVA_BUILD_UI \"\" ${ui})\n"
    "list(APPEND CMAKE_MODULE_PATH \"${KV_CMAKE_DIR}\")\n"
    "include(KvModule)\n"
    "foreach(lib kvbase kvdb kvui glx)\n"
    "  add_library(\${lib} SHARED x.cpp)\n"
    "endforeach()\n"
    "add_library(ZevaFakeUi SHARED x.cpp)\n"
    "${declaration}\n")
endfunction()

function(configure_tree root result output)
  set(args -S ${root} -B ${root}/build -G ${KV_GENERATOR})
  if(KV_MAKE_PROGRAM)
    list(APPEND args -DCMAKE_MAKE_PROGRAM=${KV_MAKE_PROGRAM})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result} ${rc} PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

set(errors)
set(outputs)
# name | ZEVA_BUILD_UI | declaration | expected to configure | text the message names
set(cases
  "db-private-kvui|ON|kv_add_module(NAME ZevaFakeDb KIND db SOURCES x.cpp LINKS kvbase PRIVATE_LINKS kvui)|0|UI library kvui"
  "db-public-glx|ON|kv_add_module(NAME ZevaFakeDb KIND db SOURCES x.cpp LINKS kvbase glx)|0|UI library glx"
  "db-ui-module|ON|kv_add_module(NAME ZevaFakeDb KIND db SOURCES x.cpp PRIVATE_LINKS ZevaFakeUi)|0|UI library ZevaFakeUi"
  "ui-headless|OFF|kv_add_module(NAME ZevaFake2Ui KIND ui SOURCES x.cpp LINKS kvbase)|0|ZevaFake2Ui: a UI module is declared with ZEVA_BUILD_UI=OFF"
  "db-clean|OFF|kv_add_module(NAME ZevaFakeDb KIND db SOURCES x.cpp LINKS kvbase PRIVATE_LINKS kvdb)|1|"
  "ui-with-ui|ON|kv_add_module(NAME ZevaFake2Ui KIND ui SOURCES x.cpp LINKS kvbase kvui)|1|")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 ui)
  list(GET fields 2 declaration)
  list(GET fields 3 configures)
  list(LENGTH fields n)
  set(named "")
  if(n GREATER 4)
    list(GET fields 4 named)
  endif()
  write_tree(${work}/${name} ${ui} "${declaration}")
  configure_tree(${work}/${name} rc out)
  string(APPEND outputs "--- ${name}:\n${out}\n")
  if(configures AND NOT rc EQUAL 0)
    list(APPEND errors "${name}: did not configure")
  elseif(NOT configures AND rc EQUAL 0)
    list(APPEND errors "${name}: configured")
  endif()
  if(named)
    string(FIND "${out}" "${named}" at)
    if(at EQUAL -1)
      list(APPEND errors "${name}: the message does not name '${named}'")
    endif()
  endif()
endforeach()

file(REMOVE_RECURSE ${work})
if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "kv_add_module guards:\n  ${text}\n${outputs}")
endif()
