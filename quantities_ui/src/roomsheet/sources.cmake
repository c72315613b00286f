# The room quantities sheet: its exchange file, main page, result grid and material dialog.
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomQntXsaExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomQntPropSheet.cpp)
