# The areas reactor and the roof-line collector.
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzUiAreasReactor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaUiRoofLinesCollector.cpp)
