# The sub-areas dialog of a building part and its grid.
list(APPEND QUANTITIESUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQQntSubAreas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQSubAreasGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnUiBPQSubAreasFill.cpp)
