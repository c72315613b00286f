# The tests of ZevaRoofUiTests.
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoofUiLoadingTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DormerCommandTests.cpp)
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DormerRoofPageTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DormerSheetTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DormerEditTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DormerPaletteTests.cpp)
# The dormer sheet's resize layout goes through the framework's shared check.
list(APPEND ROOFUI_TEST_LINKS kvcore kvrx qelbase qelarch ZevaResizeLayoutCheck)
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CompositeRoofCommandTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FreeformCommandTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoofWindowCommandTests.cpp)
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoofRepCommandTests.cpp)
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BlockInsertGridTests.cpp)
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoofWindowSizesTests.cpp)
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoofWindowSheetTests.cpp)
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoofWindowStylePageTests.cpp)
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoofWindowPreviewTests.cpp)
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoofWindowMuntinsPageTests.cpp)
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoofWindowOthersSheetTests.cpp)
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoofWindowGripTests.cpp)
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoofReactorTests.cpp)
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FreeformDialogTests.cpp)
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RidgeHeightPaletteTests.cpp)
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DormerElementPagesTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RevealsEndcapsDlgTests.cpp)
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoofRepSettingsTests.cpp)

# The remembered dormer and roof-window values, and the two placement jigs with the roof-window palette.
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DormexDefaultsTests.cpp)
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DormerJigTests.cpp)
list(APPEND ROOFUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RoofWindowJigTests.cpp)
