# Tests of the bodies of drawing objects, measures, picking and roof heights.
if(TARGET qelarch AND TARGET qeldisplay AND EXISTS ${CMAKE_CURRENT_LIST_DIR}/../../src/display/sources.cmake)
  list(APPEND BASEDB_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BodiesOfObjectsTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayServicesTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GDIStreamTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MeasuresPickingTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileDefinitionTests.cpp)
  list(APPEND BASEDB_TEST_LINKS qelarch qeldisplay testkit)
endif()
