if(TARGET volumod AND TARGET kvge AND TARGET qelprofile AND TARGET mfcx
   AND EXISTS ${CMAKE_CURRENT_LIST_DIR}/../../src/geometry/sources.cmake)
  list(APPEND BASEDB_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BodyUtilsBooleanTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BodyUtilsFaceTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BodyUtilsChainTests.cpp)
  list(APPEND BASEDB_TEST_LINKS volumod kvge qelprofile)
endif()
