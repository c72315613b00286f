# The style manager.
list(APPEND BASEUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiStyleManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiStyleCopy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QzUiCatalogGroup.cpp)
list(APPEND BASEUI_LINKS qelarch)
