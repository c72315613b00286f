# Tests of entity explode, markers, the infill test and the equality of the
# further curve classes.
if(TARGET kvdb AND TARGET kvge AND TARGET qelbase AND TARGET qelarch AND TARGET qeldisplay AND TARGET volumod AND TARGET mfcx)
  list(APPEND BASEDB_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/EntityExplodeTests.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/EntityEqualityTests.cpp)
  list(APPEND BASEDB_TEST_LINKS kvdb kvge qelbase qelarch qeldisplay volumod mfcx)
endif()
