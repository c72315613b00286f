# The roof-window property sheet: its pages, size selection, preview and the Others sheet.
list(APPEND ROOFUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRWSizesCombo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiSizesDlg.cpp)
