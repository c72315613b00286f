# The style data of area rooms and room groups by name.
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaRoomStyleManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomGroupStyleManager.cpp)
# The display-properties page of area styles and its component grid.
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaRoomDispProps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaDispPropGrid.cpp)
