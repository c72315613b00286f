# Tests of the framework core.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiPropertyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiMessengerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiUtilsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiXPThemeUtilTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiResizeManagerTest.cpp)
list(APPEND BASEUI_TEST_LINKS testkit testkitTemp kvwin mfcx)
# The resize manager's background erasing and clipping.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiResizeEraseTest.cpp)
# The module's application object and the UI hub.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaUiAppBaseTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaUiCatalogImportTest.cpp)
list(APPEND BASEUI_TEST_LINKS kvrx kvcore ZevaBaseDbTesting)
# Command-line prompts and jigs.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiPromptTest.cpp)
# The framework's command object, drawing manager and reactors.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiCmdBaseTest.cpp)
list(APPEND BASEUI_TEST_LINKS qelarch)
# Property-palette properties.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnOPMPropertyTest.cpp)
# The utilities' host queries, files and summary information (compound-file fixtures).
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiUtilsHostTest.cpp)
list(APPEND BASEUI_TEST_LINKS testkitCompound kvcom)
# The rich-tooltip drawer.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiExtToolTipHTMLDrawerTest.cpp)
