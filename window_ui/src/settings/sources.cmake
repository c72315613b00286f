# The window dialog manager and the settings of the plug-in's dialogs.
list(APPEND WINDOWUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiWindowDialogManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiFreeMuntinsModeless.cpp)
