# kvHeadersAlone: every public header (the include/ folders of the host
# libraries, the tools, the outside stand-ins, the modules and the modules' test
# libraries in <module>/testing/) compiled on its own, twice in one file, so a
# header that needs something it does not include, or lacks its include guard,
# breaks the build.
include_guard(GLOBAL)

function(kv_add_headers_alone)
  set(folders)
  file(GLOB host_libs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/host/* ${CMAKE_SOURCE_DIR}/host/tools/*
       ${CMAKE_SOURCE_DIR}/host/fakes/*)
  foreach(d IN LISTS host_libs)
    if(IS_DIRECTORY ${d}/include)
      list(APPEND folders ${d}/include)
    endif()
  endforeach()
  file(GLOB modules LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/*_db ${CMAKE_SOURCE_DIR}/*_ui ${CMAKE_SOURCE_DIR}/*_math)
  foreach(d IN LISTS modules)
    if(IS_DIRECTORY ${d}/include AND EXISTS ${d}/CMakeLists.txt)
      list(APPEND folders ${d}/include)
    endif()
    if(IS_DIRECTORY ${d}/testing/include AND EXISTS ${d}/testing/CMakeLists.txt)
      list(APPEND folders ${d}/testing/include)
    endif()
  endforeach()

  set(sources)
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE headers RELATIVE ${folder} CONFIGURE_DEPENDS ${folder}/*.h)
    foreach(h IN LISTS headers)
      string(MAKE_C_IDENTIFIER "${h}" id)
      set(src ${CMAKE_BINARY_DIR}/headers-alone/${id}.cpp)
      set(text "// Generated: ${h} compiles on its own (and twice).\n#include \"${h}\"\n#include \"${h}\"\n")
      if(EXISTS ${src})
        file(READ ${src} old)
      else()
        set(old "")
      endif()
      if(NOT old STREQUAL text)
        file(WRITE ${src} "${text}")
      endif()
      list(APPEND sources ${src})
    endforeach()
  endforeach()

  add_library(kvHeadersAlone OBJECT EXCLUDE_FROM_ALL ${sources})
  # Batched, a header would see what the headers before it included.
  set_target_properties(kvHeadersAlone PROPERTIES UNITY_BUILD OFF)
  target_compile_options(kvHeadersAlone PRIVATE ${KV_WARNINGS})
  # Every library's include folders and usage requirements; the objects are
  # never linked.
  foreach(t kvbase kvwin mfcx kvrx kvge volumod kvdb kvcore qelprofile qelbase qeldisplay qelarch
          testkit testkitTemp kvhost kvdumplib kvsample ZevaMigratorDb ZevaBaseDb ZevaBaseDbTesting)
    if(TARGET ${t})
      target_include_directories(kvHeadersAlone PRIVATE $<TARGET_PROPERTY:${t},INTERFACE_INCLUDE_DIRECTORIES>)
      target_compile_definitions(kvHeadersAlone PRIVATE $<TARGET_PROPERTY:${t},INTERFACE_COMPILE_DEFINITIONS>)
    endif()
  endforeach()
  foreach(folder IN LISTS folders)
    target_include_directories(kvHeadersAlone PRIVATE ${folder})
  endforeach()
  target_link_libraries(kvHeadersAlone PRIVATE GTest::gtest)
endfunction()
