# The areas dialog manager and the last-used settings.
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreasDialogManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreasSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiFreeAttributesGrid.cpp)
