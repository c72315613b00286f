# The area evaluation: its grids and the sorting the outputs share.
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaEvalGRVGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaEvalRoomsGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaEvalSort.cpp)
