# Control library: bound buttons.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiEdit.cpp)
