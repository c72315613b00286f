# The style data of area rooms and room groups by name.
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaRoomStyleManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomGroupStyleManager.cpp)
