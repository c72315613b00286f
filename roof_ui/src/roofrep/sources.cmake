# The roof-representation commands, their record and dialog.
list(APPEND ROOFUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoofRepDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiCmdDormexRoofRep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiDormexDialogManagerRoofRep.cpp)
