# The pages of the tender sheet.
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebMainPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebAppliedMaterialsPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebAppliedMaterialsPageRMM.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebApplyPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebMatStylePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebObjSelStylePage.cpp)
