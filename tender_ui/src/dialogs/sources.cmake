# The tender dialog manager, its object lists and the sheet.
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebDialogManager.cpp)
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebPropSheet.cpp)
