# "ZEVA_PARAMETRICALREVEALS": the reveals dialog and the command.
list(APPEND WINDOWUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiParametricalRevealsDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRevealsCommand.cpp)
