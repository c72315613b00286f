# The style data of area rooms by name.
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaRoomStyleManager.cpp)
