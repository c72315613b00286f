# Module entry, application object and command group.
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZevaGaebExportUiEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaUiAppGaebExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiCmdGaebExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GaebUiTexts.cpp)
