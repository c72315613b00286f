# Quantity and surface numbers: the numbering service with its counters and
# xrecords, the label entities and their hidden text, the surface records of area
# rooms, surface numbers along bounding objects, and conversions of older drawings.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQuantityIdManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQuantityIdCounters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQuantityIdLabels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQuantityIdConversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbSurfaceIds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbSurfaceIdsAlong.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbQuantityId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbSurfaceIdRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbDispRepQuantityId.cpp)
list(APPEND QNTDB_PRIVATE_LINKS kvcore)
