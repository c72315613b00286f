# The tests of ZevaGaebExportUiTests.
list(APPEND GAEBUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TenderPluginTests.cpp)
list(APPEND GAEBUI_TEST_LINKS kvcore kvrx qelbase qelarch)
