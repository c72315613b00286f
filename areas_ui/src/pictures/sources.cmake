# Pictures of area rooms for the spreadsheet outputs.
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomShape.cpp)
