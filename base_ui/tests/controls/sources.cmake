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
# Combo helper, text fields and combo boxes, statics, general combo boxes.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiStringControlsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiComboControlsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiDrawingCombosTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiGroupCheckComboBoxTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiListControlsTest.cpp)
list(APPEND BASEUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/QzUiValueCombosTest.cpp)
list(APPEND BASEUI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/QzUiPreviewCtrlTest.cpp)
