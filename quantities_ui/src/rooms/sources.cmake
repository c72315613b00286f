# The grid of the room sub-areas dialog.
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomQntSubAreasGrid.cpp)
