# The area evaluation: its sheet, pages, grids, outputs and the sorting the outputs share.
list(APPEND AREASUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaEvalGRVGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaEvalRoomsGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaEvalSort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaEvalOutputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaEvalTableColPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaEvalMainPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaEvalPropSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiAreaEvalCommand.cpp)
