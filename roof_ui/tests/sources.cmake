# The tests of ZevaRoofUiTests.
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoofUiLoadingTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DormerCommandTests.cpp)
list(APPEND ROOFUI_TEST_LINKS kvcore kvrx qelbase qelarch)
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CompositeRoofCommandTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FreeformCommandTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoofWindowCommandTests.cpp)
