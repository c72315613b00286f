# The roof-window property sheet: its pages, size selection, preview and the Others sheet.
list(APPEND ROOFUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRWSizesCombo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiSizesDlg.cpp)
list(APPEND ROOFUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RWSheetSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRWMainPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRWStylePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRWMaterialPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRWDispPropPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRWPropertySheet.cpp)
list(APPEND ROOFUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRWPreviewGroup.cpp)
list(APPEND ROOFUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRWOthersMuntin.cpp)
list(APPEND ROOFUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRWOthersMain.cpp)
list(APPEND ROOFUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRWOthersSheet.cpp)
