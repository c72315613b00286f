# The tender dialog manager, its object lists and the sheet.
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebDialogManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebObjectLists.cpp)
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebPropSheet.cpp)
# The settings dialog of the tender output and its owner-address grid.
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiDlgGaebSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebOptionsGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiStringEditLimited.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebHBOImportDialog.cpp)
