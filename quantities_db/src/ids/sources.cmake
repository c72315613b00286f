# Quantity numbers per reference in the labelled object's extension dictionary,
# the drawing's two number counters, and the surface-identifier record of area rooms.
list(APPEND QNTDB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQuantityIdManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JnDbQuantityIdCounters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevaDbSurfaceIdRecord.cpp)
