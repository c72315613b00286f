# Grid controls and the report table.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiGridCtrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiGridLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiGridSelection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiGridInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiGridCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiGridEditing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiGridTitleTip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiTTable.cpp)
list(APPEND BASEUI_LINKS kvcom)
# The tree grid.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiTreeGridCtrl.cpp)
# The display-properties grid.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiDispPropGrid.cpp)
# Column widths by title; the material assignment grid.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GridWidthsByTitle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiMaterialAssignGrid.cpp)
