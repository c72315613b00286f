# The room quantities sheet.
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomQntPropSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomQntSubAreasGrid.cpp)
