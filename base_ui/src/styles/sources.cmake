# The style manager.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiStyleManager.cpp)
list(APPEND BASEUI_LINKS qelarch)
