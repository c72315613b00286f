# The tender reactor.
list(APPEND GAEBUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiGaebExportReactor.cpp)
