# Tests of the display-properties model.
if(TARGET kvdb AND TARGET qelbase AND TARGET qelarch AND TARGET qeldisplay AND TARGET kvwin)
  list(APPEND BASEDB_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DefinesManagerTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MaterialManagerTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TreeTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NodeDataTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExchangeTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DispPropsManagerTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WriteBackTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MaterialDisplayTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FillingRevealDataTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SelectionPropsTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServiceLifetimeTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MuntinsBlockDataTests.cpp)
  list(APPEND BASEDB_TEST_LINKS kvdb qelarch qeldisplay testkitTemp ZevaBaseDbTesting)
endif()
