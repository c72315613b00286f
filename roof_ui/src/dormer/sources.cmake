# The dormer property sheet: its pages, grids, preview and the placement palette.
list(APPEND ROOFUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiDormerRoofGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiDormerRoofPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiDormexDialogManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiDormerMainPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiDormerElementPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiDormerPreviewGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiDormerPropertySheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiDormerEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiDormerModeless.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRevealsDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiEndcapsDlg.cpp)
