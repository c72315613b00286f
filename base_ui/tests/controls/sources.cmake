# Tests of the control library.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiButtonTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiEditTest.cpp)
list(APPEND BASEUI_TEST_LINKS testkit testkitTemp kvwin mfcx kvui)
# Caption buttons.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiCaptionBitmapButtonTest.cpp)
# Most-recently-used style buttons.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiMRUButtonTest.cpp)
