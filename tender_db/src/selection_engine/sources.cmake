# The selection engine: selection styles, the lists a selection tree offers, and the
# evaluation of a style's criteria against the drawing.
list(APPEND GAEBDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExtMatSelectionManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbExtMatSelectionCriteria.cpp)
