# Tests of the style manager.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiStyleManagerTest.cpp)
list(APPEND BASEUI_TEST_LINKS testkit testkitTemp kvwin mfcx kvui qelarch)
list(APPEND BASEUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/QzUiStyleCopyTest.cpp)
list(APPEND BASEUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/QzUiStyleCatalogTest.cpp)
