# The room workbook: room records, the summary, the template part and the detail sheets.
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomOutputFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomOutputSheets.cpp)
