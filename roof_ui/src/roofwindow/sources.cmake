# The roof-window command, the roof-window edit and the dialog manager's roof-window side.
list(APPEND ROOFUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiDormexDialogManagerRoofWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiCmdDormexRoofWindows.cpp)
list(APPEND ROOFUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBlockInsertGrid.cpp)
list(APPEND ROOFUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBlocksEditGrid.cpp)
