# The room-parameter table and the room-number stepping.
list(APPEND AREASUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomParameters.cpp)
