# Entity explode, markers and the infill test.
if(TARGET kvdb AND TARGET kvge AND TARGET qelbase AND TARGET volumod AND TARGET mfcx)
  list(APPEND BASEDB_SOURCES ${CMAKE_CURRENT_LIST_DIR}/QzDbEntityExplode.cpp)
  list(APPEND BASEDB_LINKS kvdb kvge qelbase volumod mfcx)
endif()
