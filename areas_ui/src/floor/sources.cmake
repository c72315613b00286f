# The floor-area grids and their DIN 277 (2016) totals.
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiFloorAreaGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiExtFPGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGridTotalsComposite_2016.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiExtFPGridComposite_2016.cpp)
# The floor-areas sheet, its pages and the totals of the older DIN 277 editions.
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiGridTotalsComposite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiExtFPGridComposite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiNFACurrentFloorPlanGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiFloorPlanPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiFloorAreaPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiFloorAreasPropertySheet.cpp)
list(APPEND AREASUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUiFloorAreaEdit.cpp)
list(APPEND AREASUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaFloorStyleManager.cpp)
list(APPEND AREASUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUiFloorHatchDispPropGrid.cpp)
list(APPEND AREASUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUi_FA_DispPropsHatch.cpp)
list(APPEND AREASUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUiFA_DispPropPage.cpp)
