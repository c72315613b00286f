# Freeform commands, their two dialogs and the freeform defaults of the dialog manager.
list(APPEND ROOFUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiDormexDialogManagerFreeform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiMWAModeless.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiResolutionDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiCmdDormexFreeform.cpp)
