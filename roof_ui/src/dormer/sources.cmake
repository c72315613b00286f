# The dormer property sheet: its pages, grids, preview and the placement palette.
list(APPEND ROOFUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiDormerRoofGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiDormerRoofPage.cpp)
