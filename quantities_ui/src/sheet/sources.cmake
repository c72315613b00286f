# The building-part quantities sheet, its pages and its exchange file.
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQntPropSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQMainPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQRangePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQuantitiesPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQntXsaExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQntLineValues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQntBuildPartType.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQQuantitiesGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQ_PropSetsDialog.cpp)
