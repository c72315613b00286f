# Grid controls and the report table.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiTTable.cpp)
list(APPEND BASEUI_LINKS kvcom)
