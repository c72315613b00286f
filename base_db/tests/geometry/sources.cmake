# Tests of the geometry functions: plain values, no drawing needed.
if(TARGET kvge AND TARGET qelprofile AND TARGET volumod AND TARGET mfcx)
  list(APPEND BASEDB_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/QzToleranceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbGeometryUtilsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzDbProfileUtilsTest.cpp)
  list(APPEND BASEDB_TEST_LINKS kvge qelprofile volumod)
  if(TARGET kvdb)
    list(APPEND BASEDB_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/QzDbEntityGeometryTest.cpp)
    list(APPEND BASEDB_TEST_LINKS kvdb)
  endif()
endif()
