# The pages of the tender sheet.
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebMainPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebAppliedMaterialsPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebAppliedMaterialsPageRMM.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebApplyPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebMatStylePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebObjSelStylePage.cpp)
# The apply and applied-materials pages read the selection engine, whose headers clash
# with the quantity records.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/JnUiGaebApplyPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebAppliedMaterialsPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebAppliedMaterialsPageRMM.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGaebObjSelStylePage.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
