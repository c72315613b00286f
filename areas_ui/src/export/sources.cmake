# The room export to host spaces: its dialogs and commands.
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiRoomExportDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiRoomToSpaceDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomExportCommands.cpp)
