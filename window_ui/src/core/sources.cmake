# Module entry, application object and command group.
list(APPEND WINDOWUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaWindowUiEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaUiAppWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiCmdWindow.cpp)
