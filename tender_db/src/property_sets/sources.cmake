# Work-position property sets: the manager, its xrecords, the definition cache with
# purging, renaming and repair, and reading an object's positions back.
list(APPEND GAEBDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbDataCacheDefinitions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbPropertySetManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbPropertySetXRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbPropertySetManagerCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbPropertySetReading.cpp)
