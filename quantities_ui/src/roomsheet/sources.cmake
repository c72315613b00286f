# The room quantities sheet: its exchange file, pages, result grid, material dialog
# and the room workbook output as far as the sheet drives it.
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomQntXsaExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomQntPropSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomQntMainPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomQntGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomQntGridEditing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomQntMaterialDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomOutput.cpp)
