# The dialog manager: precisions, showing one object, picking.
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQuantitiesDialogManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQuantitiesPicking.cpp)
