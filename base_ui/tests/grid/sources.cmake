# Tests of the grid controls and the report table.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiGridCellsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiGridInteractionTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiGridPropertyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiTTableTest.cpp)
list(APPEND BASEUI_TEST_LINKS testkit testkitTemp kvwin mfcx kvcom kvui)
# The extended tooltip window.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiExtTooltipTest.cpp)
# The tree grid.
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiTreeGridCtrlTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiGridAttachTest.cpp)
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiDispPropGridTest.cpp)
list(APPEND BASEUI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiMaterialAssignGridTest.cpp)
