# The object-material cache and its indexed sorted list.
list(APPEND GAEBDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnFastList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbDataCacheObjects.cpp)
