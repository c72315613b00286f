# Tests of the settings access and the typed settings values. Each test has its
# own registry folder and its own copy of the module's folder (defaults files,
# language folders).
if(TARGET kvwin AND TARGET mfcx AND TARGET kvdb AND TARGET kvcore AND TARGET qelbase
   AND EXISTS ${CMAKE_CURRENT_LIST_DIR}/../../src/settings/sources.cmake)
  list(APPEND BASEDB_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/QzRegistryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QzRegistryValuesTest.cpp)
  list(APPEND BASEDB_TEST_LINKS kvwin mfcx kvdb kvcore qelbase testkitTemp)
endif()
