# The calculation-options sheet, its pages and the collection-type dialogs.
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiCalcOptPropSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiCalcOptPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiCollectionTypeAlerts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiCalcOptCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiCollectionTypeChecks.cpp)
