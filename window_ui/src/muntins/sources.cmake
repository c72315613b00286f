# "ZEVA_MUNTINS": window projection and free muntins.
list(APPEND WINDOWUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiFreeMuntinsCommand.cpp)
