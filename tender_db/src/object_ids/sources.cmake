# The object-identifier manager: per-kind lists, styles of objects, sorting by kind.
list(APPEND GAEBDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QzDbObjectIdManager.cpp)
