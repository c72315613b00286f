# Room groups: the creation prompt and its command.
list(APPEND AREASUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUiGroupPrompt.cpp)
# The display switches of rooms and groups.
list(APPEND AREASUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUiSwitchCommands.cpp)
# The room-group sheet and its pages.
list(APPEND AREASUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUiRoomGroupPropSheet.cpp)
list(APPEND AREASUI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JnUiGroupModeless.cpp)
