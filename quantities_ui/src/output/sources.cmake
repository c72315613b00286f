# The workbook output base.
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQuantitiesOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiQuantitiesOutputSketch.cpp)
list(APPEND QUANTITIESUI_PRIVATE_LINKS glx kvcom)
