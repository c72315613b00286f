# The quantities reactor.
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiQuantitiesReactor.cpp)
