# kv_check_host_includes(<folder>): the stand-in host knows nothing of the
# modules. A source or header under <folder> that includes a module header
# (one whose path starts with Zeva, Jn or Qz) stops the configure step with a
# message naming every such file, so the layering breaks the build at once
# rather than in a later headless or module-less configuration.
#
# The files are read at configure time only: the check costs one pass over the
# host's sources and adds nothing to an ordinary build.
include_guard(GLOBAL)

function(kv_check_host_includes folder)
  file(GLOB_RECURSE files ${folder}/*.h ${folder}/*.hpp ${folder}/*.inc ${folder}/*.c ${folder}/*.cpp)
  set(offenders)
  foreach(f IN LISTS files)
    file(STRINGS ${f} includes REGEX "#include [<\"](Zeva|Jn|Qz)")
    if(includes)
      file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${f})
      list(GET includes 0 first)
      string(STRIP "${first}" first)
      string(APPEND offenders "\n  ${name}: ${first}")
    endif()
  endforeach()
  if(offenders)
    message(FATAL_ERROR "Host code must not include a module header:${offenders}")
  endif()
endfunction()
