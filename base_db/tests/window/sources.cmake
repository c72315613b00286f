# Tests of the window and reveal geometry service.
if(TARGET kvdb AND TARGET qelarch AND TARGET qelprofile AND TARGET qelbase)
  list(APPEND BASEDB_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowRevealsTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RevealPositionTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RevealApplyTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowDisplayTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FreeMuntinsTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReferenceOfClassTests.cpp)
  list(APPEND BASEDB_TEST_LINKS kvdb qelarch qelprofile testkitTemp ZevaBaseDbTesting)
endif()
