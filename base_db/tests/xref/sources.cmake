# Tests of the external-reference and identifier maps.
if(TARGET kvdb AND TARGET kvge AND TARGET mfcx AND TARGET qelbase)
  list(APPEND BASEDB_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/XRefMapsTests.cpp)
  list(APPEND BASEDB_TEST_LINKS kvdb kvge mfcx testkitTemp)
endif()
