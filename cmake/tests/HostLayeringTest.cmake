# kv_check_host_includes on two small trees made in a temporary folder: the
# configure of the tree whose host code includes module headers fails and names
# each such file (a source and a header, quoted and angled), and not the clean
# file beside them; the tree whose host code only mentions a module configures.
#
#   cmake -DKV_CMAKE_DIR=<cmake folder> -DKV_GENERATOR=<generator>
#         [-DKV_MAKE_PROGRAM=<program>] -P HostLayeringTest.cmake
cmake_minimum_required(VERSION 3.25)

set(tmp "$ENV{TMPDIR}")
if(tmp STREQUAL "")
  set(tmp /tmp)
endif()
string(RANDOM LENGTH 8 suffix)
set(work ${tmp}/hostlayering-${suffix})

# A tree whose top CMakeLists.txt runs the check on its host/ folder.
function(write_tree root)
  file(WRITE ${root}/CMakeLists.txt
    "cmake_minimum_required(VERSION 3.25)\n"
    "project(HostLayering NONE)\n"
    "list(APPEND CMAKE_MODULE_PATH \"${KV_CMAKE_DIR}\")\n"
    "include(HostLayering)\n"
    "kv_check_host_includes(\${CMAKE_CURRENT_SOURCE_DIR}/host)\n")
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

write_tree(${work}/leaky)
file(WRITE ${work}/leaky/host/kvfake/src/Leak.cpp
  "#include \"kvdb/KvDbDatabase.h\"\n#include \"ZevaBaseDb/ZevaDbApp.h\"\n")
file(WRITE ${work}/leaky/host/kvfake/include/kvfake/Leak.h "#pragma once\n#include <JnDbDwgManager.h>\n")
file(WRITE ${work}/leaky/host/kvfake/src/Clean.cpp "#include \"kvbase/ErrorStatus.h\"\n")
configure_tree(${work}/leaky rc out)
if(rc EQUAL 0)
  list(APPEND errors "the tree with module includes configured")
endif()
foreach(named "host/kvfake/src/Leak.cpp: #include \"ZevaBaseDb/ZevaDbApp.h\""
              "host/kvfake/include/kvfake/Leak.h: #include <JnDbDwgManager.h>")
  string(FIND "${out}" "${named}" at)
  if(at EQUAL -1)
    list(APPEND errors "the message does not name '${named}'")
  endif()
endforeach()
string(FIND "${out}" "Clean.cpp" at)
if(NOT at EQUAL -1)
  list(APPEND errors "the message names the clean file")
endif()
set(leaky_out "${out}")

write_tree(${work}/clean)
file(WRITE ${work}/clean/host/kvfake/src/Hook.cpp
  "// The framework module (ZevaBaseDb) installs this hook; the host only calls it.\n"
  "#include \"kvrx/KvRxObject.h\"\n")
configure_tree(${work}/clean rc out)
if(NOT rc EQUAL 0)
  list(APPEND errors "the clean tree did not configure")
endif()

file(REMOVE_RECURSE ${work})
if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "kv_check_host_includes:\n  ${text}\n"
    "Configure output of the tree with module includes:\n${leaky_out}\n"
    "Configure output of the clean tree:\n${out}")
endif()
