# The tests of ZevaWindowUiTests.
list(APPEND WINDOWUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/WindowUiModuleTests.cpp)
list(APPEND WINDOWUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/WindowSettingsTests.cpp)
list(APPEND WINDOWUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FreeMuntinsWorksheetTests.cpp)
list(APPEND WINDOWUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FreeMuntinsCommandTests.cpp)
